#include <gtest/gtest.h>

#include <cmath>

#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

TEST(GibbsAlVal, WithoutHomozygousProgenyDrawsFromThePrior) {
  // F2 progeny all heterozygous at the QTL: no data on the allele values.
  for (bool single : {true, false}) {
    TestChain s;
    Spec sp;
    sp.qtl = {{0, 40.0}};
    sp.sigQ = 2.0;
    sp.singleVar = single;
    movetest::build(s, sp);
    for (FamilyData& f : s.fams)
      for (int i = 0; i < f.nInd; ++i) f.qtlGeno[0][i] = 1;
    const int n = 4000;
    double sum = 0.0, sum2 = 0.0;
    for (int k = 0; k < n; ++k) {
      Chain ch = s.chain();
      gibbsAlVal(ch);
      const double v = s.st.alVal[0][0];
      sum += v;
      sum2 += v * v;
    }
    const double mean = sum / n;
    const double var = sum2 / n - mean * mean;
    // Standard errors: 2/sqrt(n) for the mean, about 4*sqrt(2/n) for the variance.
    EXPECT_NEAR(mean, 0.0, 4 * 2.0 / std::sqrt(n)) << single;
    EXPECT_NEAR(var, 4.0, 4 * 4.0 * std::sqrt(2.0 / n)) << single;
  }
}

TEST(GibbsAlVal, FamilyVariancesWeightLikeOneSharedVarianceWhenEqual) {
  // With every family's variance equal to the shared one, the precision-
  // weighted draw gives the shared-variance draw (up to rounding).
  for (CrossType cross : {CrossType::DHL, CrossType::BC1, CrossType::F2}) {
    double val[2][4];
    for (int single = 0; single < 2; ++single) {
      TestChain s;
      Spec sp;
      sp.crossType = cross;
      sp.singleVar = single == 1;
      movetest::build(s, sp);
      for (FamilyData& f : s.fams) f.famVar = 1.5;  // the shared value of the fixture
      Chain ch = s.chain();
      gibbsAlVal(ch);
      for (int a = 0; a < 4; ++a) val[single][a] = s.st.alVal[1][a];
    }
    for (int a = 0; a < 2; ++a) EXPECT_NEAR(val[0][a], val[1][a], 1e-12) << static_cast<int>(cross);
  }
}

TEST(GibbsAlVal, StrongDataPullsTheValueToTheHomozygousMean) {
  // DHL family of founders 0 and 1 with one QTL: progeny homozygous for
  // founder 0 carry 2 * a0. Residuals of +3 give a0 near 1.5.
  TestChain s;
  Spec sp;
  sp.crossType = CrossType::DHL;
  sp.aType = 2;
  sp.nPar = 2;
  sp.families = {{0, 1}};
  sp.nInd = 400;
  sp.qtl = {{0, 40.0}};
  sp.sigQ = 10.0;
  movetest::build(s, sp);
  FamilyData& f = s.fams[0];
  for (int i = 0; i < f.nInd; ++i) {
    f.qtlGeno[0][i] = i % 2 == 0 ? 0 : 2;
    f.y[i] = f.famMean + (i % 2 == 0 ? 3.0 : -1.0);
  }
  Chain ch = s.chain();
  gibbsAlVal(ch);
  // sd = sqrt(v s2 / (s2 + 4 n v)) with n = 200: about 0.043.
  EXPECT_NEAR(s.st.alVal[0][0], 1.5, 0.25);
  EXPECT_NEAR(s.st.alVal[0][1], -0.5, 0.25);
}

}  // namespace
}  // namespace engine
