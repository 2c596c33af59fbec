// One QTL's step along the concatenated genome.
#include "engine/moves/qstep.h"

#include <algorithm>

namespace engine {

// Walks from c leftwards while x lies before chromosome c's start, or rightwards while x lies past
// its end, stopping at the first or last chromosome; a position exactly at a chromosome's end
// stays on it. For example, with chromosomes starting at 0 (100 cM) and 100 (60 cM), x = 117 from
// c = 0 gives 1.
int chromosomeAt(const GenomeMap& g, int c, double x) {
  if (x < g.chrStart[c]) {
    while (c > 0 && x < g.chrStart[c]) --c;
  } else {
    while (c + 1 < g.nChr && x > g.chrStart[c] + g.chrLen[c]) ++c;
  }
  return c;
}

QtlWindow qtlWindow(const SamplerState& st, const GenomeMap& g, int i, double x, double r) {
  const double lower = i == 0 ? 0.0 : st.qGenPos[i - 1];
  const double upper = i == st.nQTL - 1 ? g.genomeLen : st.qGenPos[i + 1];
  // For a lone QTL at 10 on a 100 cM genome with r = 30, this gives [max(0, -20), min(40, 100)] =
  // [0, 40].
  return QtlWindow{std::max(lower, x - r), std::min(x + r, upper)};
}

QtlPlace placeQtl(Chain& ch, int i, double x) {
  SamplerState& st = ch.st;
  const GenomeMap& g = ch.genome;
  const QtlPlace old{st.qtlChr[i], st.qDist[i], st.qGenPos[i]};
  // The counts are saved before any change, since restoreQtl copies them back wholesale.
  std::copy(st.nQtlPerChr.begin(), st.nQtlPerChr.end(), ch.scratch.nQtlPerChr.begin());
  st.qGenPos[i] = x;
  const int c = chromosomeAt(g, old.chr, x);
  if (c != old.chr) {
    --st.nQtlPerChr[old.chr];
    ++st.nQtlPerChr[c];
    st.qtlChr[i] = c;
  }
  // The clamp keeps dist within [0, chrLen] even where x lies outside chromosome c's span.
  st.qDist[i] = std::clamp(x - g.chrStart[c], 0.0, g.chrLen[c]);
  return old;
}

void restoreQtl(Chain& ch, int i, const QtlPlace& old) {
  SamplerState& st = ch.st;
  st.qDist[i] = old.dist;
  st.qGenPos[i] = old.genPos;
  st.qtlChr[i] = old.chr;
  // This restores the counts saved by the latest placeQtl call, so no other placeQtl may run in
  // between.
  std::copy(ch.scratch.nQtlPerChr.begin(), ch.scratch.nQtlPerChr.end(), st.nQtlPerChr.begin());
}

}  // namespace engine
