// Pure geometry of the report's plots: linear scales and tick values.
#pragma once

#include <vector>

#include "numerics/ticks.h"

namespace report {

// Maps the data range [d0, d1] linearly onto the pixel range [p0, p1]
// (p1 < p0 for an upward y axis). A zero-width data range maps to p0.
struct LinearScale {
  double d0 = 0, d1 = 1;  // data range
  double p0 = 0, p1 = 1;  // pixel range
  double operator()(double x) const {
    return d1 == d0 ? p0 : p0 + (x - d0) / (d1 - d0) * (p1 - p0);
  }
};

// The tick rule of every plot.
using numerics::niceTicks;

// True when a plot can show every value: all finite, and their spread
// divisible into at least two ticks. An empty series is drawable.
bool drawableRange(const std::vector<double>& values);

}  // namespace report
