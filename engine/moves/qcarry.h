// The carried position step of the mixing aids: a QTL moves and every
// progeny keeps its genotypes there.
#pragma once

#include "engine/moves/chain.h"
#include "engine/moves/qstep.h"

namespace engine {

// Moves QTL i to genome position x as placeQtl does, keeping every genotype,
// and sets logRatio to the log of the ratio of the genotype weights
// P(g | flanks) of every progeny at every QTL after the move to those before
// it. Returns the place the QTL left, for restoreQtl.
QtlPlace carryQtl(Chain& ch, int i, double x, double& logRatio);

}  // namespace engine
