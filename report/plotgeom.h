// Pure geometry of the report's plots: linear scales and tick values.
#pragma once

#include <vector>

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

// "Nice" tick values (steps of 1, 2 or 5 times a power of ten) covering
// [lo, hi] with at most maxTicks + 3 ticks; the first tick <= lo, the last >= hi.
// An empty range (hi <= lo) widens to [lo, lo + 1].
// Ends for any input and returns at least one finite tick: where no round
// step divides the range (an end not finite, a width that overflows or is
// lost in the precision of the ends) it returns the finite ends themselves,
// or {0, 1} when neither is finite.
std::vector<double> niceTicks(double lo, double hi, int maxTicks);

// True when a plot can show every value: all finite, and their spread
// divisible into at least two ticks. An empty series is drawable.
bool drawableRange(const std::vector<double>& values);

}  // namespace report
