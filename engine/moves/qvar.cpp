// The standard deviation sigQ of each QTL's allele values, which enters only
// the Normal(0, sigQ^2) prior of those values.
//  - updQVar: a bounded random walk on (0, maxQtlVar] with the prior ratio of
//    the allele values (one factor per founder carrying the allele; with the
//    mixing aids one per allele in use, as every other move counts it, so
//    that sigQ keeps its uniform prior) and the window ratio of the walk.
//  - gibbsQVar: a scaled inverse chi-square draw from the allele values in use.
#include <algorithm>
#include <cmath>

#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

namespace {

// Width of the part of [s - r, s + r] inside [0, maxV].
double window(double s, double r, double maxV) {
  return std::min(maxV - s, r) + std::min(s, r);
}

}  // namespace

void updQVar(Chain& ch) {
  SamplerState& st = ch.st;
  const int nPar = ch.ped.nPar;
  const double maxV = ch.set.maxQtlVar;
  const double r = aidRadius(ch.aids, kRadQtlVar, ch.set.radQtlVar);
  for (int q = 0; q < st.nQTL; ++q) {
    const double s = st.sigQ[q];
    // A start so far outside (0, maxV] that no step can reach it would make
    // the redraw below endless: the run stops instead.
    const bool reachable = r > 0.0 ? (s - r < maxV && s + r > 0.0) : (s > 0.0 && s <= maxV);
    if (!reachable) {
      ch.fatal =
          "A QTL standard deviation lies beyond __if'random'_Maximum_QTL_Variance "
          "by more than __if'random'_Change_rad_of_QTL_Var";
      return;
    }
    const double wOld = window(s, r, maxV);
    double sNew;
    do {
      sNew = (2.0 * numerics::unifDraw(ch.rng) - 1.0) * r + s;
    } while (!(sNew > 0.0 && sNew <= maxV));
    st.sigQ[q] = sNew;
    const double wNew = window(sNew, r, maxV);

    const AlleleTable& t = st.alleles[q];
    const double vOld = s * s;
    const double vNew = sNew * sNew;
    double R = 1.0;
    for (int a = 0; a < nPar; ++a) {
      const double v = st.alVal[q][a];
      // With the aids one factor per allele in use, as the value moves and
      // births weigh the values' prior; otherwise one per founder carrying it.
      const int factors = ch.aids != nullptr ? std::min(1, t.nParOfAl[a]) : t.nParOfAl[a];
      for (int k = 0; k < factors; ++k) {
        R = R * (1.0 / numerics::normPdf(v, vOld)) * numerics::normPdf(v, vNew);
      }
    }
    const double ratio = R * wOld / wNew;
    if (st.burnDone) st.acc[kAccQtlVar] += std::min(1.0, ratio) / st.nQTL;
    noteAcceptance(ch.aids, st, kRadQtlVar, std::min(1.0, ratio));
    if (numerics::unifDraw(ch.rng) >= ratio) st.sigQ[q] = s;
  }
}

void gibbsQVar(Chain& ch) {
  SamplerState& st = ch.st;
  const int nPar = ch.ped.nPar;
  const bool lines = linesCross(ch.set.crossType);
  const double c = varianceFactor(ch.set.crossType);
  for (int q = 0; q < st.nQTL; ++q) {
    const AlleleTable& t = st.alleles[q];
    double S = 0.0;
    int k = 0;
    for (int a = 0; a < nPar; ++a) {
      if (t.nParOfAl[a] > 0) {
        const double v = st.alVal[q][a];
        S += c * (v * v);
        ++k;
      }
    }
    // One allele in use leaves no degree of freedom: sigQ stays as it is.
    if (k < 2) continue;
    const double tt = S / numerics::genchi(ch.rng, k - 1);
    st.sigQ[q] = std::sqrt(lines ? tt * 0.25 : tt * 0.5);
  }
}

}  // namespace engine
