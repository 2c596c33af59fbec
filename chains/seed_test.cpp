/*
 * Checks chainSeed and chainSecondarySeed against pinned values, checks that over 2000 chains each
 * stays in range and never repeats, and draws from the engine's generator to show why chain seeds
 * are negative. Each base is checked on its own; firstDraws feeds a seed straight into an Rng.
 */
#include "chains/seed.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "numerics/random.h"

namespace chains {
namespace {

// The seed is set directly on the generator state, with no other setup, the way a parameter file's
// seed would reach it.
std::vector<double> firstDraws(int seed, int n) {
  numerics::Rng rng;
  rng.seed = seed;
  std::vector<double> u;
  for (int i = 0; i < n; ++i) u.push_back(numerics::unifDraw(rng));
  return u;
}

TEST(ChainSeed, IsAFixedNegativeFunctionOfTheSettingsSeedAndTheChain) {
  // Pinned: chain folders made by earlier runs must keep their seeds.
  EXPECT_EQ(chainSeed(2024, 1), -1984244882);
  EXPECT_EQ(chainSeed(2024, 2), -1477292763);
  EXPECT_EQ(chainSeed(0, 1), -60845732);
  EXPECT_EQ(chainSeed(-7, 3), -564270190);
  // The extreme int bases check the cast to 32 bits in spread, where negating or widening the seed
  // would otherwise overflow.
  for (int base : {0, 1, 2, 2024, -1, 2147483647, -2147483647 - 1}) {
    std::set<int> seen;
    for (int k = 1; k <= 2000; ++k) {
      const int s = chainSeed(base, k);
      EXPECT_LT(s, 0);
      EXPECT_GE(s, -kSeedRange);
      EXPECT_TRUE(seen.insert(s).second) << "base " << base << " chain " << k;
    }
  }
  EXPECT_NE(chainSeed(1, 1), chainSeed(2, 1));
}

TEST(ChainSeed, SecondarySeedsArePositiveAndDistinctPerChain) {
  // Pinned like the main seeds.
  EXPECT_EQ(chainSecondarySeed(2024, 1), 240699721);
  EXPECT_EQ(chainSecondarySeed(-7, 3), 1784793108);
  for (int base : {0, 2024, -7, 2147483647}) {
    std::set<int> seen;
    for (int k = 1; k <= 2000; ++k) {
      const int s = chainSecondarySeed(base, k);
      EXPECT_GT(s, 0);
      EXPECT_LE(s, kSeedRange);
      EXPECT_TRUE(seen.insert(s).second) << "base " << base << " chain " << k;
      // A chain's secondary seed must also differ from the magnitude of its own main seed.
      EXPECT_NE(s, -chainSeed(base, k));
    }
  }
}

TEST(ChainSeed, ChainsDoNotShareTheirFirstDraws) {
  // The problem chain seeds avoid: positive seeds start alike.
  EXPECT_EQ(firstDraws(5, 3)[0], firstDraws(6, 3)[0]);

  std::set<double> firsts;
  for (int k = 1; k <= 50; ++k) {
    const std::vector<double> u = firstDraws(chainSeed(2024, k), 5);
    EXPECT_TRUE(firsts.insert(u[0]).second) << "chain " << k;
    // Neighbouring chains must differ in each of their first five draws, not only in the first.
    const std::vector<double> other = firstDraws(chainSeed(2024, k + 1), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NE(u[i], other[i]) << "chain " << k << " draw " << i;
  }
}

}  // namespace
}  // namespace chains
