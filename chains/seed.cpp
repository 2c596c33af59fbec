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

}  // namespace

int chainSeed(int settingsSeed, int k) {
  const std::uint64_t range = static_cast<std::uint64_t>(kSeedRange);
  const std::uint64_t offset = mix(static_cast<std::uint32_t>(settingsSeed)) % range;
  const std::uint64_t index = static_cast<std::uint64_t>(static_cast<std::uint32_t>(k - 1));
  const std::uint64_t value = (offset + (index % range) * kStep) % range;
  return -static_cast<int>(value + 1);
}

}  // namespace chains
