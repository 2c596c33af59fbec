// The position step with the QTL's genotypes summed out, one of the mixing
// aids. The target gives progeny i's genotype g at QTL q the weight
// P(g | flanks of q) (the normalised flank weights at q's place) times the
// likelihood of i's trait. Summed over g, progeny i contributes
//   m_i(x) = sum_g P(g | flanks at x) N(y_i; mean with g, residual variance)
// to the target of q's place x with its genotypes summed out, so a step from
// x to x' has the ratio
//   prod_i m_i(x') / m_i(x) x (hi - lo) / (hi' - lo'),
// the window widths correcting for the windows cut by neighbours and
// chromosome ends as in the other position steps. An accepted step then draws
// every progeny's genotype at the new place from its full conditional: the
// pair (new place, genotypes so drawn) is then a proposal whose ratio is the
// one above, since the genotypes' proposal density cancels their conditional
// target. Unlike the step that keeps the genotypes, whose QTL is held by the
// recombinations its genotypes carry, this step moves a QTL along the
// posterior of its place given everything else.
//
// Only the QTL's own row is summed out, so the step is taken only where no
// other QTL row depends on it or it on one: where, in every family, both
// flanks of the QTL are markers (or chromosome ends) at both places, and both
// places lie on the same chromosome. The rule is the same for the step and
// its reverse, so refusing the others keeps the balance. Each QTL takes the
// step with probability kAidSummedOutStepShare (mixing.h), with a radius of
// half or twice the mean marker spacing, each picked by a uniform that looks
// at nothing in the state.
#include "engine/moves/qmarg.h"

#include <algorithm>
#include <cmath>

#include "engine/moves/flankcodes.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "engine/moves/traitweights.h"
#include "numerics/random.h"

namespace engine {

namespace {

bool markerOrEnd(const FlankRef& r) {
  return r.kind != FlankRef::kQtl;
}

// Writes each progeny's flank code index pair, a * 4 + b, into idx.
void pairIndices(const FamilyData& fam, const FlankRef& left, const FlankRef& right, int* idx) {
  withFlankCodes(fam, left, right, [&](auto codesL, auto codesR) {
    for (int i = 0; i < fam.nInd; ++i)
      idx[i] = flankCodeIndex(codesL[i]) * 4 + flankCodeIndex(codesR[i]);
  });
}

// The normalised flank weights of every code index pair at one place.
struct PairWeights {
  double W[16][3];
  void fill(CrossType crossType, const FlankGeometry& geo) {
    for (int p = 0; p < 16; ++p)
      genoWeights(crossType, geo, flankCodeOf(p / 4), flankCodeOf(p % 4), W[p]);
  }
};

// log sum_g w[g] exp(L[g]) over the codes w allows, with L[g] = g s - g (g - 1) k / 2:
// used where the relative weights underflow.
double logWeightSum(const double* w, double s, double k) {
  const double L[3] = {0.0, s, 2.0 * s - k};
  double m = -HUGE_VAL;
  for (int g = 0; g < 3; ++g)
    if (w[g] > 0.0) m = std::max(m, L[g]);
  if (m == -HUGE_VAL) return -HUGE_VAL;
  double sum = 0.0;
  for (int g = 0; g < 3; ++g)
    if (w[g] > 0.0) sum += w[g] * std::exp(L[g] - m);
  return m + std::log(sum);
}

}  // namespace

void fillQtlResid(Chain& ch) {
  const SamplerState& st = ch.st;
  double* r = ch.scratch.qtlResid.data();
  for (const FamilyData& fam : ch.fams)
    for (int i = 0; i < fam.nInd; ++i)
      *r++ = subtractQtlEffects(fam.y[i] - fam.famMean, fam, i, st.nQTL, st.parVal);
}

void drawAtNewPlace(Chain& ch, int q) {
  SamplerState& st = ch.st;
  const CrossType crossType = ch.set.crossType;
  double* resid = ch.scratch.qtlResid.data();
  std::size_t offset = 0;
  {
    // Only this draw takes uniforms until the run ends.
    numerics::UnifRun run(ch.rng);
    for (FamilyData& fam : ch.fams) {
      if (fam.nInd <= 0) continue;
      FlankRef fl, fr;
      qtlFlankRefs(fam, st, q, fl, fr);
      PairWeights w;
      w.fill(crossType, refGeometry(fl, fr, st.qDist[q]));
      int* idx = ch.scratch.flankPairs.data();
      pairIndices(fam, fl, fr, idx);
      double effect[3];
      for (int g = 0; g < 3; ++g) effect[g] = qtlEffect(g, st.parVal[q], fam.parent1, fam.parent2);
      const TraitTerms tt = traitTerms(effect, residualVariance(st, fam));
      double* r = resid + offset;
      offset += fam.nInd;
      int* gq = fam.qtlGeno[q];
      for (int i = 0; i < fam.nInd; ++i) {
        const double e = r[i] + effect[gq[i]];
        const double sl = traitSlope(tt, e);
        double t[3];
        relativeTraitWeights(tt, sl, t);
        const double* W = w.W[idx[i]];
        double p[3] = {W[0] * t[0], W[1] * t[1], W[2] * t[2]};
        if (!(p[0] + p[1] + p[2] > 1e-250)) {
          // Relative weights that underflow: the allowed code that fits best.
          const double L[3] = {0.0, sl, 2.0 * sl - tt.k};
          int best = -1;
          for (int g = 0; g < 3; ++g)
            if (W[g] > 0.0 && (best < 0 || L[g] > L[best])) best = g;
          for (int g = 0; g < 3; ++g) p[g] = g == best ? 1.0 : 0.0;
        }
        gq[i] = drawQtlGeno(crossType, p[0], p[1], p[2], run.next());
        r[i] = e - effect[gq[i]];
      }
    }
  }
  const int nFam = static_cast<int>(ch.fams.size());
  familyLogLiks(st, ch.fams, nullptr, nFam, st.parVal, ch.scratch.newLogL.data());
  for (int f = 0; f < nFam; ++f) ch.fams[f].logL = ch.scratch.newLogL[f];
}

double marginalStep(Chain& ch, int q, double x, bool& taken, QtlPlace& old) {
  SamplerState& st = ch.st;
  const CrossType crossType = ch.set.crossType;
  const Table<double>& pv = st.parVal;
  int* idx = ch.scratch.flankPairs.data();
  taken = false;
  const int c = st.qtlChr[q];
  if (chromosomeAt(ch.genome, c, x) != c) return 0.0;
  for (const FamilyData& fam : ch.fams) {
    FlankRef l, r;
    qtlFlankRefs(fam, st, q, l, r);
    if (!markerOrEnd(l) || !markerOrEnd(r)) return 0.0;
  }
  const double xOld = st.qDist[q];
  old = placeQtl(ch, q, x);
  for (const FamilyData& fam : ch.fams) {
    FlankRef l, r;
    qtlFlankRefs(fam, st, q, l, r);
    if (!markerOrEnd(l) || !markerOrEnd(r)) {
      restoreQtl(ch, q, old);
      return 0.0;
    }
  }
  taken = true;
  const double xNew = st.qDist[q];
  const double* resid = ch.scratch.qtlResid.data();
  std::size_t offset = 0;
  double sum = 0.0;
  for (const FamilyData& fam : ch.fams) {
    if (fam.nInd <= 0) continue;
    // The flanks at the new place, then those at the old one.
    FlankRef newL, newR, oldL, oldR;
    qtlFlankRefs(fam, st, q, newL, newR);
    PairWeights wNew, wOld;
    wNew.fill(crossType, refGeometry(newL, newR, xNew));
    st.qDist[q] = xOld;
    qtlFlankRefs(fam, st, q, oldL, oldR);
    st.qDist[q] = xNew;
    wOld.fill(crossType, refGeometry(oldL, oldR, xOld));
    pairIndices(fam, oldL, oldR, idx);
    int* idxNew = idx + fam.nInd;
    pairIndices(fam, newL, newR, idxNew);

    const double v = residualVariance(st, fam);
    double effect[3];
    for (int g = 0; g < 3; ++g) effect[g] = qtlEffect(g, pv[q], fam.parent1, fam.parent2);
    const TraitTerms tt = traitTerms(effect, v);
    const double* r = resid + offset;
    const int* gq = fam.qtlGeno[q];
    offset += fam.nInd;
    // The ratios' product, its log taken before it could leave the range of
    // a double.
    double prod = 1.0;
    for (int i = 0; i < fam.nInd; ++i) {
      const double sl = traitSlope(tt, r[i] + effect[gq[i]]);
      double t[3];
      relativeTraitWeights(tt, sl, t);
      const double* wO = wOld.W[idx[i]];
      const double* wN = wNew.W[idxNew[i]];
      const double sO = wO[0] * t[0] + wO[1] * t[1] + wO[2] * t[2];
      const double sN = wN[0] * t[0] + wN[1] * t[1] + wN[2] * t[2];
      if (sO > 1e-250 && sN > 1e-250) {
        prod *= sN / sO;
        if (prod > 1e200 || prod < 1e-200) {
          sum += std::log(prod);
          prod = 1.0;
        }
      } else {
        sum += logWeightSum(wN, sl, tt.k) - logWeightSum(wO, sl, tt.k);
      }
    }
    sum += std::log(prod);
  }
  return sum;
}

void updQPosMarginal(Chain& ch) {
  SamplerState& st = ch.st;
  const GenomeMap& g = ch.genome;
  const double spacing = g.nMarkTot > 0 ? g.genomeLen / g.nMarkTot : 10.0;
  bool residReady = false;  // the residuals are filled when a step first needs them
  for (int q = 0; q < st.nQTL; ++q) {
    if (numerics::unifDraw(ch.rng) >= kAidSummedOutStepShare) continue;
    const double r = (numerics::unifDraw(ch.rng) < 0.5 ? 0.5 : 2.0) * spacing;
    const QtlWindow w = qtlWindow(st, g, q, st.qGenPos[q], r);
    if (!(w.hi - w.lo > 0.0)) continue;
    const double xNew = w.lo + numerics::unifDraw(ch.rng) * (w.hi - w.lo);
    if (!residReady) fillQtlResid(ch);
    residReady = true;
    bool taken;
    QtlPlace old;
    const double d = marginalStep(ch, q, xNew, taken, old);
    if (!taken) continue;
    const QtlWindow back = qtlWindow(st, g, q, xNew, r);
    const double a =
        std::min(1.0, std::exp(clampLogRatio(d)) * (w.hi - w.lo) / (back.hi - back.lo));
    if (numerics::unifDraw(ch.rng) >= a) {
      restoreQtl(ch, q, old);
      continue;
    }
    drawAtNewPlace(ch, q);
  }
}

}  // namespace engine
