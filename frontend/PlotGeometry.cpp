/*
 * Maps posterior curves and their axes into widget pixels. The two frame functions place the plot
 * area at fixed fractions of the width and height. posteriorX and posteriorY turn a cM position
 * and a value into a pixel, with y measured upward from the base. niceTicks and niceRange choose
 * round tick steps of 1, 2, 2.5, 5 or 10 times a power of ten.
 */
#include "PlotGeometry.h"

#include <algorithm>
#include <cmath>

PlotFrame posteriorFrame(int W, int H) {
  PlotFrame f;
  f.left = W / 15;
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
  return f.left + x * f.width() / std::max(length, 1);
}

int posteriorY(const PlotFrame& f, double s, int top) {
  // For a 260-pixel-high area, s = 24.667 and top = 60 give trunc(260 * 24.667 / 60) = 106, so the
  // point is drawn 106 pixels above the base.
  const double d = std::trunc(f.height() * s / std::max(top, 1));
  // Keep far-off values drawable: a point far outside the area is clipped anyway.
  const double limit = 1e6;
  return f.base - static_cast<int>(std::clamp(d, -limit, limit));
}

std::vector<double> niceTicks(double lo, double hi, int maxTicks) {
  std::vector<double> ticks;
  if (!std::isfinite(lo) || !std::isfinite(hi) || maxTicks < 1) return ticks;
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) {
    ticks.push_back(lo);
    return ticks;
  }
  // For lo 0, hi 95 and 10 ticks, raw is 9.5 and mag is 1, so the step is 10 and the ticks are 0
  // .. 100. The 1e-9 slack lets a raw exactly on a nice step keep that step.
  const double raw = (hi - lo) / maxTicks;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * mag;
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * mag >= raw * (1 - 1e-9)) {
      step = m * mag;
      break;
    }
  const double first = std::floor(lo / step + 1e-9) * step;
  const double last = std::ceil(hi / step - 1e-9) * step;
  const int n = static_cast<int>(std::lround((last - first) / step));
  for (int i = 0; i <= n; ++i) {
    double t = first + i * step;
    if (std::fabs(t) < step * 1e-9) t = 0;  // no -0 labels
    ticks.push_back(t);
  }
  return ticks;
}

void niceRange(const std::vector<double>& values, double& lo, double& hi, int maxTicks) {
  lo = 0;
  hi = 1;
  bool any = false;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    if (!any) lo = hi = v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    any = true;
  }
  if (!any) return;
  // A single distinct value is widened by 10% of its size, or by 1 at zero, so that niceTicks gets
  // a real span; all values 5 give 4.5 .. 5.5 before rounding.
  if (hi == lo) {
    const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= pad;
    hi += pad;
  }
  const std::vector<double> t = niceTicks(lo, hi, maxTicks);
  if (t.size() >= 2) {
    lo = t.front();
    hi = t.back();
  }
}
