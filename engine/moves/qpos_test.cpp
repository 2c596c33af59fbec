#include <gtest/gtest.h>

#include <algorithm>

#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

Spec emptyFamilies(std::vector<double> chrLen, std::vector<std::pair<int, double>> qtl) {
  Spec sp;
  sp.families = {{0, 1}};
  sp.nInd = 0;
  sp.chrLen = std::move(chrLen);
  sp.qtl = std::move(qtl);
  return sp;
}

TEST(UpdQPos, RatioIsTheForwardOverTheReverseWindow) {
  // One QTL at 10 cM of a 100 cM genome, radius 30: the forward window is
  // [0, 40]; from x' the reverse window is [max(0, x'-30), min(x'+30, 100)].
  for (int seed = 1; seed <= 20; ++seed) {
    TestChain s;
    movetest::build(s, emptyFamilies({100.0}, {{0, 10.0}}));
    s.set.radQPos = 30.0;
    s.rng.seed = -seed;
    numerics::Rng replay = s.rng;
    const double x = 0.0 + numerics::unifDraw(replay) * 40.0;
    const double ratio = 40.0 / (std::min(x + 30.0, 100.0) - std::max(0.0, x - 30.0));
    const bool accept = numerics::unifDraw(replay) < std::min(1.0, ratio);
    Chain ch = s.chain();
    updQPos(ch);
    EXPECT_EQ(s.st.acc[4], std::min(1.0, ratio));
    EXPECT_EQ(s.st.qGenPos[0], accept ? x : 10.0);
  }
}

TEST(UpdQPos, WideRadiusWindowIsTheGapBetweenNeighbours) {
  for (int seed = 1; seed <= 10; ++seed) {
    TestChain s;
    movetest::build(s, emptyFamilies({100.0}, {{0, 20.0}, {0, 50.0}, {0, 60.0}}));
    s.set.radQPos = 1000.0;
    s.rng.seed = -seed;
    Chain ch = s.chain();
    updQPos(ch);
    EXPECT_EQ(s.st.acc[4], 1.0);  // every ratio is 1
    EXPECT_LE(s.st.qGenPos[0], s.st.qGenPos[1]);
    EXPECT_LE(s.st.qGenPos[1], s.st.qGenPos[2]);
  }
}

TEST(UpdQPos, QtlCrossesAShortEmptyChromosome) {
  // Chromosomes of 50, 10 and 50 cM; the only QTL starts at the end of the
  // first, and with radius 100 it may land anywhere on the genome.
  int onThird = 0;
  for (int seed = 1; seed <= 30; ++seed) {
    TestChain s;
    movetest::build(s, emptyFamilies({50.0, 10.0, 50.0}, {{0, 50.0}}));
    s.set.radQPos = 100.0;
    s.rng.seed = -seed;
    Chain ch = s.chain();
    updQPos(ch);
    const int c = s.st.qtlChr[0];
    EXPECT_EQ(s.st.nQtlPerChr[c], 1);
    EXPECT_EQ(s.st.nQtlPerChr[0] + s.st.nQtlPerChr[1] + s.st.nQtlPerChr[2], 1);
    EXPECT_NEAR(s.st.qDist[0] + s.genome.chrStart[c], s.st.qGenPos[0], 1e-12);
    EXPECT_GE(s.st.qDist[0], 0.0);
    EXPECT_LE(s.st.qDist[0], s.genome.chrLen[c]);
    if (c == 2) ++onThird;
  }
  EXPECT_GT(onThird, 3);
}

TEST(UpdQPos, ZeroWidthWindowLeavesTheQtlWithoutADraw) {
  TestChain s;
  movetest::build(s, Spec{});
  s.set.radQPos = 0.0;
  const numerics::Rng before = s.rng;
  const movetest::Snapshot snap = movetest::snapshot(s);
  Chain ch = s.chain();
  updQPos(ch);
  EXPECT_TRUE(movetest::sameStream(s.rng, before));
  EXPECT_TRUE(movetest::sameBits(snap, movetest::snapshot(s)));
  EXPECT_EQ(s.st.acc[4], 0.0);
}

}  // namespace
}  // namespace engine
