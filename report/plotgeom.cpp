/*
 * Decides whether one plot axis can show a series, using the plots' own tick rule.
 */
#include "report/plotgeom.h"

#include <algorithm>
#include <cmath>

namespace report {

bool drawableRange(const std::vector<double>& values) {
  if (values.empty()) return true;
  double lo = values[0], hi = values[0];
  for (double v : values) {
    if (!std::isfinite(v)) return false;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // A constant series is widened by 1 before asking for ticks.
  return std::isfinite(hi - lo) && niceTicks(lo, hi > lo ? hi : lo + 1, 4).size() >= 2;
}

}  // namespace report
