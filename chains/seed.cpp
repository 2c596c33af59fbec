#include "chains/seed.h"

namespace chains {

namespace {

// SplitMix64's finaliser: spreads neighbouring settings seeds apart.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// A step coprime to kSeedRange, so that k -> offset + k * step (mod the
// range) never repeats within the range.
constexpr std::uint64_t kStep = 1640531527;

// offset + (k - 1) * step within the range, the offset drawn from the
// settings seed and a salt: 0 .. kSeedRange - 1, different for every k.
std::uint64_t spread(int settingsSeed, std::uint64_t salt, int k) {
  const std::uint64_t range = static_cast<std::uint64_t>(kSeedRange);
  const std::uint64_t offset = mix(static_cast<std::uint32_t>(settingsSeed) ^ salt) % range;
  const std::uint64_t index = static_cast<std::uint64_t>(static_cast<std::uint32_t>(k - 1));
  return (offset + (index % range) * kStep) % range;
}

}  // namespace

int chainSeed(int settingsSeed, int k) {
  return -static_cast<int>(spread(settingsSeed, 0, k) + 1);
}

int chainSecondarySeed(int settingsSeed, int k) {
  return static_cast<int>(spread(settingsSeed, 0x5EC0DA4700000000ULL, k) + 1);
}

}  // namespace chains
