#include "report/prior.h"

#include <gtest/gtest.h>

#include <cmath>

namespace report {
namespace {

TEST(QtlNumberPrior, FollowsTheSettingsAsTheSamplerAppliesThem) {
  const std::vector<double> fixed = qtlNumberPrior(QtlPriorKind::fixed, 2, 3);
  ASSERT_EQ(fixed.size(), 31u);
  EXPECT_EQ(fixed[3], 1.0);
  EXPECT_EQ(fixed[2] + fixed[4], 0.0);

  // Poisson(2) on 1 .. 30: the normaliser is e^2 - 1 up to terms below 1e-20.
  const std::vector<double> pois = qtlNumberPrior(QtlPriorKind::poisson, 2, 1);
  const double z = std::exp(2.0) - 1;
  EXPECT_EQ(pois[0], 0.0);
  EXPECT_NEAR(pois[1], 2 / z, 1e-14);
  EXPECT_NEAR(pois[2], 2 / z, 1e-14);
  EXPECT_NEAR(pois[3], (8.0 / 6.0) / z, 1e-14);

  // Uniform: equal on 1 .. 29, half a share at 30.
  const std::vector<double> uni = qtlNumberPrior(QtlPriorKind::uniform, 6, 1);
  EXPECT_EQ(uni[0], 0.0);
  EXPECT_NEAR(uni[1], 1 / 29.5, 1e-15);
  EXPECT_NEAR(uni[29], 1 / 29.5, 1e-15);
  EXPECT_NEAR(uni[30], 0.5 / 29.5, 1e-15);

  // A large Poisson mean piles up at the engine's maximum without overflow.
  const std::vector<double> big = qtlNumberPrior(QtlPriorKind::poisson, 200, 1);
  double sum = 0;
  for (double p : big) sum += p;
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_GT(big[30], big[29] * 3);  // weight 0.5 x 200 / 30 of its neighbour's
}

TEST(PriorRegionProb, IsOneMinusTheChanceThatEveryQtlMissesTheStretch) {
  std::vector<double> one(31, 0.0), two(31, 0.0), mix(31, 0.0);
  one[1] = 1;
  two[2] = 1;
  mix[1] = mix[2] = 0.5;
  EXPECT_NEAR(priorRegionProb(one, 10, 100), 0.1, 1e-15);
  EXPECT_NEAR(priorRegionProb(two, 10, 100), 1 - 0.9 * 0.9, 1e-15);
  EXPECT_NEAR(priorRegionProb(mix, 10, 100), 0.5 * 0.1 + 0.5 * 0.19, 1e-15);
  EXPECT_NEAR(priorRegionProb(two, 100, 100), 1.0, 1e-15);
  // With the Poisson(2) prior of the sampler, a 20 cM stretch of 200 cM:
  // sum_k P(k) (1 - 0.9^k) = 1 - (e^(2 x 0.9) - 1) / (e^2 - 1).
  const double expected = 1 - (std::exp(1.8) - 1) / (std::exp(2.0) - 1);
  EXPECT_NEAR(priorRegionProb(qtlNumberPrior(QtlPriorKind::poisson, 2, 1), 20, 200), expected,
              1e-12);
}

TEST(TwoLnBayesFactor, ComparesPosteriorAndPriorOdds) {
  EXPECT_NEAR(twoLnBayesFactor(0.9, 0.5, 100), 2 * std::log(9.0), 1e-12);
  EXPECT_NEAR(twoLnBayesFactor(0.5, 0.5, 100), 0.0, 1e-15);
  EXPECT_LT(twoLnBayesFactor(0.1, 0.5, 100), 0.0);
  // Certainty from 10 samples counts as 1 - 1/20.
  EXPECT_NEAR(twoLnBayesFactor(1.0, 0.5, 10), 2 * std::log(19.0), 1e-12);
  EXPECT_NEAR(twoLnBayesFactor(0.0, 0.5, 10), -2 * std::log(19.0), 1e-12);
  EXPECT_TRUE(std::isnan(twoLnBayesFactor(0.5, 0.0, 10)));
  EXPECT_TRUE(std::isnan(twoLnBayesFactor(0.5, 1.0, 10)));
  EXPECT_TRUE(std::isnan(twoLnBayesFactor(0.5, 0.5, 0)));
}

TEST(TwoLnBayesFactorStep, ComparesNeighbouringNumbersOfQtl) {
  // Posterior 0.6 : 0.3 against prior 0.2 : 0.4: BF = 2 / 0.5 = 4.
  EXPECT_NEAR(twoLnBayesFactorStep(0.6, 0.3, 0.2, 0.4, 100), 2 * std::log(4.0), 1e-12);
  // No sample with k - 1 QTL among 100: it counts as 1/200.
  EXPECT_NEAR(twoLnBayesFactorStep(0.8, 0.0, 0.3, 0.3, 100), 2 * std::log(0.8 / 0.005), 1e-12);
  EXPECT_NEAR(twoLnBayesFactorStep(0.0, 0.8, 0.3, 0.3, 100), -2 * std::log(0.8 / 0.005), 1e-12);
  EXPECT_TRUE(std::isnan(twoLnBayesFactorStep(0.0, 0.0, 0.3, 0.3, 100)));
  EXPECT_TRUE(std::isnan(twoLnBayesFactorStep(0.5, 0.5, 0.0, 0.3, 100)));  // k outside the prior
  EXPECT_TRUE(std::isnan(twoLnBayesFactorStep(0.5, 0.5, 0.3, 0.3, 0)));
}

TEST(JudgeBayesFactor, BoundsFromAnEmptySideAndNaFromTooFewSamples) {
  struct Case {
    const char* name;
    long long nFor, nAgainst;
    bool shown;
    BfBound bound;
  };
  const Case cases[] = {
      {"both sides well sampled", 10, 990, true, BfBound::none},
      {"seen in every sample", 2000, 0, true, BfBound::atLeast},
      {"never seen", 0, 2000, true, BfBound::atMost},
      {"0 of 7 QTL against 1 of 6", 0, 1, false, BfBound::none},
      {"a few samples on one side", 3, 1997, false, BfBound::none},
      {"nine against many", 1991, 9, false, BfBound::none},
  };
  for (const Case& c : cases) {
    const JudgedBf j = judgeBayesFactor(1.5, c.nFor, c.nAgainst);
    EXPECT_EQ(std::isfinite(j.twoLn), c.shown) << c.name;
    if (c.shown) {
      EXPECT_EQ(j.twoLn, 1.5) << c.name;
    }
    EXPECT_EQ(j.bound, c.bound) << c.name;
  }
  EXPECT_TRUE(std::isnan(judgeBayesFactor(NAN, 500, 500).twoLn));
}

}  // namespace
}  // namespace report
