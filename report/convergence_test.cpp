#include "report/convergence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace report {
namespace {

TEST(SplitChains, HalvesEveryChainAfterCuttingToTheShortest) {
  const Chains split = splitChains({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11}});
  // Both chains are cut to 5 draws; the middle draw of 5 is dropped.
  const Chains want{{1, 2}, {4, 5}, {7, 8}, {10, 11}};
  EXPECT_EQ(split, want);
}

TEST(RankNormalise, GivesTiesTheirAverageRankAndKeepsPlaces) {
  // Pooled ranks: 1 -> 1, the two 2s -> 2.5, 3 -> 4, of S = 4 draws:
  // z = Phi^-1((r - 3/8) / 4.25).
  const Chains z = rankNormalise({{3, 1}, {2, 2}});
  const double zLow = -1.0491313979639711;  // Phi^-1(0.625 / 4.25)
  EXPECT_NEAR(z[0][0], -zLow, 1e-12);
  EXPECT_NEAR(z[0][1], zLow, 1e-12);
  EXPECT_NEAR(z[1][0], 0.0, 1e-15);
  EXPECT_NEAR(z[1][1], 0.0, 1e-15);
}

TEST(RhatBasic, HandComputedCases) {
  // Means 2 and 4, within variances 1: W = 1, B/N = var(2, 4) = 2,
  // R = sqrt((2/3 x 1 + 2) / 1).
  EXPECT_NEAR(rhatBasic({{1, 2, 3}, {3, 4, 5}}), std::sqrt(8.0 / 3.0), 1e-12);
  // Equal chains: B = 0, R = sqrt((N-1)/N).
  EXPECT_NEAR(rhatBasic({{1, 2, 3}, {1, 2, 3}}), std::sqrt(2.0 / 3.0), 1e-12);
  EXPECT_TRUE(std::isnan(rhatBasic({{1, 2, 3}})));             // one chain
  EXPECT_TRUE(std::isnan(rhatBasic({{2, 2, 2}, {2, 2, 2}})));  // constant
}

TEST(EssBasic, HandComputedCases) {
  // One chain 1 .. 6: autocovariances (divided by 6) 17.5/6, 8.75/6, 1/6,
  // -4.75/6; meanVar = 3.5, var+ = 17.5/6; rho1 = 0.3; the next pair
  // (-1/7, -0.471) sums below 0, so the sequence stops: rho = 1, 0.3, 0.
  // tau = -1 + 2 (1 + 0.3) + 0 = 1.6; ESS = 6 / 1.6.
  EXPECT_NEAR(essBasic({{1, 2, 3, 4, 5, 6}}), 3.75, 1e-12);
  // An alternating chain: rho1 is about -1, tau falls to 0 and is held at
  // its floor 1 / log10(S): ESS = S log10 S = 200 for S = 100.
  std::vector<double> alt;
  for (int i = 0; i < 100; ++i) alt.push_back(i % 2 ? -1.0 : 1.0);
  EXPECT_NEAR(essBasic({alt}), 200.0, 1e-9);
  EXPECT_TRUE(std::isnan(essBasic({{1, 2}})));  // fewer than 3 draws
  EXPECT_TRUE(std::isnan(essBasic({{1, NAN, 3, 4}})));
}

// Chains drawn from a fixed-seed generator: independent normals, a chain
// stuck elsewhere, and an autoregressive chain with a known ESS.
Chains normalChains(int m, int n, double phi, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> norm(0.0, 1.0);
  Chains c(static_cast<std::size_t>(m));
  for (std::vector<double>& chain : c) {
    double x = norm(gen);
    for (int i = 0; i < n; ++i) {
      chain.push_back(x);
      x = phi * x + std::sqrt(1 - phi * phi) * norm(gen);
    }
  }
  return c;
}

TEST(Diagnostics, IndependentDrawsMixedChainsPass) {
  const Chains c = normalChains(4, 1000, 0.0, 11);
  EXPECT_LT(splitRhat(c), 1.01);
  // ESS of independent draws is S = 4000, up to its sampling error.
  EXPECT_NEAR(essBulk(c), 4000, 600);
  EXPECT_NEAR(essTail(c), 4000, 1000);
}

TEST(Diagnostics, AutocorrelationLowersTheEss) {
  // AR(1) with phi = 0.9: ESS = S (1 - phi) / (1 + phi) = 8000 / 19 = 421.
  const Chains c = normalChains(4, 2000, 0.9, 12);
  EXPECT_NEAR(essBulk(c), 421, 130);
  EXPECT_LT(essTail(c), 1000);
}

TEST(Diagnostics, ChainsThatDisagreeFailRhat) {
  Chains shifted = normalChains(4, 500, 0.0, 13);
  for (double& x : shifted[3]) x += 2;  // one chain stuck in another mode
  EXPECT_GT(splitRhat(shifted), 1.1);
  // A trend within one chain shows through the split.
  Chains trend = normalChains(1, 500, 0.0, 14);
  for (std::size_t i = 0; i < trend[0].size(); ++i)
    trend[0][i] += 3.0 * static_cast<double>(i) / 500;
  EXPECT_GT(splitRhat(trend), 1.1);
  // A scale difference escapes the bulk R-hat but not the folded one.
  Chains wide = normalChains(4, 1000, 0.0, 15);
  for (double& x : wide[0]) x *= 4;
  EXPECT_GT(splitRhat(wide), 1.05);
}

TEST(Diagnostics, UndefinedForConstantOrTooShortChains) {
  EXPECT_TRUE(std::isnan(splitRhat({{1, 1, 1, 1}, {1, 1, 1, 1}})));
  EXPECT_TRUE(std::isnan(essBulk({{1, 1, 1, 1}, {1, 1, 1, 1}})));
  EXPECT_TRUE(std::isnan(splitRhat({{1, 2, 3}})));
  EXPECT_TRUE(std::isnan(essTail({{1, 2, 3}})));
  EXPECT_TRUE(std::isnan(splitRhat({})));
}

}  // namespace
}  // namespace report
