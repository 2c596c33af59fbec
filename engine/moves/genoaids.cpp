// The Gibbs draw of the QTL genotypes, one of the mixing aids.
//
// The target of the sampler gives the genotypes of progeny i at QTL q the
// weight P(g | flanks of q) (the normalised flank weights at q's place) times
// the likelihood of i's trait. updQGeno draws every progeny's genotype at
// every QTL from its full conditional, P(g | flanks) x N(y; mean with g,
// residual variance), normalised over the codes of the cross. A draw from the
// full conditional is always accepted (its Metropolis-Hastings ratio is
// exactly 1). updQGenoCrowded draws only the rows of QTL that share their
// marker interval with another QTL.
#include <cmath>

#include "engine/moves/flankcodes.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/moves.h"
#include "engine/moves/traitweights.h"
#include "numerics/random.h"

namespace engine {

namespace {

void flanksOf(const FamilyData& fam, const SamplerState& st, int q, FlankRef& left, FlankRef& right,
              FlankGeometry& geo) {
  qtlFlankRefs(fam, st, q, left, right);
  geo = refGeometry(left, right, st.qDist[q]);
}

// What the Gibbs draw of one QTL row in one family needs besides the codes.
struct GibbsRow {
  CrossType crossType = CrossType::F2;  // cross type of the analysis
  FlankGeometry geo;                    // the QTL's flank geometry in the family
  double W[4][4][3];                    // normalised flank weights per code index pair
  bool ready[4][4] = {};                // whether W[a][b] is filled
  signed char only[4][4];               // the one code W[a][b] gives weight, or -1 (when filled)
  TraitTerms tt;                        // the QTL's effects and the trait weights' terms
};

// The one code the weights W give a positive weight, the others having 0;
// -1 for any other W.
signed char onlyCode(const double W[3]) {
  const int positive = (W[0] > 0.0) + (W[1] > 0.0) + (W[2] > 0.0);
  const int zero = (W[0] == 0.0) + (W[1] == 0.0) + (W[2] == 0.0);
  if (positive != 1 || zero != 2) return -1;
  return W[0] > 0.0 ? 0 : W[1] > 0.0 ? 1 : 2;
}

// Redraws gq[0..n-1] from their full conditionals, one uniform each in
// progeny order, keeping the residuals r up to date.
template <class L, class R>
void gibbsRow(GibbsRow& g, L codesL, R codesR, int* gq, double* r, int n, numerics::UnifRun& run) {
  const double* effect = g.tt.effect;
  // With |s| and k at most 200 every trait weight below is a normal
  // positive number (the smallest is about exp(-600)).
  const bool mildK = g.tt.k <= 200.0;
  for (int i = 0; i < n; ++i) {
    const char cL = codesL[i], cR = codesR[i];
    const int a = flankCodeIndex(cL), b = flankCodeIndex(cR);
    if (!g.ready[a][b]) {
      double* w = g.W[a][b];
      genoWeights(g.crossType, g.geo, cL, cR, w);
      g.ready[a][b] = true;
      g.only[a][b] = onlyCode(w);
    }
    const double e = r[i] + effect[gq[i]];
    const double sl = traitSlope(g.tt, e);
    const double u = run.next();
    if (g.only[a][b] >= 0 && mildK && sl >= -200.0 && sl <= 200.0) {
      // The flanks allow one code (both flanks the same F2 homozygote, say):
      // the draw gives it whatever the positive trait weights, with the same
      // uniform spent, so the weights and their exps are skipped.
      gq[i] = g.only[a][b];
      r[i] = e - effect[gq[i]];
      continue;
    }
    double t[3];
    relativeTraitWeights(g.tt, sl, t);
    const double* w = g.W[a][b];
    gq[i] = drawQtlGeno(g.crossType, w[0] * t[0], w[1] * t[1], w[2] * t[2], u);
    r[i] = e - effect[gq[i]];
  }
}

// Whether the QTL flanked by left and right shares its marker interval with
// another QTL (one of its flanks is a QTL row).
bool crowded(const FlankRef& left, const FlankRef& right) {
  return left.kind == FlankRef::kQtl || right.kind == FlankRef::kQtl;
}

// Redraws every QTL row from its full conditional, or with crowdedOnly only
// the rows of QTL that share their marker interval with another QTL in the
// family. Which rows are drawn depends on the positions alone, which the
// draw leaves as they are, so each choice keeps the target and so does the
// move.
void drawRows(Chain& ch, bool crowdedOnly) {
  SamplerState& st = ch.st;
  const CrossType crossType = ch.set.crossType;
  const Table<double>& pv = st.parVal;
  double* r = ch.scratch.resid.data();
  if (crowdedOnly) {
    bool pair = false;
    for (int n : st.nQtlPerChr) pair = pair || n >= 2;
    if (!pair) return;
  }
  bool drawn = false;
  {
    // Only this move draws until the run ends.
    numerics::UnifRun run(ch.rng);
    for (FamilyData& fam : ch.fams) {
      const double v = residualVariance(st, fam);
      bool residReady = false;
      for (int q = 0; q < st.nQTL; ++q) {
        FlankRef left, right;
        GibbsRow g;
        g.crossType = crossType;
        flanksOf(fam, st, q, left, right, g.geo);
        if (crowdedOnly && !crowded(left, right)) continue;
        if (!residReady) {
          // Each progeny's residual with every QTL in, kept up to date as its
          // genotypes are redrawn, so a QTL's draw reads it in constant time.
          for (int i = 0; i < fam.nInd; ++i)
            r[i] = subtractQtlEffects(fam.y[i] - fam.famMean, fam, i, st.nQTL, pv);
          residReady = true;
          drawn = true;
        }
        double effect[3];
        for (int c = 0; c < 3; ++c) effect[c] = qtlEffect(c, pv[q], fam.parent1, fam.parent2);
        g.tt = traitTerms(effect, v);
        withFlankCodes(fam, left, right, [&](auto codesL, auto codesR) {
          gibbsRow(g, codesL, codesR, fam.qtlGeno[q], r, fam.nInd, run);
        });
      }
    }
  }
  if (crowdedOnly && !drawn) return;
  const int nFam = static_cast<int>(ch.fams.size());
  familyLogLiks(st, ch.fams, nullptr, nFam, st.parVal, ch.scratch.newLogL.data());
  for (int f = 0; f < nFam; ++f) ch.fams[f].logL = ch.scratch.newLogL[f];
}

}  // namespace

void updQGeno(Chain& ch) {
  drawRows(ch, false);
}

void updQGenoCrowded(Chain& ch) {
  drawRows(ch, true);
}

}  // namespace engine
