/*
 * Smooths one chromosome's bin densities with a neighbour mean. It then finds maximal runs of bins
 * above the prior density and keeps a run only if some bin in it reaches twice the prior.
 */
#include "report/regions.h"

namespace report {

std::vector<double> smoothDensity(const std::vector<double>& density) {
  const std::size_t n = density.size();
  std::vector<double> out(n, 0.0);
  for (std::size_t j = 0; j < n; ++j) {
    double s = density[j];
    int k = 1;
    if (j > 0) {
      s += density[j - 1];
      ++k;
    }
    if (j + 1 < n) {
      s += density[j + 1];
      ++k;
    }
    // k counts the bins actually summed: at j = 0 with n = 3 it is 2, giving (d0 + d1) / 2; with n
    // = 1 the bin keeps its own value.
    out[j] = s / k;
  }
  return out;
}

std::vector<Span> findRegions(const std::vector<double>& density, double priorDensity) {
  const std::vector<double> s = smoothDensity(density);
  const int n = static_cast<int>(s.size());
  std::vector<Span> spans;
  for (int j = 0; j < n;) {
    if (!(s[static_cast<std::size_t>(j)] > priorDensity)) {
      ++j;
      continue;
    }
    Span span{j, j};
    bool clear = false;
    while (span.end < n && s[static_cast<std::size_t>(span.end)] > priorDensity) {
      if (s[static_cast<std::size_t>(span.end)] >= 2 * priorDensity) clear = true;
      ++span.end;
    }
    if (clear) spans.push_back(span);
    // A run that never reaches twice the prior is skipped whole, because j jumps past its end.
    j = span.end;
  }
  return spans;
}

}  // namespace report
