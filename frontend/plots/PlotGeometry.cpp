/*
 * Places the axes of the posterior and chain plots in a W x H area and maps data to pixels,
 * truncating as the drawing rules do. niceAxis finds a range and its ticks in a single pass, so
 * the two always agree.
 */
#include "PlotGeometry.h"

#include <algorithm>
#include <cmath>

PlotFrame posteriorFrame(int W, int H) {
  PlotFrame f;
  f.left = W / 15;
  // For W = 900, left is 60 and right is 840.
  f.right = 14 * W / 15;
  f.base = 9 * H / 10;
  f.top = 5 * H / 20;
  return f;
}

PlotFrame chainFrame(int W, int H) {
  PlotFrame f;
  f.left = W / 15;
  f.right = 14 * W / 15;
  f.base = 17 * H / 20;
  f.top = 4 * H / 20;
  return f;
}

int posteriorX(const PlotFrame& f, int x, int length) {
  // A length below 1 counts as 1, so an empty chromosome never divides by zero.
  return f.left + x * f.width() / std::max(length, 1);
}

int posteriorY(const PlotFrame& f, double s, int top) {
  // For a height of 100, s = 7.5 and top = 15, trunc(50) puts the point 50 pixels above the base.
  const double d = std::trunc(f.height() * s / std::max(top, 1));
  // Keep far-off values drawable: a point far outside the area is clipped anyway.
  const double limit = 1e6;
  return f.base - static_cast<int>(std::clamp(d, -limit, limit));
}

NiceAxis niceAxis(const std::vector<double>& values, int maxTicks) {
  NiceAxis a;
  bool any = false;
  for (double v : values) {
    // Non-finite values are skipped. If none are left, lo and hi stay at their defaults of 0 and
    // 1.
    if (!std::isfinite(v)) continue;
    if (!any) a.lo = a.hi = v;
    a.lo = std::min(a.lo, v);
    a.hi = std::max(a.hi, v);
    any = true;
  }
  if (any && a.hi == a.lo) {
    // A flat series is padded by a tenth of its value, or by 1 at zero: 3 becomes [2.7, 3.3].
    const double pad = a.lo == 0 ? 1 : std::fabs(a.lo) * 0.1;
    a.lo -= pad;
    a.hi += pad;
  }
  a.ticks = niceTicks(a.lo, a.hi, maxTicks);
  // The ticks' ends become the range only when there are at least two ticks.
  if (a.ticks.size() >= 2) {
    a.lo = a.ticks.front();
    a.hi = a.ticks.back();
  }
  return a;
}

void niceRange(const std::vector<double>& values, double& lo, double& hi, int maxTicks) {
  const NiceAxis a = niceAxis(values, maxTicks);
  lo = a.lo;
  hi = a.hi;
}
