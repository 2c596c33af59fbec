// A chain that owns everything its moves work on, for tests and benchmarks
// that build or load their data themselves (the driver borrows these from
// the run instead).
#pragma once

#include <sstream>
#include <vector>

#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "engine/moves/chain.h"
#include "numerics/random.h"

namespace engine {

struct OwnedChain {
  AnalysisSettings set;                // the analysis settings
  GenomeMap genome;                    // the map
  Pedigree ped;                        // the pedigree tables
  std::vector<FamilyData> fams;        // the families with their chain state
  SamplerState st;                     // the chain state
  MoveScratch scratch;                 // sized by sizeScratch once the families are in
  numerics::Rng rng;                   // the random stream of the moves
  std::ostringstream out;              // the moves' console lines
  AnalysisType aType = kMultiAllelic;  // the analysis the chain samples

  // The moves' view of this chain.
  Chain chain() { return Chain{set, genome, ped, fams, st, scratch, rng, out, aType}; }
};

}  // namespace engine
