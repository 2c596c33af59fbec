// One sweep of the sampler: the moves in their fixed order, each only when
// the analysis type and the settings call for it. The driver, the tests and
// the benchmarks all run this one schedule.
#pragma once

#include "engine/moves/chain.h"

namespace engine {

// Runs one sweep. A move that cannot go on sets chain.fatal; the rest of the
// sweep is then skipped.
void runSweep(Chain& chain);

}  // namespace engine
