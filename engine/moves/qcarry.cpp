// The carried position step, one of the mixing aids: each QTL takes a local
// step (the tuned local radius, within the same window as the position move)
// keeping every genotype as it is. The target gives the genotypes of progeny
// i at QTL q the weight P(g | flanks of q) (the normalised flank weights at
// q's place) times the likelihood of i's trait; the trait likelihood does not
// change, so the ratio is the ratio of the genotype weights of all QTL rows
// (a step may change the flanks of other QTL of the chromosome) times the
// ratio of the window widths, which corrects for the windows cut by
// neighbours and chromosome ends:
//   prod P(g | flanks at x') / prod P(g | flanks at x) x (hi - lo) / (hi' - lo').
// Without a resampling of the genotypes at every step, a QTL can follow the
// data's recombinations instead of waiting for a lucky joint redraw.
#include <algorithm>
#include <cmath>

#include "engine/moves/flankcodes.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "engine/moves/qstep.h"
#include "numerics/random.h"

namespace engine {

namespace {

// The log genotype weights of one row for each pair of flank code indices,
// filled on first use.
struct LogWeightTable {
  double cell[4][4][3];
  bool ready[4][4] = {};
};

// s plus the log genotype weights of the row gq of n progeny, added in
// progeny order.
template <class L, class R>
double addRowLogWeight(double s, CrossType crossType, const FlankGeometry& geo, L codesL, R codesR,
                       const int* gq, int n) {
  LogWeightTable t;
  for (int i = 0; i < n; ++i) {
    const char cL = codesL[i], cR = codesR[i];
    const int a = flankCodeIndex(cL), b = flankCodeIndex(cR);
    if (!t.ready[a][b]) {
      double W[3];
      genoWeights(crossType, geo, cL, cR, W);
      for (int g = 0; g < 3; ++g) t.cell[a][b][g] = std::log(W[g]);
      t.ready[a][b] = true;
    }
    s += t.cell[a][b][gq[i]];
  }
  return s;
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
      const int c = st.qtlChr[q];
      const int qFirst = firstQtlOf(c, st.nQtlPerChr.data());
      FlankRef left, right;
      qtlFlankRefs(fam, c, q, st.qDist.data(), qFirst, qFirst + st.nQtlPerChr[c] - 1, left,
                   right);
      const FlankGeometry geo = refGeometry(left, right, st.qDist[q]);
      withFlankCodes(fam, left, right, [&](auto codesL, auto codesR) {
        s = addRowLogWeight(s, crossType, geo, codesL, codesR, fam.qtlGeno[q], fam.nInd);
      });
    }
  }
  return s;
}

}  // namespace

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
