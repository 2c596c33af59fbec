/*
 * Computes rank-normalised split R-hat and the bulk and tail effective sample sizes of chains of
 * draws. splitRhat, essBulk and essTail first reject chains that are too short or do not vary,
 * then halve every chain with splitChains. The halves are rank-normalised for bulk values, folded
 * about the pooled median for tail R-hat, or turned into 0/1 indicators at the pooled 5% and 95%
 * quantiles for tail ESS, and then passed to rhatBasic or essBasic. Each step cuts chains to the
 * shortest length, and NaN marks an undefined result.
 */
#include "report/convergence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "report/stats.h"

namespace report {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Returns 0 for no chains, so the callers' length checks reject an empty set.
std::size_t shortest(const Chains& chains) {
  if (chains.empty()) return 0;
  std::size_t n = chains[0].size();
  for (const std::vector<double>& c : chains) n = std::min(n, c.size());
  return n;
}

// True when the chains cannot carry a diagnostic: a draw that is not finite,
// or all draws equal.
bool undefinedDraws(const Chains& chains) {
  bool first = true;
  double v0 = 0;
  bool varies = false;
  for (const std::vector<double>& c : chains)
    for (double v : c) {
      if (!std::isfinite(v)) return true;
      if (first) {
        v0 = v;
        first = false;
      } else if (v != v0) {
        varies = true;
      }
    }
  // This is also true when there are no draws at all, since varies stays false.
  return !varies;
}

// Uses only the first n entries and divides by n - 1; callers keep n at 2 or more.
double sampleVariance(const std::vector<double>& x, std::size_t n) {
  double m = 0;
  for (std::size_t i = 0; i < n; ++i) m += x[i];
  m /= static_cast<double>(n);
  double s = 0;
  for (std::size_t i = 0; i < n; ++i) s += (x[i] - m) * (x[i] - m);
  return s / static_cast<double>(n - 1);
}

// Pooled quantile with linear interpolation between order statistics
// (x[(S-1)p] interpolated).
double pooledQuantile(const Chains& chains, double p) {
  std::vector<double> all;
  for (const std::vector<double>& c : chains) all.insert(all.end(), c.begin(), c.end());
  std::sort(all.begin(), all.end());
  // With sorted draws {1, 2, 3, 4} and p = 0.5: h = 1.5, lo = 1, hi = 2, result 2 + 0.5 x (3 - 2)
  // = 2.5.
  const double h = (static_cast<double>(all.size()) - 1) * p;
  const std::size_t lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(lo + 1, all.size() - 1);
  return all[lo] + (h - static_cast<double>(lo)) * (all[hi] - all[lo]);
}

Chains indicator(const Chains& chains, double q) {
  Chains out = chains;
  for (std::vector<double>& c : out)
    for (double& v : c) v = v <= q ? 1.0 : 0.0;
  return out;
}

}  // namespace

Chains splitChains(const Chains& chains) {
  const std::size_t n = shortest(chains);
  // For lengths 6 and 5: n = 5 and half = 2, giving draws 0..1 and 3..4 of each chain. The second
  // half starts at n - half, so an odd middle draw is skipped.
  const std::size_t half = n / 2;
  Chains out;
  for (const std::vector<double>& c : chains) {
    out.emplace_back(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(half));
    out.emplace_back(c.begin() + static_cast<std::ptrdiff_t>(n - half),
                     c.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return out;
}

Chains rankNormalise(const Chains& chains) {
  struct Draw {
    double value;
    std::size_t chain, index;
  };
  std::vector<Draw> all;
  for (std::size_t c = 0; c < chains.size(); ++c)
    for (std::size_t i = 0; i < chains[c].size(); ++i) all.push_back({chains[c][i], c, i});
  std::stable_sort(all.begin(), all.end(),
                   [](const Draw& a, const Draw& b) { return a.value < b.value; });
  Chains out = chains;
  const double s = static_cast<double>(all.size());
  for (std::size_t i = 0; i < all.size();) {
    std::size_t j = i;
    while (j < all.size() && all[j].value == all[i].value) ++j;
    // Ties at sorted places i .. j-1 share the mean of ranks i+1 .. j; two tied draws at places 1
    // and 2 get (2 + 3) / 2 = 2.5.
    const double rank =
        (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;  // average of i+1 .. j
    const double z = normalQuantile((rank - 0.375) / (s + 0.25));
    for (std::size_t k = i; k < j; ++k) out[all[k].chain][all[k].index] = z;
    i = j;
  }
  return out;
}

double rhatBasic(const Chains& chains) {
  const std::size_t n = shortest(chains);
  if (chains.size() < 2 || n < 2 || undefinedDraws(chains)) return kNaN;
  std::vector<double> means;
  double w = 0;
  for (const std::vector<double>& c : chains) {
    means.push_back(std::accumulate(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(n), 0.0) /
                    static_cast<double>(n));
    w += sampleVariance(c, n);
  }
  w /= static_cast<double>(chains.size());
  // W can still be 0 when each chain is constant at a value of its own, which undefinedDraws lets
  // through.
  if (!(w > 0)) return kNaN;
  const double b = sampleVariance(means, means.size());  // B / N
  const double nn = static_cast<double>(n);
  return std::sqrt(((nn - 1) / nn * w + b) / w);
}

double essBasic(const Chains& chains) {
  const std::size_t n = shortest(chains);
  const std::size_t m = chains.size();
  if (m < 1 || n < 3 || undefinedDraws(chains)) return kNaN;
  std::vector<double> means(m);
  for (std::size_t c = 0; c < m; ++c)
    means[c] = std::accumulate(chains[c].begin(),
                               chains[c].begin() + static_cast<std::ptrdiff_t>(n), 0.0) /
               static_cast<double>(n);
  // Mean over chains of the lag-t autocovariance (divided by n).
  auto meanAcov = [&](std::size_t t) {
    double total = 0;
    for (std::size_t c = 0; c < m; ++c) {
      double s = 0;
      for (std::size_t i = 0; i + t < n; ++i)
        s += (chains[c][i] - means[c]) * (chains[c][i + t] - means[c]);
      total += s / static_cast<double>(n);
    }
    return total / static_cast<double>(m);
  };
  const double nn = static_cast<double>(n);
  // meanVar uses the n - 1 divisor; varPlus adds the variance of the chain means only with two or
  // more chains.
  const double meanVar = meanAcov(0) * nn / (nn - 1);
  double varPlus = meanVar * (nn - 1) / nn;
  if (m > 1) varPlus += sampleVariance(means, m);
  if (!(varPlus > 0)) return kNaN;

  std::vector<double> rho(n, 0.0);
  rho[0] = 1;
  double rhoEven = 1;
  double rhoOdd = 1 - (meanVar - meanAcov(1)) / varPlus;
  rho[1] = rhoOdd;
  std::size_t t = 0;
  // Pairs of lags are added while their sum stays positive and lag t + 3 stays inside the chain. A
  // pair with a negative sum is computed but not stored, so its rho entries stay 0.
  while (t + 5 < n && rhoEven + rhoOdd > 0) {
    t += 2;
    rhoEven = 1 - (meanVar - meanAcov(t)) / varPlus;
    rhoOdd = 1 - (meanVar - meanAcov(t + 1)) / varPlus;
    if (rhoEven + rhoOdd >= 0) {
      rho[t] = rhoEven;
      rho[t + 1] = rhoOdd;
    }
  }
  const std::size_t maxT = t;
  // The last even lag counts on its own when it is positive, even if its pair sum was negative.
  if (rhoEven > 0) rho[maxT] = rhoEven;
  // Geyer's initial monotone sequence: pair sums may not grow.
  for (t = 2; t + 2 <= maxT; t += 2) {
    if (rho[t] + rho[t + 1] > rho[t - 2] + rho[t - 1]) {
      rho[t] = (rho[t - 2] + rho[t - 1]) / 2;
      rho[t + 1] = rho[t];
    }
  }
  const double draws = static_cast<double>(m) * nn;
  // tau = -1 + 2 (rho[0] + .. + rho[maxT-1]) + rho[maxT]; the floor 1 / log10(S) caps the ESS at S
  // log10 S.
  double tau = -1 + rho[maxT];
  for (std::size_t i = 0; i < maxT; ++i) tau += 2 * rho[i];
  tau = std::max(tau, 1 / std::log10(draws));
  return draws / tau;
}

double splitRhat(const Chains& chains) {
  if (shortest(chains) < 4 || undefinedDraws(chains)) return kNaN;
  const Chains split = splitChains(chains);
  const double bulk = rhatBasic(rankNormalise(split));
  const double median = pooledQuantile(split, 0.5);
  Chains folded = split;
  for (std::vector<double>& c : folded)
    for (double& v : c) v = std::fabs(v - median);
  const double tail = rhatBasic(rankNormalise(folded));
  // Draws only at -1 and 1 with median 0 fold to all 1s, which gives a NaN tail; the bulk value
  // then stands alone.
  if (std::isnan(tail)) return bulk;
  return std::max(bulk, tail);
}

double essBulk(const Chains& chains) {
  if (shortest(chains) < 4 || undefinedDraws(chains)) return kNaN;
  return essBasic(rankNormalise(splitChains(chains)));
}

double essTail(const Chains& chains) {
  if (shortest(chains) < 4 || undefinedDraws(chains)) return kNaN;
  const Chains split = splitChains(chains);
  const double lo = essBasic(indicator(split, pooledQuantile(split, 0.05)));
  const double hi = essBasic(indicator(split, pooledQuantile(split, 0.95)));
  // One side is NaN when all its indicators are equal; the other side is then returned alone.
  if (std::isnan(lo)) return hi;
  if (std::isnan(hi)) return lo;
  return std::min(lo, hi);
}

}  // namespace report
