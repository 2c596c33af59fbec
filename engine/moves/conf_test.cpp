#include <gtest/gtest.h>

#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

// Families without progeny: every likelihood ratio is exactly 1, so the
// counters show the proposal ratios themselves.
Spec emptyFamilies(int nPar, int nQtl) {
  Spec sp;
  sp.nPar = nPar;
  sp.families = {{0, 1}};
  sp.nInd = 0;
  sp.chrLen = {100.0};
  sp.qtl.clear();
  for (int q = 0; q < nQtl; ++q) sp.qtl.push_back({0, 10.0 + 20.0 * q});
  return sp;
}

TEST(ChngConf, RatioWithTwoAllelesSourceOfThreeAndSingleDestination) {
  // Founders 0, 1, 2 share allele 0; founder 3 alone carries allele 1.
  // delta = +1: ratio = nShared / (nShared + 1) * 3 / 2 = 1/2 * 3/2.
  TestChain s;
  movetest::build(s, emptyFamilies(4, 1));
  movetest::setConfiguration(s, 0, {0, 0, 0, 1});
  ASSERT_EQ(s.st.nShared[0], 1.0);
  Chain ch = s.chain();
  chngConf(ch);
  EXPECT_EQ(s.st.acc[6], 0.75);
  // Accepted or not, the move keeps two alleles.
  EXPECT_EQ(s.st.nAl[0], 2.0);
}

TEST(ChngConf, SkipsQtlWithNothingToMoveAfterItsFirstDraw) {
  struct Case {
    const char* name;
    std::vector<int> cnf;
  };
  const Case cases[] = {{"every founder its own allele", {0, 1, 2, 3}},
                        {"a single allele", {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    TestChain s;
    movetest::build(s, emptyFamilies(4, 1));
    movetest::setConfiguration(s, 0, c.cnf);
    const movetest::Snapshot before = movetest::snapshot(s);
    numerics::Rng expected = s.rng;
    numerics::unifDraw(expected);
    Chain ch = s.chain();
    chngConf(ch);
    EXPECT_TRUE(movetest::sameStream(s.rng, expected)) << c.name;
    EXPECT_TRUE(movetest::sameBits(before, movetest::snapshot(s))) << c.name;
    EXPECT_EQ(s.st.acc[6], 0.0) << c.name;
  }
}

}  // namespace
}  // namespace engine
