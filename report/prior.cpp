/*
 * Computes the prior on the number of QTL the way the sampler applies it, and the quantities built
 * on that prior: the prior chance that a stretch of genome holds a QTL, the expected count, and
 * Bayes factors. Each Bayes factor is then judged by how many samples support it. The vector from
 * qtlNumberPrior is what priorRegionProb and expectedCount take as pk.
 */
#include "report/prior.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

std::vector<double> qtlNumberPrior(QtlPriorKind kind, double lambda, int nStart) {
  // Index k holds P(k QTL). For a fixed prior with nStart outside 0 .. kMaxQtl, every entry stays
  // 0.
  std::vector<double> p(kMaxQtl + 1, 0.0);
  if (kind == QtlPriorKind::fixed) {
    if (nStart >= 0 && nStart <= kMaxQtl) p[static_cast<std::size_t>(nStart)] = 1.0;
    return p;
  }
  // Weights in log space: lambda^k / k! overflows for large k.
  std::vector<double> logW(kMaxQtl + 1, 0.0);
  double maxLog = -std::numeric_limits<double>::infinity();
  for (int k = 1; k <= kMaxQtl; ++k) {
    // k = 0 is never given weight, so p[0] stays 0. For uniform, every log weight is 0, so weights
    // are equal before the halving at kMaxQtl.
    double lw = kind == QtlPriorKind::poisson ? k * std::log(lambda) - std::lgamma(k + 1.0) : 0.0;
    if (k == kMaxQtl) lw += std::log(0.5);
    logW[static_cast<std::size_t>(k)] = lw;
    maxLog = std::max(maxLog, lw);
  }
  double total = 0;
  for (int k = 1; k <= kMaxQtl; ++k) {
    // Subtracting the largest log weight makes the top weight exactly 1, so exp cannot overflow;
    // with lambda 200, lambda^30 / 30! is far too large to hold directly.
    p[static_cast<std::size_t>(k)] = std::exp(logW[static_cast<std::size_t>(k)] - maxLog);
    total += p[static_cast<std::size_t>(k)];
  }
  for (double& v : p) v /= total;
  return p;
}

double priorRegionProb(const std::vector<double>& pk, double width, double genomeLen) {
  if (!(genomeLen > 0)) return std::numeric_limits<double>::quiet_NaN();
  // The clamp makes a stretch wider than the genome count as the whole genome. A genomeLen that is
  // 0, negative or NaN has already returned NaN.
  const double outside = 1 - std::clamp(width / genomeLen, 0.0, 1.0);
  double p = 0;
  for (std::size_t k = 0; k < pk.size(); ++k)
    p += pk[k] * (1 - std::pow(outside, static_cast<double>(k)));
  return p;
}

double expectedCount(const std::vector<double>& pk) {
  double e = 0;
  for (std::size_t k = 0; k < pk.size(); ++k) e += static_cast<double>(k) * pk[k];
  return e;
}

double twoLnBayesFactor(double posterior, double prior, int nSamples) {
  if (nSamples < 1 || !(prior > 0 && prior < 1) || std::isnan(posterior))
    return std::numeric_limits<double>::quiet_NaN();
  // With 10 samples, edge is 0.05, so a posterior of 1 becomes 0.95 and a posterior of 0 becomes
  // 0.05.
  const double edge = 0.5 / nSamples;
  const double post = std::clamp(posterior, edge, 1 - edge);
  return 2 * (std::log(post / (1 - post)) - std::log(prior / (1 - prior)));
}

double twoLnBayesFactorStep(double postK, double postBelow, double priorK, double priorBelow,
                            int nSamples) {
  if (nSamples < 1 || !(priorK > 0 && priorBelow > 0) || !(postK > 0 || postBelow > 0))
    return std::numeric_limits<double>::quiet_NaN();
  const double edge = 0.5 / nSamples;
  // Only the posteriors are floored at edge. The priors are checked positive above, so their ratio
  // is finite.
  return 2 * (std::log(std::max(postK, edge) / std::max(postBelow, edge)) -
              std::log(priorK / priorBelow));
}

JudgedBf judgeBayesFactor(double twoLn, long long nFor, long long nAgainst) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (std::isnan(twoLn)) return {nan, BfBound::none};
  // The order of the checks matters. (2000, 0) passes this check and is then marked a bound. (0,
  // 1) fails here and becomes NaN.
  if (std::max(nFor, nAgainst) < kMinBfSamples) return {nan, BfBound::none};
  if (nFor == 0) return {twoLn, BfBound::atMost};
  if (nAgainst == 0) return {twoLn, BfBound::atLeast};
  // Reached only when both sides are non-zero. For example, 3 against 1997 is NaN, while 10
  // against 990 is shown as a measurement.
  if (std::min(nFor, nAgainst) < kMinBfSamples) return {nan, BfBound::none};
  return {twoLn, BfBound::none};
}

}  // namespace report
