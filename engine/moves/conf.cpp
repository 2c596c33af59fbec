// The allele configuration move: one founder leaves an allele it shares with
// others and joins another allele in use, so the number of alleles stays.
// Metropolis-Hastings with the proposal ratio of the asymmetric choices
// (shared source allele, founder, destination) and no prior term, judged on
// the families of the moved founder.
#include <algorithm>
#include <cmath>

#include "engine/moves/affected.h"
#include "engine/moves/alleletable.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

void chngConf(Chain& ch) {
  SamplerState& st = ch.st;
  MoveScratch& s = ch.scratch;
  const int nPar = ch.ped.nPar;
  refreshParVal(nPar, st.nQTL, st.alleles, st.alVal, s.parVal);
  int attempts = 0;
  double sum = 0.0;
  for (int q = 0; q < st.nQTL; ++q) {
    AlleleTable& t = st.alleles[q];
    const int nAl = static_cast<int>(st.nAl[q]);
    // With every founder on its own allele nothing can move; with a single
    // allele there is nowhere to go. The first draw is made either way.
    if (!(numerics::unifDraw(ch.rng) < ch.set.cnfProb) || nAl == nPar || nAl < 2) continue;
    const double ns = st.nShared[q];
    const int A = nthSharedLabel(t, nPar, static_cast<int>(numerics::unifDraw(ch.rng) * ns));
    if (A < 0) continue;  // no shared allele: the tables disagree with nShared
    const int nA = t.nParOfAl[A];
    const int m = static_cast<int>(numerics::unifDraw(ch.rng) * nA);
    const int p = t.parOfAl[m][A];
    int B;
    do {
      B = t.alInUse[static_cast<int>(numerics::unifDraw(ch.rng) * nAl)];
    } while (B == A);
    const int nB = t.nParOfAl[B];
    const int delta = (nA == 2 ? -1 : 0) + (nB == 1 ? 1 : 0);
    const double ratio = (ns / (ns + delta)) * (static_cast<double>(nA) / (nB + 1));

    for (int j = 0; j <= nPar; ++j) {
      s.colA[j] = t.parOfAl[j][A];
      s.colB[j] = t.parOfAl[j][B];
    }
    t.parOfAl[nB][B] = p;
    removeFromList(t, A, nA, m);
    t.nParOfAl[A] = nA - 1;
    t.nParOfAl[B] = nB + 1;
    s.parVal[q][p] = st.alVal[q][B];

    int nList = 0;
    addFamiliesOf(ch.ped, p, s, nList);
    double sNew, sOld;
    evalListed(ch, nList, s.parVal, sNew, sOld);
    const double a = ratio * std::exp(clampLogRatio(sNew - sOld));
    ++attempts;
    if (st.burnDone) sum += std::min(1.0, a);
    if (a <= numerics::unifDraw(ch.rng)) {
      for (int j = 0; j <= nPar; ++j) {
        t.parOfAl[j][A] = s.colA[j];
        t.parOfAl[j][B] = s.colB[j];
      }
      t.nParOfAl[A] = nA;
      t.nParOfAl[B] = nB;
      s.parVal[q][p] = st.alVal[q][A];
    } else {
      acceptListed(ch, nList);
      st.nShared[q] = ns + delta;
    }
  }
  if (attempts > 0 && st.burnDone) st.acc[kAccConf] += sum / attempts;
}

}  // namespace engine
