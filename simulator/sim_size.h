// The memory a simulation's tables will take, known from the settings and the
// pedigree before any of them is made.
#pragma once

#include "numerics/datasize.h"
#include "simulator/sim_settings.h"

namespace simulator {

// Bytes of the marker map, the founders' marker alleles, the allele tables,
// the progeny states and the text of the files built whole before they are
// written that the run makes for s.
numerics::DataSize simulationDataSize(const SimulationSettings& s);

}  // namespace simulator
