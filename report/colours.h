// The colours the report's figures give to a series (a founder, a chain):
// ten that stand apart on white, reused in order beyond ten.
#pragma once

namespace report {

inline constexpr int kSeriesColourCount = 10;

// The colour of series i (from 0) as an SVG colour ("#1f77b4"); series
// i and i + 10 share one.
inline const char* seriesColour(int i) {
  static constexpr const char* kColours[kSeriesColourCount] = {
      "#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
      "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
  return kColours[(i % kSeriesColourCount + kSeriesColourCount) % kSeriesColourCount];
}

}  // namespace report
