// The values of the alleles in use, each with prior Normal(0, sigQ^2).
//  - updAlVal: an unbounded random walk on one allele value at a time,
//    judged on the families of the founders carrying the allele.
//  - gibbsAlVal: each value drawn from its full conditional, given the
//    progeny homozygous for a founder carrying it.
// Both work on a founder-value table kept in step with the values as they
// change, so a proposal sees every value drawn before it in the same pass.
// The state's parVal is refreshed by the driver after the move.
#include <algorithm>
#include <cmath>

#include "engine/moves/affected.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

namespace {

// Writes value into the founder-value cells of every founder of label a.
void setFounders(const AlleleTable& t, int a, double value, double* pv) {
  for (int k = 0; k < t.nParOfAl[a]; ++k) pv[t.parOfAl[k][a]] = value;
}

}  // namespace

void updAlVal(Chain& ch) {
  SamplerState& st = ch.st;
  MoveScratch& s = ch.scratch;
  const int nPar = ch.ped.nPar;
  const double r = aidRadius(ch.aids, kRadAlVal, ch.set.radAlVal);
  refreshParVal(nPar, st.nQTL, st.alleles, st.alVal, s.parVal);
  int attempts = 0;
  double sum = 0.0;
  for (int q = 0; q < st.nQTL; ++q) {
    const AlleleTable& t = st.alleles[q];
    const double v = st.sigQ[q] * st.sigQ[q];
    for (int a = 0; a < nPar; ++a) {
      if (t.nParOfAl[a] <= 0) continue;
      const double old = st.alVal[q][a];
      const double val = (2.0 * numerics::unifDraw(ch.rng) - 1.0) * r + old;
      st.alVal[q][a] = val;
      const double rho = numerics::normPdf(val, v) / numerics::normPdf(old, v);
      setFounders(t, a, val, s.parVal[q]);

      int nList = 0;
      for (int k = 0; k < t.nParOfAl[a]; ++k) addFamiliesOf(ch.ped, t.parOfAl[k][a], s, nList);
      double sNew, sOld;
      evalListed(ch, nList, s.parVal, sNew, sOld);

      const double alpha = std::min(1.0, std::exp(clampLogRatio(sNew - sOld)) * rho);
      ++attempts;
      sum += alpha;
      noteAcceptance(ch.aids, st, kRadAlVal, alpha);
      if (alpha <= numerics::unifDraw(ch.rng)) {
        st.alVal[q][a] = old;
        setFounders(t, a, old, s.parVal[q]);
      } else {
        acceptListed(ch, nList);
      }
    }
  }
  if (st.burnDone && attempts > 0) st.acc[kAccAlVal] += sum / attempts;
}

void gibbsAlVal(Chain& ch) {
  SamplerState& st = ch.st;
  MoveScratch& s = ch.scratch;
  const int nPar = ch.ped.nPar;
  const int nQTL = st.nQTL;
  const bool lines = linesCross(ch.set.crossType);
  const double c = varianceFactor(ch.set.crossType);
  const double s2 = st.allSig;
  const bool shared = st.sharedVar;
  const Table<double>& T = s.parVal;
  refreshParVal(nPar, nQTL, st.alleles, st.alVal, s.parVal);
  for (int q = 0; q < nQTL; ++q) {
    const AlleleTable& t = st.alleles[q];
    const double v = st.sigQ[q] * st.sigQ[q];
    for (int a = 0; a < nPar; ++a) {
      if (t.nParOfAl[a] <= 0) continue;
      // With one shared variance: n and S = sum of e/2 over the progeny.
      // With a variance per family: the precision-weighted sums instead.
      int n = 0;
      double S = 0.0;
      double sumInv = 0.0;
      double sumE = 0.0;
      for (int k = 0; k < t.nParOfAl[a]; ++k) {
        const int p = t.parOfAl[k][a];
        for (int j = 0; j < ch.ped.nFamOfPar[p]; ++j) {
          const FamilyData& fam = ch.fams[ch.ped.famOfPar[p][j]];
          const int p1 = fam.parent1;
          const int p2 = fam.parent2;
          const int* gq = fam.qtlGeno[q];
          for (int i = 0; i < fam.nInd; ++i) {
            if (!((gq[i] == 0 && p1 == p) || (gq[i] == 2 && p2 == p))) continue;
            const double e = subtractQtlEffects(fam.y[i] - fam.famMean, fam, i, nQTL, T, q);
            if (shared) {
              S = S + 0.5 * e;
              ++n;
            } else {
              sumInv = sumInv + 1.0 / fam.famVar;
              sumE = sumE + 0.5 * e / fam.famVar;
            }
          }
        }
      }
      double m, sd;
      if (shared) {
        if (lines) {
          sd = std::sqrt(v * s2 / (s2 + 4.0 * n * v));
          m = S * v / (0.25 * s2 + n * v);
        } else {
          sd = std::sqrt(v * s2 / (s2 + 2.0 * n * v));
          m = S * v / (0.5 * s2 + n * v);
        }
      } else {
        const double P = 1.0 / v + c * sumInv;
        m = c * sumE / P;
        sd = std::sqrt(1.0 / P);
      }
      const double val = m + numerics::normDraw(ch.rng) * sd;
      st.alVal[q][a] = val;
      setFounders(t, a, val, s.parVal[q]);
    }
  }
}

}  // namespace engine
