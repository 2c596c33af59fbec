// Covariate effects in simulated traits: with a covariate file and effects
// named in the simulation settings, each progeny's trait takes the effects of
// its covariate values, so a trial can be planned with its own design.
#pragma once

#include <filesystem>
#include <string>

#include "simulator/progeny_sim.h"
#include "simulator/sim_settings.h"

namespace simulator {

// Adds to every progeny's trait value the sum of the effects s.ext names: a
// numeric covariate's effect times its value minus the column's mean (over
// the values present), a level's effect where the progeny is at that level.
// A missing value (NA) adds nothing. The covariate file is read from dir
// (rows as the engine reads them: the pedigree's progeny in order). Returns
// an empty string, or a message naming the file and what is wrong (an effect
// that names no covariate or level of the file, say). Nothing to do without
// effects.
std::string addCovariateEffects(const std::filesystem::path& dir, const SimulationSettings& s,
                                Progeny& pr);

}  // namespace simulator
