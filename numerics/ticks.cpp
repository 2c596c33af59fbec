#include "numerics/ticks.h"

#include <algorithm>
#include <cmath>

namespace numerics {

namespace {

// The ends themselves, for a range that round steps cannot divide.
std::vector<double> plainEnds(double lo, double hi) {
  if (!std::isfinite(lo) && !std::isfinite(hi)) return {0, 1};
  if (!std::isfinite(lo)) return {hi};
  if (!std::isfinite(hi) || !(hi > lo)) return {lo};
  return {lo, hi};
}

}  // namespace

std::vector<double> niceTicks(double lo, double hi, int maxTicks) {
  if (maxTicks < 1) maxTicks = 1;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return plainEnds(lo, hi);
  if (!(hi > lo)) hi = lo + 1;
  const double raw = (hi - lo) / maxTicks;
  // A width that overflows, underflows or is lost in the ends' precision
  // has no round step.
  if (!std::isfinite(raw) || !(raw > 0) || !(lo + raw != lo) || !(hi - raw != hi))
    return plainEnds(lo, hi);
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = mag;
  for (double f : {1.0, 2.0, 5.0, 10.0}) {
    step = f * mag;
    if (step >= raw * (1 - 1e-12)) break;
  }
  const double first = std::floor(lo / step + 1e-9) * step;
  if (!std::isfinite(step) || !(step > 0) || !std::isfinite(first)) return plainEnds(lo, hi);
  // first lies within a step below lo and the step is at least the width /
  // maxTicks, so maxTicks + 2 ticks reach hi; the bound only matters where
  // rounding defeats that.
  std::vector<double> ticks;
  for (int i = 0; i <= maxTicks + 2; ++i) {
    const double t = first + i * step;
    if (!std::isfinite(t)) break;
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
    if (t >= hi - step * 1e-9) return ticks;
  }
  return plainEnds(lo, hi);
}

std::vector<double> countTicks(double lo, double hi, int maxTicks) {
  std::vector<double> ticks = niceTicks(lo, hi, maxTicks);
  if (ticks.size() < 2 || ticks[1] - ticks[0] >= 1) return ticks;
  // A step below 1 means a width below maxTicks, so the whole numbers that
  // cover the range are few.
  const double first = std::floor(lo);
  const double last = std::max(std::ceil(hi), first + 1);
  ticks.clear();
  for (int i = 0; first + i <= last && i <= std::max(maxTicks, 1) + 3; ++i)
    ticks.push_back(first + i);
  return ticks;
}

}  // namespace numerics
