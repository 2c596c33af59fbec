// Haldane's map function, shared by the engine and the simulator.
#pragma once

#include <cmath>

namespace numerics {

// Recombination fraction for a map distance of d cM:
// r(d) = 0.5 * (1 - exp(-0.02 d)).
inline double haldane(double d) {
  return 0.5 * (1.0 - std::exp(-0.02 * d));
}

}  // namespace numerics
