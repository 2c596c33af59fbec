#include "scan/permute.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "scan/covariates.h"

namespace scan {

namespace {

// Permutations evaluated together in one pass over the stored regressors.
constexpr int kBlock = kTraitBlock;

std::uint64_t next(PermStream& s) {
  std::uint64_t z = (s.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Scans permutations first .. first+count-1 (count <= kBlock) into maxima.
void scanBlock(const ScanDesign& d, const std::vector<double>& yc, int seed, long long first,
               int count, double* maxima) {
  // The permuted traits side by side, progeny by progeny; unused slots hold 0.
  std::vector<double> yb(static_cast<std::size_t>(d.nInd) * kBlock, 0.0);
  std::vector<double> y;
  for (int b = 0; b < count; ++b) {
    y = yc;
    PermStream s = permStream(seed, first + b);
    shuffleWithinFamilies(s, d.famStart, y.data());
    for (int i = 0; i < d.nInd; ++i) yb[static_cast<std::size_t>(i) * kBlock + b] = y[i];
    maxima[b] = -INFINITY;
  }
  std::vector<double> scratch(static_cast<std::size_t>(d.nFam + 2) * kBlock + 2 * d.nPar);
  double red[kBlock];
  for (int j = 0; j < d.nPos; ++j) {
    rssReductionBlock(d, j, yb.data(), red, scratch.data());
    for (int b = 0; b < count; ++b) maxima[b] = std::max(maxima[b], lodOf(d, red[b]));
  }
}

// With covariates: permutations first .. first+count-1, one at a time. The
// rows of the null residuals and of the covariate columns move together
// (progeny i takes the trait and the covariates of progeny idx[i] of its
// family), so the traits keep their relation to the covariates and lose
// that to the genotypes.
void scanBlockCov(const ScanDesign& d, const std::vector<double>& yc, int seed, long long first,
                  int count, double* maxima) {
  const std::size_t n = static_cast<std::size_t>(d.nInd);
  std::vector<double> idx(n), r(n), z(d.z.size());
  CovScratch s = covScratch(d);
  for (int b = 0; b < count; ++b) {
    for (std::size_t i = 0; i < n; ++i) idx[i] = static_cast<double>(i);
    PermStream stream = permStream(seed, first + b);
    shuffleWithinFamilies(stream, d.famStart, idx.data());
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t from = static_cast<std::size_t>(idx[i]);
      r[i] = yc[from];
      for (int t = 0; t < d.nCov; ++t) z[t * n + i] = d.z[t * n + from];
    }
    double best = -INFINITY;
    for (int j = 0; j < d.nPos; ++j)
      best = std::max(best, lodOf(d, rssReductionCov(d, j, r.data(), z.data(), s)));
    maxima[b] = best;
  }
}

}  // namespace

PermStream permStream(int seed, long long k) {
  // Two rounds of mixing separate neighbouring seeds and permutation numbers.
  PermStream s{static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))};
  const std::uint64_t a = next(s);
  s.state = a ^ (static_cast<std::uint64_t>(k) * 0xD1B54A32D192ED03ull);
  next(s);
  return s;
}

std::uint64_t drawBelow(PermStream& s, std::uint64_t bound) {
  // Rejection of the incomplete last block keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t v;
  do v = next(s);
  while (v >= limit);
  return v % bound;
}

void shuffleWithinFamilies(PermStream& s, const std::vector<int>& famStart, double* yc) {
  for (std::size_t f = 0; f + 1 < famStart.size(); ++f) {
    double* y = yc + famStart[f];
    const int n = famStart[f + 1] - famStart[f];
    for (int i = n - 1; i > 0; --i)
      std::swap(y[i], y[drawBelow(s, static_cast<std::uint64_t>(i) + 1)]);
  }
}

std::vector<double> permutationMaxima(const ScanDesign& d, const std::vector<double>& yc, int seed,
                                      int nPerm, int jobs) {
  std::vector<double> maxima(nPerm, 0.0);
  const int nBlocks = (nPerm + kBlock - 1) / kBlock;
  std::atomic<int> nextBlock{0};
  auto work = [&] {
    for (int b; (b = nextBlock.fetch_add(1)) < nBlocks;) {
      const long long first = static_cast<long long>(b) * kBlock;
      const int count = static_cast<int>(std::min<long long>(kBlock, nPerm - first));
      if (d.nCov == 0)
        scanBlock(d, yc, seed, first, count, maxima.data() + first);
      else
        scanBlockCov(d, yc, seed, first, count, maxima.data() + first);
    }
  };
  const int nThreads = std::max(1, std::min(jobs, nBlocks));
  std::vector<std::thread> threads;
  for (int t = 1; t < nThreads; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return maxima;
}

double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double h = (static_cast<double>(values.size()) - 1.0) * q;
  const std::size_t lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(lo + 1, values.size() - 1);
  return values[lo] + (h - static_cast<double>(lo)) * (values[hi] - values[lo]);
}

}  // namespace scan
