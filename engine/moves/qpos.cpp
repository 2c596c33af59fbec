// The QTL position move: each QTL in turn takes a uniform step on the
// concatenated genome, within a window that never passes its neighbouring
// QTL (so the QTL keep their order) but may cross into another chromosome.
// The genotypes of every progeny at the QTL are redrawn from the new flanks
// as part of the proposal; position and genotypes are accepted or rejected
// together. The ratio is the likelihood ratio times the ratio of the window
// widths; the genotype draws do not enter it.
//
// With the mixing aids each QTL takes this step only with probability
// kAidWideStepShare (mixing.h), picked by a uniform that looks at nothing in
// the state: the step keeps the balance on its own, and so does leaving the
// QTL where it is. Its local moves come from the aids' own position steps.
#include <algorithm>
#include <cmath>

#include "engine/moves/genodraw.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "engine/moves/qstep.h"
#include "numerics/random.h"

namespace engine {

void updQPos(Chain& ch) {
  SamplerState& st = ch.st;
  MoveScratch& s = ch.scratch;
  const GenomeMap& g = ch.genome;
  const CrossType crossType = ch.set.crossType;
  const double rWide = ch.set.radQPos;
  const int nFam = static_cast<int>(ch.fams.size());
  for (int i = 0; i < st.nQTL; ++i) {
    // With the aids the wide step is taken in a share of the sweeps only.
    if (ch.aids != nullptr && numerics::unifDraw(ch.rng) >= kAidWideStepShare) continue;
    const double r = rWide;
    const QtlWindow w = qtlWindow(st, g, i, st.qGenPos[i], r);
    // A QTL sharing its place with a neighbour has no room to move.
    if (!(w.hi - w.lo > 0.0)) continue;

    double sOld = 0.0;
    for (int f = 0; f < nFam; ++f) sOld += ch.fams[f].logL;

    const double xNew = w.lo + numerics::unifDraw(ch.rng) * (w.hi - w.lo);
    const QtlPlace old = placeQtl(ch, i, xNew);
    const QtlWindow back = qtlWindow(st, g, i, xNew, r);

    // Every row is drawn before any family is evaluated: the draws do not
    // read the likelihoods, so the order of the uniforms is unchanged.
    std::size_t k = 0;
    for (int f = 0; f < nFam; ++f) {
      FamilyData& fam = ch.fams[f];
      const int* gq = fam.qtlGeno[i];
      for (int j = 0; j < fam.nInd; ++j) s.savedGeno[k++] = gq[j];
      drawQtlRow(crossType, fam, i, st, ch.rng);
    }
    familyLogLiks(st, ch.fams, nullptr, nFam, st.parVal, s.newLogL.data());
    double sNew = 0.0;
    for (int f = 0; f < nFam; ++f) sNew += s.newLogL[f];

    const double d = clampLogRatio(sNew - sOld);
    const double ratio = std::exp(d) * (w.hi - w.lo) / (back.hi - back.lo);
    const double a = std::min(1.0, ratio);
    if (st.burnDone) st.acc[kAccQtlPos] += a / st.nQTL;
    if (numerics::unifDraw(ch.rng) >= a) {
      restoreQtl(ch, i, old);
      k = 0;
      for (int f = 0; f < nFam; ++f) {
        int* gq = ch.fams[f].qtlGeno[i];
        for (int j = 0; j < ch.fams[f].nInd; ++j) gq[j] = s.savedGeno[k++];
      }
    } else {
      for (int f = 0; f < nFam; ++f) ch.fams[f].logL = s.newLogL[f];
    }
  }
}

}  // namespace engine
