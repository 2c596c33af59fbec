// The QTL position move: each QTL in turn takes a uniform step on the
// concatenated genome, within a window that never passes its neighbouring
// QTL (so the QTL keep their order) but may cross into another chromosome.
// The genotypes of every progeny at the QTL are redrawn from the new flanks
// as part of the proposal; position and genotypes are accepted or rejected
// together. The ratio is the likelihood ratio times the ratio of the window
// widths; the genotype draws do not enter it.
//
// With the mixing aids, each QTL first picks its radius: with probability 1/2
// the local radius (tuned during burn-in), otherwise the settings' radius.
// The pick does not look at the state and each radius gives a move that keeps
// the balance on its own (the ratio above, with that radius's windows), so the
// mixture of the two keeps it too.
#include <algorithm>
#include <cmath>

#include "engine/moves/genodraw.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

namespace {

// The chromosome whose span holds genome position x, searched from c
// leftwards or rightwards.
int chromosomeAt(const GenomeMap& g, int c, double x) {
  if (x < g.chrStart[c]) {
    while (c > 0 && x < g.chrStart[c]) --c;
  } else {
    while (c + 1 < g.nChr && x > g.chrStart[c] + g.chrLen[c]) ++c;
  }
  return c;
}

}  // namespace

void updQPos(Chain& ch) {
  SamplerState& st = ch.st;
  MoveScratch& s = ch.scratch;
  const GenomeMap& g = ch.genome;
  const CrossType crossType = ch.set.crossType;
  const double rWide = ch.set.radQPos;
  const int nFam = static_cast<int>(ch.fams.size());
  for (int i = 0; i < st.nQTL; ++i) {
    const bool local = ch.aids != nullptr && numerics::unifDraw(ch.rng) < 0.5;
    const double r = local ? ch.aids->rad[kRadQPosLocal] : rWide;
    const double lower = i == 0 ? 0.0 : st.qGenPos[i - 1];
    const double upper = i == st.nQTL - 1 ? g.genomeLen : st.qGenPos[i + 1];
    const double x = st.qGenPos[i];
    const double lo = std::max(lower, x - r);
    const double hi = std::min(x + r, upper);
    // A QTL sharing its place with a neighbour has no room to move.
    if (!(hi - lo > 0.0)) continue;

    double sOld = 0.0;
    for (int f = 0; f < nFam; ++f) sOld += ch.fams[f].logL;

    const int c = st.qtlChr[i];
    const double oldDist = st.qDist[i];
    const double oldGenPos = st.qGenPos[i];
    std::copy(st.nQtlPerChr.begin(), st.nQtlPerChr.end(), s.nQtlPerChr.begin());

    const double xNew = lo + numerics::unifDraw(ch.rng) * (hi - lo);
    st.qGenPos[i] = xNew;
    const int cNew = chromosomeAt(g, c, xNew);
    if (cNew != c) {
      --st.nQtlPerChr[c];
      ++st.nQtlPerChr[cNew];
      st.qtlChr[i] = cNew;
    }
    st.qDist[i] = std::clamp(xNew - g.chrStart[cNew], 0.0, g.chrLen[cNew]);

    const double loR = std::max(lower, xNew - r);
    const double hiR = std::min(xNew + r, upper);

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
    const double ratio = std::exp(d) * (hi - lo) / (hiR - loR);
    const double a = std::min(1.0, ratio);
    if (st.burnDone) st.acc[kAccQtlPos] += a / st.nQTL;
    if (local) noteAcceptance(ch.aids, st, kRadQPosLocal, a);
    if (numerics::unifDraw(ch.rng) >= a) {
      st.qDist[i] = oldDist;
      st.qGenPos[i] = oldGenPos;
      st.qtlChr[i] = c;
      std::copy(s.nQtlPerChr.begin(), s.nQtlPerChr.end(), st.nQtlPerChr.begin());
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
