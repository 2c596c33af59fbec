/*
 * Builds the within-family centred covariate columns and their cross products once, then uses them
 * in two places. nullResiduals regresses the centred traits on them. rssReductionCov, at each
 * position, adds to the genotype fit the part the covariates leave unexplained. Both solve their
 * covariate systems with solveSemiDefinite, which drops pivots so collinear or constant covariates
 * pass without failing. setCovariates must run before the other two, and covScratch sizes the
 * buffers rssReductionCov reuses.
 */
#include "scan/covariates.h"

#include <algorithm>
#include <cmath>

namespace scan {

namespace {

// Relative pivot below which a covariate direction counts as explained by
// the others (and by the genotypes at a position).
constexpr double kPivotTol = 1e-10;

// The smallest pivot kept, relative to the covariates' own cross products.
double pivotFloor(const ScanDesign& d) {
  // With a largest covariate self-product of 50, the floor is 5e-9; with no covariates it is 0.
  double maxDiag = 0.0;
  for (int t = 0; t < d.nCov; ++t)
    maxDiag = std::max(maxDiag, d.zGram[static_cast<std::size_t>(t) * d.nCov + t]);
  return kPivotTol * maxDiag;
}

}  // namespace

void setCovariates(const ScanData& data, ScanDesign& d) {
  d.nCov = static_cast<int>(data.covLabels.size());
  if (d.nCov == 0) return;
  const std::size_t n = static_cast<std::size_t>(d.nInd);
  d.z.assign(static_cast<std::size_t>(d.nCov) * n, 0.0);
  for (int f = 0; f < d.nFam; ++f) {
    const ScanFamily& fam = data.fams[f];
    const int size = d.famStart[f + 1] - d.famStart[f];
    for (int t = 0; t < d.nCov; ++t) {
      // fam.cov holds a row per individual, [i][t], while d.z holds a column per covariate,
      // [t][nInd]. Family f's rows start at famStart[f].
      double* z = d.z.data() + t * n + d.famStart[f];
      for (int i = 0; i < size; ++i) z[i] = fam.cov[static_cast<std::size_t>(i) * d.nCov + t];
      double sum = 0.0;
      for (int i = 0; i < size; ++i) sum += z[i];
      // An empty family gets mean 0 rather than a division by zero.
      const double mean = size > 0 ? sum / size : 0.0;
      for (int i = 0; i < size; ++i) z[i] -= mean;
    }
  }
  d.zGram.assign(static_cast<std::size_t>(d.nCov) * d.nCov, 0.0);
  for (int a = 0; a < d.nCov; ++a)
    for (int b = 0; b < d.nCov; ++b) {
      double sum = 0.0;
      for (std::size_t i = 0; i < n; ++i) sum += d.z[a * n + i] * d.z[b * n + i];
      d.zGram[static_cast<std::size_t>(a) * d.nCov + b] = sum;
    }
}

std::vector<double> nullResiduals(const ScanData& data, const ScanDesign& d) {
  std::vector<double> r = centredTraits(data);
  if (d.nCov == 0) return r;
  const std::size_t n = r.size();
  // The Gram matrix is copied because the solver overwrites it with its factor.
  std::vector<double> g = d.zGram, gamma(static_cast<std::size_t>(d.nCov));
  for (int t = 0; t < d.nCov; ++t) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += d.z[t * n + i] * r[i];
    gamma[t] = sum;
  }
  solveSemiDefinite(g.data(), d.nCov, gamma.data(), pivotFloor(d));
  for (int t = 0; t < d.nCov; ++t)
    for (std::size_t i = 0; i < n; ++i) r[i] -= d.z[t * n + i] * gamma[t];
  return r;
}

CovScratch covScratch(const ScanDesign& d) {
  const std::size_t k = static_cast<std::size_t>(coefCount(d));
  const std::size_t q = static_cast<std::size_t>(d.nCov);
  CovScratch s;
  s.u.resize(k);
  s.b.resize(q * k);
  s.c.resize(q * k);
  s.h.resize(q * q);
  s.w.resize(q);
  s.x.resize(q);
  s.coef.resize(k);
  return s;
}

double rssReductionCov(const ScanDesign& d, int j, const double* r, const double* z,
                       CovScratch& s) {
  const int k = coefCount(d);
  const int q = d.nCov;
  crossProducts(d, j, r, s.u.data());
  double base = 0.0;
  for (int a = 0; a < k; ++a) s.coef[a] = s.u[a];
  // coef now holds A^-1 u, the genotype fit without covariates, and base becomes u' A^-1 u.
  applyInverse(d, j, s.coef.data());
  for (int a = 0; a < k; ++a) base += s.u[a] * s.coef[a];
  for (int t = 0; t < q; ++t) {
    double* b = s.b.data() + static_cast<std::size_t>(t) * k;
    double* c = s.c.data() + static_cast<std::size_t>(t) * k;
    crossProducts(d, j, z + static_cast<std::size_t>(t) * d.nInd, b);
    std::copy(b, b + k, c);
    applyInverse(d, j, c);
    double w = 0.0;
    for (int a = 0; a < k; ++a) w += b[a] * s.coef[a];
    s.w[t] = w;
  }
  for (int t = 0; t < q; ++t)
    for (int v = 0; v < q; ++v) {
      const double* bt = s.b.data() + static_cast<std::size_t>(t) * k;
      const double* cv = s.c.data() + static_cast<std::size_t>(v) * k;
      double sum = 0.0;
      for (int a = 0; a < k; ++a) sum += bt[a] * cv[a];
      // d.zGram also serves for a permuted z, since permuting all rows of z together leaves Z'Z
      // unchanged.
      s.h[static_cast<std::size_t>(t) * q + v] = d.zGram[static_cast<std::size_t>(t) * q + v] - sum;
    }
  std::copy(s.w.begin(), s.w.end(), s.x.begin());
  solveSemiDefinite(s.h.data(), q, s.x.data(), pivotFloor(d));
  double extra = 0.0;
  for (int t = 0; t < q; ++t) {
    extra += s.w[t] * s.x[t];
    const double* c = s.c.data() + static_cast<std::size_t>(t) * k;
    for (int a = 0; a < k; ++a) s.coef[a] += c[a] * s.x[t];
  }
  return base + extra;
}

void solveSemiDefinite(double* h, int n, double* w, double floor) {
  // Lower factor in place; a dropped direction gets a zero column.
  for (int j = 0; j < n; ++j) {
    double dj = h[j * n + j];
    for (int k = 0; k < j; ++k) dj -= h[j * n + k] * h[j * n + k];
    // A pivot at or below the floor, or one that is not positive, marks a direction explained by
    // the earlier ones. It keeps a zero diagonal and zero entries below it.
    const bool keep = dj > floor && dj > 0.0;
    const double l = keep ? std::sqrt(dj) : 0.0;
    h[j * n + j] = l;
    for (int i = j + 1; i < n; ++i) {
      double sum = h[i * n + j];
      for (int k = 0; k < j; ++k) sum -= h[i * n + k] * h[j * n + k];
      h[i * n + j] = keep ? sum / l : 0.0;
    }
  }
  for (int j = 0; j < n; ++j) {
    double sum = w[j];
    for (int k = 0; k < j; ++k) sum -= h[j * n + k] * w[k];
    // Zero diagonals give zero components in both substitutions. For h = [[1, 1], [1, 1]] and w =
    // (2, 2), the second pivot is 1 - 1 = 0 and is dropped. The forward pass gives (2, 0), the
    // backward pass keeps (2, 0), and h x = (2, 2) holds.
    w[j] = h[j * n + j] > 0.0 ? sum / h[j * n + j] : 0.0;
  }
  for (int j = n - 1; j >= 0; --j) {
    double sum = w[j];
    for (int i = j + 1; i < n; ++i) sum -= h[i * n + j] * w[i];
    w[j] = h[j * n + j] > 0.0 ? sum / h[j * n + j] : 0.0;
  }
}

}  // namespace scan
