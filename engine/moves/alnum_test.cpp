#include <gtest/gtest.h>

#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

Spec emptyFamilies(int nPar) {
  Spec sp;
  sp.nPar = nPar;
  sp.families = {{0, 1}};
  sp.nInd = 0;
  sp.chrLen = {100.0};
  sp.qtl = {{0, 50.0}};
  return sp;
}

// Whether the move's branch draw (its second uniform) asks for a birth.
bool birthDrawn(const numerics::Rng& rng) {
  numerics::Rng r = rng;
  numerics::unifDraw(r);
  return numerics::unifDraw(r) >= 0.5;
}

TEST(ChngAlNum, SplitOfTwoFoundersGivesOneToEachAllele) {
  // k = 2 alleles of 3 founders, the shared one of two founders: the prior
  // ratio S(3,2)/S(3,3) * lambda/3 = 1.5 and the jump term ns / (3 * 2 * 0.5)
  // = 1/3 give a ratio of 0.5.
  int births = 0, accepted = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    TestChain s;
    movetest::build(s, emptyFamilies(3));
    s.set.alNumMean = 1.5;
    movetest::setConfiguration(s, 0, {0, 0, 1});
    s.rng.seed = -seed;
    if (!birthDrawn(s.rng)) continue;
    ++births;
    Chain ch = s.chain();
    chngAlNum(ch);
    EXPECT_DOUBLE_EQ(s.st.acc[5], 0.5);
    const AlleleTable& t = s.st.alleles[0];
    if (s.st.nAl[0] == 3.0) {
      ++accepted;
      EXPECT_EQ(t.nParOfAl[0], 1);
      EXPECT_EQ(t.nParOfAl[2], 1);  // the last free label
      EXPECT_EQ(t.alInUse[2], 2);
      EXPECT_EQ(t.alFree[0], -1);
      EXPECT_EQ(s.st.nShared[0], 0.0);
    } else {
      EXPECT_EQ(t.nParOfAl[0], 2);
      EXPECT_EQ(t.alFree[0], 2);
    }
  }
  EXPECT_GT(births, 5);
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, births);
}

TEST(ChngAlNum, MergeRatioWithPoissonPrior) {
  // Three alleles of one founder each merge into two: prior S(3,3)/S(3,2) *
  // 3/lambda = 1/6 with lambda = 6; jump term (2 * 3 * 0.5) / ((2^1 - 1) *
  // (0 + 1)) = 3; ratio 0.5.
  int deaths = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    TestChain s;
    movetest::build(s, emptyFamilies(3));
    s.set.alNumMean = 6.0;
    movetest::setConfiguration(s, 0, {0, 1, 2});
    s.rng.seed = -seed;
    if (birthDrawn(s.rng)) continue;
    ++deaths;
    Chain ch = s.chain();
    chngAlNum(ch);
    EXPECT_DOUBLE_EQ(s.st.acc[5], 0.5);
  }
  EXPECT_GT(deaths, 5);
}

TEST(ChngAlNum, NoBirthAtEveryFounderNoDeathAtTwoAllelesButTwoDraws) {
  struct Case {
    const char* name;
    std::vector<int> cnf;
    bool birth;  // the branch that cannot be taken
  };
  const Case cases[] = {{"birth with nAl = nPar", {0, 1, 2, 3}, true},
                        {"death with nAl = 2", {0, 0, 1, 1}, false}};
  for (const Case& c : cases) {
    int tried = 0;
    for (int seed = 1; seed <= 20; ++seed) {
      TestChain s;
      movetest::build(s, emptyFamilies(4));
      movetest::setConfiguration(s, 0, c.cnf);
      s.rng.seed = -seed;
      if (birthDrawn(s.rng) != c.birth) continue;
      ++tried;
      numerics::Rng expected = s.rng;
      numerics::unifDraw(expected);
      numerics::unifDraw(expected);
      const movetest::Snapshot before = movetest::snapshot(s);
      Chain ch = s.chain();
      chngAlNum(ch);
      EXPECT_TRUE(movetest::sameStream(s.rng, expected)) << c.name;
      EXPECT_TRUE(movetest::sameBits(before, movetest::snapshot(s))) << c.name;
      EXPECT_EQ(s.st.acc[5], 0.0) << c.name;
    }
    EXPECT_GT(tried, 3) << c.name;
  }
}

}  // namespace
}  // namespace engine
