// Two of the mixing aids, both about the QTL genotypes of the progeny.
//
// The target of the sampler gives the genotypes of progeny i at QTL q the
// weight P(g | flanks of q) (the normalised flank weights at q's place) times
// the likelihood of i's trait; the position move of the settings proposes a
// new place together with genotypes drawn from those weights, which is why
// its ratio holds only the likelihood and the windows.
//
// - updQGeno: a Gibbs draw of every progeny's genotype at every QTL from its
//   full conditional, P(g | flanks) x N(y; mean with g, residual variance),
//   normalised over the codes of the cross. A draw from the full conditional
//   is always accepted (its Metropolis-Hastings ratio is exactly 1).
// - updQPosCarry: each QTL takes a local step (the tuned local radius, within
//   the same window as the position move) keeping every genotype as it is.
//   The trait likelihood does not change, so the ratio is the ratio of the
//   genotype weights of all QTL rows (a step may change the flanks of other
//   QTL of the chromosome) times the ratio of the window widths, which
//   corrects for the windows cut by neighbours and chromosome ends:
//   prod P(g | flanks at x') / prod P(g | flanks at x) x (hi - lo) / (hi' - lo').
//   Without a resampling of the genotypes at every step, a QTL can follow the
//   data's recombinations instead of waiting for a lucky joint redraw.
#include <algorithm>
#include <cmath>

#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "engine/moves/qstep.h"
#include "numerics/random.h"

namespace engine {

namespace {

// The normalised flank weights of progeny i at QTL q.
void genoWeights(CrossType crossType, const FamilyData& fam, const FlankRef& left,
                 const FlankRef& right, const FlankGeometry& geo, int i, double W[3]) {
  const Flank l = resolveFlank(fam, left, i);
  const Flank r = resolveFlank(fam, right, i);
  flankWeights(crossType, geo, l.code, r.code, W);
  double s = W[0] + W[1] + W[2];
  if (!(s > 0.0)) {
    W[0] = W[1] = W[2] = 1.0;  // as the draw does for a non-positive sum
    s = 3.0;
  }
  W[0] /= s, W[1] /= s, W[2] /= s;
}

void flanksOf(const FamilyData& fam, const SamplerState& st, int q, FlankRef& left, FlankRef& right,
              FlankGeometry& geo) {
  const int c = st.qtlChr[q];
  const int qFirst = firstQtlOf(c, st.nQtlPerChr.data());
  qtlFlankRefs(fam, c, q, st.qDist.data(), qFirst, qFirst + st.nQtlPerChr[c] - 1, left, right);
  geo = flankGeometry(Flank{left.kind != FlankRef::kNone, '8', left.pos},
                      Flank{right.kind != FlankRef::kNone, '8', right.pos}, st.qDist[q]);
}

// The log genotype weights of one row for each pair of flank codes, filled
// on first use ('0' 0, '1' 1, '2' 2, anything else 3; an absent flank's
// code is ignored by the weights).
struct LogWeightTable {
  double cell[4][4][3];
  bool ready[4][4] = {};
};

int codeIndex(char c) {
  return c == '0' ? 0 : c == '1' ? 1 : c == '2' ? 2 : 3;
}

// Log of the genotype weights of every progeny at QTL slots first .. last
// (clipped to the model). Rows the moved QTL cannot be a flank of are left
// out by the caller: they cancel in the ratio.
double genotypeLogWeight(CrossType crossType, const std::vector<FamilyData>& fams,
                         const SamplerState& st, int first, int last) {
  double s = 0.0;
  first = std::max(first, 0);
  last = std::min(last, st.nQTL - 1);
  for (const FamilyData& fam : fams) {
    for (int q = first; q <= last; ++q) {
      FlankRef left, right;
      FlankGeometry geo;
      flanksOf(fam, st, q, left, right, geo);
      LogWeightTable t;
      const int* gq = fam.qtlGeno[q];
      for (int i = 0; i < fam.nInd; ++i) {
        const char cL = resolveFlank(fam, left, i).code;
        const char cR = resolveFlank(fam, right, i).code;
        const int a = codeIndex(cL), b = codeIndex(cR);
        if (!t.ready[a][b]) {
          double W[3];
          genoWeights(crossType, fam, left, right, geo, i, W);
          for (int g = 0; g < 3; ++g) t.cell[a][b][g] = std::log(W[g]);
          t.ready[a][b] = true;
        }
        s += t.cell[a][b][gq[i]];
      }
    }
  }
  return s;
}

}  // namespace

void updQGeno(Chain& ch) {
  SamplerState& st = ch.st;
  const CrossType crossType = ch.set.crossType;
  const Table<double>& pv = st.parVal;
  double* r = ch.scratch.resid.data();
  for (FamilyData& fam : ch.fams) {
    const double v = residualVariance(st, fam);
    const double half = 0.5 / v;
    // Each progeny's residual with every QTL in, kept up to date as its
    // genotypes are redrawn, so a QTL's draw reads it in constant time.
    for (int i = 0; i < fam.nInd; ++i)
      r[i] = subtractQtlEffects(fam.y[i] - fam.famMean, fam, i, st.nQTL, pv);
    for (int q = 0; q < st.nQTL; ++q) {
      FlankRef left, right;
      FlankGeometry geo;
      flanksOf(fam, st, q, left, right, geo);
      double W[4][4][3];
      bool ready[4][4] = {};
      double effect[3];
      for (int g = 0; g < 3; ++g) effect[g] = qtlEffect(g, pv[q], fam.parent1, fam.parent2);
      // The effect is effect[0] + g d, so with u the residual less effect[0]
      // the log trait weight of code g is, up to a constant, g s - g (g - 1) k / 2
      // with s = (2 u d - d^2) / (2 v) and k = d^2 / v >= 0: the weights of two
      // codes give the third's through K = exp(-k), so most progeny need one exp.
      const double d = effect[1] - effect[0];
      const double k = d * d / v;
      const double K = std::exp(-k);
      int* gq = fam.qtlGeno[q];
      for (int i = 0; i < fam.nInd; ++i) {
        const int a = codeIndex(resolveFlank(fam, left, i).code);
        const int b = codeIndex(resolveFlank(fam, right, i).code);
        if (!ready[a][b]) {
          genoWeights(crossType, fam, left, right, geo, i, W[a][b]);
          ready[a][b] = true;
        }
        const double e = r[i] + effect[gq[i]];
        const double sl = (2.0 * (e - effect[0]) - d) * d * half;
        // Each weight relative to that of the best-fitting code, so none exceeds 1.
        double t0, t1, t2;
        if (sl <= 0.0) {  // code 0 fits best
          t0 = 1.0;
          t1 = std::exp(sl);
          t2 = t1 * t1 * K;
        } else if (sl >= k) {  // code 2 fits best
          t2 = 1.0;
          t1 = std::exp(k - sl);
          t0 = t1 * t1 * K;
        } else {  // code 1 fits best
          t1 = 1.0;
          t0 = std::exp(-sl);
          t2 = std::exp(sl - k);
        }
        const double* w = W[a][b];
        gq[i] = drawQtlGeno(crossType, w[0] * t0, w[1] * t1, w[2] * t2, numerics::unifDraw(ch.rng));
        r[i] = e - effect[gq[i]];
      }
    }
  }
  for (FamilyData& f : ch.fams) f.logL = familyLogLik(st, f, st.parVal);
}

void updQPosCarry(Chain& ch) {
  SamplerState& st = ch.st;
  const GenomeMap& g = ch.genome;
  const CrossType crossType = ch.set.crossType;
  const double r = ch.aids->rad[kRadQPosLocal];
  for (int i = 0; i < st.nQTL; ++i) {
    const QtlWindow w = qtlWindow(st, g, i, st.qGenPos[i], r);
    if (!(w.hi - w.lo > 0.0)) continue;
    // Only the QTL itself and its neighbours on its chromosome can have it
    // as a flank; the rows of other chromosomes cancel in the ratio.
    const int c = st.qtlChr[i];
    const int first = i > 0 && st.qtlChr[i - 1] == c ? i - 1 : i;
    const int last = i + 1 < st.nQTL && st.qtlChr[i + 1] == c ? i + 1 : i;
    const double wOld = genotypeLogWeight(crossType, ch.fams, st, first, last);
    const double xNew = w.lo + numerics::unifDraw(ch.rng) * (w.hi - w.lo);
    const QtlPlace old = placeQtl(ch, i, xNew);
    const QtlWindow back = qtlWindow(st, g, i, xNew, r);
    const double wNew = genotypeLogWeight(crossType, ch.fams, st, first, last);

    const double a =
        std::min(1.0, std::exp(clampLogRatio(wNew - wOld)) * (w.hi - w.lo) / (back.hi - back.lo));
    noteAcceptance(ch.aids, st, kRadQPosLocal, a);
    if (numerics::unifDraw(ch.rng) >= a) restoreQtl(ch, i, old);
  }
}

}  // namespace engine
