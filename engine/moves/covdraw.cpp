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
#include "engine/moves/likelihood.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

void drawCovariates(Chain& chain) {
  CovariateModel& m = *chain.cov;
  const SamplerState& st = chain.st;
  const int n = m.nCov;
  double* P = m.prec.data();
  double* b = m.rhs.data();
  for (int k = 0; k < n * n; ++k) P[k] = 0.0;
  for (int a = 0; a < n; ++a) b[a] = 0.0;
  const int nFam = static_cast<int>(chain.fams.size());
  for (int k = 0; k < nFam; ++k) {
    const FamilyData& f = chain.fams[k];
    const double w = 1.0 / residualVariance(st, f);
    // The family's cross products are fixed by the data: only their weight changes.
    const double* g = m.gram.data() + static_cast<std::size_t>(k) * n * n;
    for (int a = 0; a < n; ++a)
      for (int c = 0; c <= a; ++c) P[a * n + c] = P[a * n + c] + w * g[a * n + c];
    for (int i = 0; i < f.nInd; ++i) {
      const double r = w * subtractQtlEffects(f.yObs[i] - f.famMean, f, i, st.nQTL, st.parVal);
      const double* x = f.covX[i];
      for (int a = 0; a < n; ++a) b[a] = b[a] + x[a] * r;
    }
  }
  if (!choleskyInPlace(P, n, 0.0)) {
    chain.fatal = "the covariate effects cannot be estimated: their design is singular";
    return;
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
