// Seeds of independent chains.
//
// The engine's main generator treats a positive seed as an already running
// state: the shuffle table stays empty, so the first uniforms of different
// positive seeds agree. A seed of 0 or below fills the table from its
// magnitude first, so different negative seeds differ from the first draw.
#pragma once

#include <cstdint>

namespace chains {

// Largest magnitude a chain seed takes: chain seeds lie in -kSeedRange .. -1.
inline constexpr std::int64_t kSeedRange = 2147483646;

// Seed of chain k (1-based) of the analysis whose settings hold settingsSeed.
// A fixed function of the two: the same chain always gets the same seed,
// whatever the number of chains, and chains 1 .. kSeedRange of one analysis
// all get different seeds. The result is negative.
int chainSeed(int settingsSeed, int k);

// Secondary seed of chain k (the Secondary_seed entry of its parameter
// file), so that the chains' secondary streams differ too. A fixed function
// of the two like chainSeed, positive, different for chains 1 .. kSeedRange.
int chainSecondarySeed(int settingsSeed, int k);

}  // namespace chains
