#include <gtest/gtest.h>

#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

// nQtl QTL spread over one chromosome; families without progeny make every
// likelihood ratio exactly 1.
Spec emptyFamilies(int nQtl) {
  Spec sp;
  sp.nPar = 4;
  sp.families = {{0, 1}, {2, 3}};
  sp.nInd = 0;
  sp.chrLen = {300.0};
  sp.qtl.clear();
  for (int q = 0; q < nQtl; ++q) sp.qtl.push_back({0, 5.0 + 9.0 * q});
  return sp;
}

// Whether the move's second uniform asks for a death.
bool deathDrawn(const numerics::Rng& rng) {
  numerics::Rng r = rng;
  numerics::unifDraw(r);
  return numerics::unifDraw(r) >= 0.5;
}

TEST(ChngQtlNum, PriorFactorsOfBirthAndDeath) {
  struct Case {
    const char* name;
    char prior;
    double lambda;
    bool death;
    double acc;  // min(1, prior factor)
  };
  const Case cases[] = {
      {"death from 3, Poisson mean 6: 3/6", 'p', 6.0, true, 0.5},
      {"birth to 4, Poisson mean 6: 6/4", 'p', 6.0, false, 1.0},
      {"birth to 4, Poisson mean 2: 2/4", 'p', 2.0, false, 0.5},
      {"death from 3, Poisson mean 2: 3/2", 'p', 2.0, true, 1.0},
      {"death, uniform prior", 'u', 6.0, true, 1.0},
      {"birth, uniform prior", 'u', 6.0, false, 1.0},
  };
  for (const Case& c : cases) {
    int tried = 0;
    for (int seed = 1; seed <= 12; ++seed) {
      TestChain s;
      movetest::build(s, emptyFamilies(3));
      s.set.qtlNumPrior = c.prior;
      s.set.qtlNumMean = c.lambda;
      s.rng.seed = -seed;
      if (deathDrawn(s.rng) != c.death) continue;
      ++tried;
      Chain ch = s.chain();
      chngQtlNum(ch);
      EXPECT_EQ(s.st.acc[7], c.acc) << c.name;
      if (c.acc == 1.0) {
        EXPECT_EQ(s.st.nQTL, c.death ? 2 : 4) << c.name;
      }
      EXPECT_EQ(s.out.str(), "") << c.name;
    }
    EXPECT_GT(tried, 2) << c.name;
  }
}

TEST(ChngQtlNum, NeverRemovesTheLastQtlAndAlwaysRemovesAtThirty) {
  for (int seed = 1; seed <= 10; ++seed) {
    TestChain one;
    movetest::build(one, emptyFamilies(1));
    one.rng.seed = -seed;
    Chain c1 = one.chain();
    chngQtlNum(c1);
    EXPECT_GE(one.st.nQTL, 1);

    TestChain full;
    movetest::build(full, emptyFamilies(maxQTL));
    full.set.qtlNumMean = 1.0;  // a death from 30 has ratio 30: always taken
    full.rng.seed = -seed;
    Chain c30 = full.chain();
    chngQtlNum(c30);
    EXPECT_EQ(full.st.nQTL, maxQTL - 1);
  }
}

TEST(ChngQtlNum, FixedNumberDrawsNothingAndTheCheckReportsAStaleCache) {
  TestChain s;
  Spec sp;
  movetest::build(s, sp);
  s.set.varQtlNum = 'n';
  const numerics::Rng before = s.rng;
  const movetest::Snapshot snap = movetest::snapshot(s);
  Chain ch = s.chain();
  chngQtlNum(ch);
  EXPECT_TRUE(movetest::sameStream(s.rng, before));
  EXPECT_TRUE(movetest::sameBits(snap, movetest::snapshot(s)));
  EXPECT_EQ(s.out.str(), "");

  s.fams[2].logL += 1e-9;
  chngQtlNum(ch);
  EXPECT_EQ(s.out.str(), "\nWarning(updQPos): Log likelihood NOT AGREED in family 2");
}

TEST(ChngQtlNum, NewbornTakesTheAlleleNumberOfTheFirstOtherQtl) {
  // Both QTL sit at the far end of the genome, so a newborn lands before
  // them; the scratch slot holds a different allele number that must not be
  // read. Alone, a newborn gives every founder its own allele.
  int born = 0;
  for (int seed = 1; seed <= 30; ++seed) {
    for (int nQtl : {0, 2}) {
      TestChain s;
      Spec sp = emptyFamilies(0);
      if (nQtl == 2) sp.qtl = {{0, 299.0}, {0, 300.0}};
      movetest::build(s, sp);
      if (nQtl == 2) {
        movetest::setConfiguration(s, 0, {0, 1, 2, 2});
        movetest::setConfiguration(s, 1, {0, 0, 1, 1});
      }
      s.st.nAl[nQtl] = 2.0;
      s.set.qtlNumMean = 100.0;  // births are always taken
      s.rng.seed = -seed;
      if (deathDrawn(s.rng)) continue;
      Chain ch = s.chain();
      chngQtlNum(ch);
      ASSERT_EQ(s.st.nQTL, nQtl + 1);
      ++born;
      const int t = nQtl == 2 && s.st.qGenPos[0] < 299.0 ? 0 : -1;
      if (nQtl == 0) {
        EXPECT_EQ(s.st.nAl[0], 4.0);
      }
      if (t == 0) {
        EXPECT_EQ(s.st.nAl[0], 3.0);
        EXPECT_EQ(s.st.nAl[1], 3.0);  // the old first QTL, moved up
        EXPECT_EQ(s.st.alleles[1].nParOfAl[2], 2);
        EXPECT_EQ(s.st.qGenPos[2], 300.0);
      }
      EXPECT_EQ(s.out.str(), "");
    }
  }
  EXPECT_GT(born, 10);
}

}  // namespace
}  // namespace engine
