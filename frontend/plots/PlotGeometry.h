// Pure geometry of the two plots: where the axes lie in a client area of W x H
// pixels, how data map to pixels, and where tick marks go. Integer arithmetic
// with truncated quotients wherever the drawing rules give it.
#pragma once

#include <vector>

#include "numerics/ticks.h"

// The two axes: the horizontal one from (left, base) to (right, base), the
// vertical one from (left, base) up to (left, top).
struct PlotFrame {
  int left = 0;   // x of the vertical axis
  int right = 0;  // x of the end of the horizontal axis
  int base = 0;   // y of the horizontal axis
  int top = 0;    // y of the top of the vertical axis
  int width() const { return right - left; }
  int height() const { return base - top; }
};

// Posterior graphs: from (W/15, 9H/10) to (14W/15, 9H/10) and up to (W/15, 5H/20).
PlotFrame posteriorFrame(int W, int H);
// Chain traces: from (W/15, 17H/20) to (14W/15, 17H/20) and up to (W/15, 4H/20).
PlotFrame chainFrame(int W, int H);

// Posterior graphs: x pixel of whole cM position x on a chromosome of length
// L, left + x * width / L; y pixel of value s under axis top T,
// base - trunc(height * s / T).
int posteriorX(const PlotFrame& f, int x, int length);
int posteriorY(const PlotFrame& f, double s, int top);

// A linear mapping of [lo, hi] onto pixels [p0, p1] (hi > lo).
struct LinearMap {
  double lo = 0, hi = 1;  // data range
  double p0 = 0, p1 = 1;  // pixel range (p1 may be below p0)
  double operator()(double v) const { return p0 + (v - lo) * (p1 - p0) / (hi - lo); }
};

// The tick rule of every plot (numerics/ticks.h): it ends and yields finite
// ticks for any range.
using numerics::niceTicks;

// A data range for a trace: [min, max] widened to nice ticks; a flat series
// gets a range around its value.
void niceRange(const std::vector<double>& values, double& lo, double& hi, int maxTicks);

// An axis over values: its range and the ticks drawn on it, found together so
// that the first tick is the range's low end, the last its high end and none
// lies outside (drawing ticks from a second tick search over the widened
// range could choose another step and put a tick beyond the axis).
struct NiceAxis {
  double lo = 0, hi = 1;      // the axis range
  std::vector<double> ticks;  // tick values from lo to hi, evenly spaced
};
NiceAxis niceAxis(const std::vector<double>& values, int maxTicks);
