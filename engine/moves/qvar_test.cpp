/*
 * Checks the two moves on the QTL standard deviation sigQ. The random-walk tests copy the chain's
 * generator and replay its uniforms to rebuild the proposal, the prior ratio, the window ratio and
 * the accept decision, then compare them with what updQVar leaves. The Gibbs tests check that both
 * cross scalings give one value, and that a lone allele makes no draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

TEST(UpdQVar, OneAllelePerFounderRatioIsThePlainPriorRatioTimesTheWindows) {
  for (int seed = 1; seed <= 20; ++seed) {
    TestChain s;
    Spec sp;
    sp.aType = 2;
    // One QTL with founders that each carry their own allele, so every prior factor below counts
    // once.
    sp.qtl = {{0, 40.0}};
    sp.sigQ = 0.4;
    movetest::build(s, sp);
    s.set.radQtlVar = 0.3;
    s.set.maxQtlVar = 0.5;
    s.rng.seed = -seed;
    numerics::Rng replay = s.rng;
    double x;
    // Replays the redraw loop of updQVar: proposals outside (0, 0.5] are drawn again.
    do {
      x = (2.0 * numerics::unifDraw(replay) - 1.0) * 0.3 + 0.4;
    } while (!(x > 0.0 && x <= 0.5));
    double prior = 1.0;
    for (int a = 0; a < 4; ++a) {
      const double v = s.st.alVal[0][a];
      // The second argument is the variance: the old sigQ of 0.4 squared is 0.16.
      prior *= numerics::normPdf(v, x * x) / numerics::normPdf(v, 0.16);
    }
    // window(0.4, 0.3, 0.5) = min(0.1, 0.3) + min(0.4, 0.3) = 0.1 + 0.3.
    const double wOld = 0.1 + 0.3;
    const double wNew = std::min(0.5 - x, 0.3) + std::min(x, 0.3);
    const double ratio = prior * wOld / wNew;
    const bool accept = numerics::unifDraw(replay) < ratio;
    Chain ch = s.chain();
    updQVar(ch);
    // With one QTL the division by nQTL in updQVar is by 1, so slot 2 holds min(1, ratio) itself.
    EXPECT_NEAR(s.st.acc[2], std::min(1.0, ratio), 1e-12);
    EXPECT_EQ(s.st.sigQ[0], accept ? x : 0.4);
  }
}

TEST(UpdQVar, StartOutOfReachStopsInsteadOfLooping) {
  TestChain s;
  Spec sp;
  // 5 - 0.5 = 4.5 is not below the maximum of 1.0, so no step can reach the allowed range.
  sp.sigQ = 5.0;
  movetest::build(s, sp);
  s.set.maxQtlVar = 1.0;
  s.set.radQtlVar = 0.5;
  Chain ch = s.chain();
  updQVar(ch);
  EXPECT_NE(ch.fatal, nullptr);
  EXPECT_EQ(s.st.sigQ[0], 5.0);
}

TEST(GibbsQVar, SameValueForLinesAndF2FromTheSameDeviate) {
  double sig[2];
  int k = 0;
  for (CrossType cross : {CrossType::DHL, CrossType::F2}) {
    TestChain s;
    Spec sp;
    sp.crossType = cross;
    sp.nAl = 3;
    // It passes only when DHL's variance factor is twice F2's, cancelling the 0.25 against the 0.5
    // in gibbsQVar.
    movetest::build(s, sp);  // the same seed gives the same allele values
    Chain ch = s.chain();
    gibbsQVar(ch);
    sig[k++] = s.st.sigQ[0];
  }
  EXPECT_DOUBLE_EQ(sig[0], sig[1]);
  EXPECT_NE(sig[0], 1.0);
}

TEST(GibbsQVar, SingleAlleleInUseKeepsItsDeviationAndDrawsNothing) {
  TestChain s;
  Spec sp;
  sp.qtl = {{0, 40.0}};
  movetest::build(s, sp);
  // All four founders share allele 0, so k is 1 and gibbsQVar skips the chi-square draw.
  movetest::setConfiguration(s, 0, {0, 0, 0, 0});
  const numerics::Rng before = s.rng;
  Chain ch = s.chain();
  gibbsQVar(ch);
  EXPECT_EQ(s.st.sigQ[0], 1.0);
  EXPECT_EQ(s.rng.ran1Ready, before.ran1Ready);
  EXPECT_EQ(s.rng.x1, before.x1);
  EXPECT_EQ(s.out.str(), "");
}

}  // namespace
}  // namespace engine
