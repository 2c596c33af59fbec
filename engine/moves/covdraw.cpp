// The covariate effects' Gibbs draw.
//
// Given the family means, the QTL effects and the residual variances, the
// residual r_i = yObs_i - famMean - QTL effects of progeny i is x_i . beta
// plus normal noise of its family's variance v. Under a flat prior beta is
// normal with precision P = sum_i x_i x_i' / v (each family's sum of x_i x_i'
// is fixed, so P takes it whole) and mean P^-1 sum_i x_i r_i / v
// (weighted least squares). With P = L L' the draw is
// beta = L'^-1 (L^-1 b + z), z standard normal: mean plus a deviate of
// covariance P^-1. The sums run over families and progeny in index order.
//
// What does not change between sweeps is not formed again: P and its factor
// depend on the variances alone, so they are kept while every family's
// variance is the one they were formed with, and each family's QTL effects
// are looked up in a small table per genotype, as the likelihood does.
#include <algorithm>
#include <cstring>

#include "engine/moves/likelihood.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

namespace {

constexpr int kBlock = 128;  // progeny per block of residuals

// b[0..n-1] += x_i * (w * r_i) over family f's progeny in index order, where
// r_i = yObs_i - famMean minus the QTL effects in QTL order: the same doubles
// as subtracting qtlEffect one progeny at a time.
void addCrossProducts(const FamilyData& f, int nQTL, const Table<double>& parVal, double w, int n,
                      double* b) {
  double effect[maxQTL][3];
  for (int q = 0; q < nQTL; ++q)
    for (int g = 0; g < 3; ++g) effect[q][g] = qtlEffect(g, parVal[q], f.parent1, f.parent2);
  double r[kBlock];
  for (int i0 = 0; i0 < f.nInd; i0 += kBlock) {
    const int m = std::min(kBlock, f.nInd - i0);
    const double* yObs = f.yObs.data() + i0;
    for (int k = 0; k < m; ++k) r[k] = yObs[k] - f.famMean;
    for (int q = 0; q < nQTL; ++q) {
      const int* g = f.qtlGeno[q] + i0;
      const double* e = effect[q];
      for (int k = 0; k < m; ++k) r[k] = r[k] - e[g[k]];
    }
    for (int k = 0; k < m; ++k) r[k] = w * r[k];
    // Each b[a] is its own sum in progeny order, so the loops may run effect
    // by effect: a few sums advance side by side, kept in registers.
    const double* __restrict x = f.covX[i0];
    int a = 0;
    for (; a + 2 <= n; a += 2) {
      double s0 = b[a], s1 = b[a + 1];
      for (int k = 0; k < m; ++k) {
        s0 = s0 + x[k * n + a] * r[k];
        s1 = s1 + x[k * n + a + 1] * r[k];
      }
      b[a] = s0, b[a + 1] = s1;
    }
    for (; a < n; ++a) {
      double s0 = b[a];
      for (int k = 0; k < m; ++k) s0 = s0 + x[k * n + a] * r[k];
      b[a] = s0;
    }
  }
}

// Whether the factor in m.prec was formed with these variances, bit for bit.
bool factorCurrent(const CovariateModel& m, const SamplerState& st,
                   const std::vector<FamilyData>& fams) {
  if (!m.factorValid) return false;
  for (std::size_t k = 0; k < fams.size(); ++k) {
    const double v = residualVariance(st, fams[k]);
    if (std::memcmp(&v, &m.factorVar[k], sizeof v) != 0) return false;
  }
  return true;
}

}  // namespace

void drawCovariates(Chain& chain) {
  CovariateModel& m = *chain.cov;
  const SamplerState& st = chain.st;
  const int n = m.nCov;
  double* P = m.prec.data();
  double* b = m.rhs.data();
  const int nFam = static_cast<int>(chain.fams.size());
  if (!factorCurrent(m, st, chain.fams)) {
    m.factorValid = false;
    for (int k = 0; k < n * n; ++k) P[k] = 0.0;
    for (int k = 0; k < nFam; ++k) {
      const double v = residualVariance(st, chain.fams[k]);
      m.factorVar[k] = v;
      const double w = 1.0 / v;
      // The family's cross products are fixed by the data: only their weight changes.
      const double* g = m.gram.data() + static_cast<std::size_t>(k) * n * n;
      for (int a = 0; a < n; ++a)
        for (int c = 0; c <= a; ++c) P[a * n + c] = P[a * n + c] + w * g[a * n + c];
    }
    if (!choleskyInPlace(P, n, 0.0)) {
      chain.fatal = "the covariate effects cannot be estimated: their design is singular";
      return;
    }
    m.factorValid = true;
  }
  for (int a = 0; a < n; ++a) b[a] = 0.0;
  for (int k = 0; k < nFam; ++k) {
    const FamilyData& f = chain.fams[k];
    addCrossProducts(f, st.nQTL, st.parVal, 1.0 / residualVariance(st, f), n, b);
  }
  // b = L^-1 b + z, then beta = L'^-1 b.
  for (int a = 0; a < n; ++a) {
    double s = b[a];
    for (int c = 0; c < a; ++c) s = s - P[a * n + c] * b[c];
    b[a] = s / P[a * n + a];
  }
  for (int a = 0; a < n; ++a) m.z[a] = numerics::normDraw(chain.rng);
  for (int a = 0; a < n; ++a) b[a] = b[a] + m.z[a];
  for (int a = n - 1; a >= 0; --a) {
    double s = b[a];
    for (int c = a + 1; c < n; ++c) s = s - P[c * n + a] * m.beta[c];
    m.beta[a] = s / P[a * n + a];
  }
  applyCovariates(m, chain.fams);
  double* L = chain.scratch.newLogL.data();
  familyLogLiks(st, chain.fams, nullptr, nFam, st.parVal, L);
  for (int k = 0; k < nFam; ++k) chain.fams[k].logL = L[k];
}

}  // namespace engine
