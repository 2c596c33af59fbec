// The reversible-jump move on the number of alleles of each QTL.
//  - Birth: a shared allele splits in two; a random part of its founders
//    takes the last free label with a value drawn from Normal(0, (sigQ *
//    newAlScale)^2).
//  - Death: one allele in use merges into another and its value is dropped.
// The prior on configurations is uniform given the number of alleles, so it
// contributes a ratio of Stirling numbers of the second kind; the prior on
// the number is Poisson or uniform. The labels in use keep the order in which
// they entered; the free labels form a stack.
#include <algorithm>
#include <cmath>

#include "engine/moves/affected.h"
#include "engine/moves/alleletable.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

namespace {

// Moves entry j of label from's list (length nFrom) to position pos of label
// to's list, whose entries from pos on move one place back.
void moveEntry(AlleleTable& t, int from, int nFrom, int j, int to, int nTo, int pos) {
  const int p = t.parOfAl[j][from];
  removeFromList(t, from, nFrom, j);
  for (int s = nTo; s > pos; --s) t.parOfAl[s][to] = t.parOfAl[s - 1][to];
  t.parOfAl[pos][to] = p;
}

// Writes value into the founder-value cells of the first n founders of label a.
void setFounders(const AlleleTable& t, int a, int n, double value, double* pv) {
  for (int k = 0; k < n; ++k) pv[t.parOfAl[k][a]] = value;
}

// One QTL's turn of the move.
struct Jump {
  Chain& ch;       // the chain
  AlleleTable& t;  // the QTL's allele table
  int q;           // the QTL slot
  int k;           // alleles in use before the proposal
  int n;           // founders
  double ns;       // shared alleles before the proposal
  bool poisson;    // Poisson prior on the number of alleles (else uniform)
  double lambda;   // its mean
};

// Proposes a split and settles it; returns min(1, ratio) for the acceptance
// counter (0 when nothing could be proposed).
double birth(Jump& j, int& attempts) {
  Chain& ch = j.ch;
  SamplerState& st = ch.st;
  MoveScratch& s = ch.scratch;
  AlleleTable& t = j.t;
  const int q = j.q, k = j.k, n = j.n;
  const double ns = j.ns;

  const int A = nthSharedLabel(t, n, static_cast<int>(numerics::unifDraw(ch.rng) * ns));
  if (A < 0) return 0.0;  // no shared allele: the tables disagree with nShared
  const int nA = t.nParOfAl[A];
  const int B = t.alFree[n - 1 - k];

  const double sig = st.sigQ[q];
  const double scale = ch.set.newAlScale;
  const double val = numerics::normDraw(ch.rng) * sig * scale;
  st.alVal[q][B] = val;
  const double r1 =
      numerics::normPdf(val, sig * sig) / numerics::normPdf(val, (sig * scale) * (sig * scale));

  t.nParOfAl[B] = 0;
  for (int r = 0; r <= n; ++r) s.colA[r] = t.parOfAl[r][A];

  // Each founder of A, from the last to the first, goes to B with
  // probability one half; A and B both keep at least one founder.
  int cnt = 0;
  int lenA = nA;
  for (int r = nA - 1; r >= 0; --r) {
    if (numerics::unifDraw(ch.rng) < 0.5) {
      moveEntry(t, A, lenA, r, B, cnt, cnt);
      --lenA;
      ++cnt;
    }
  }
  if (cnt == nA) {
    const int jj = static_cast<int>(numerics::unifDraw(ch.rng) * cnt);
    moveEntry(t, B, cnt, jj, A, 0, 0);
    --cnt;
  }
  if (cnt == 0) {
    const int jj = static_cast<int>(numerics::unifDraw(ch.rng) * nA);
    moveEntry(t, A, nA, jj, B, 0, 0);
    cnt = 1;
  }

  double R = ch.ped.stirling[k - 1] / ch.ped.stirling[k];
  if (j.poisson) R = R * j.lambda / (k + 1);
  const double J = (std::ldexp(1.0, nA - 1) - 1.0) * ns / ((k + 1) * k * 0.5);

  t.nParOfAl[A] = nA - cnt;
  t.nParOfAl[B] = cnt;
  st.nAl[q] = k + 1;
  setFounders(t, B, cnt, val, s.parVal[q]);

  int nList = 0;
  for (int r = 0; r < cnt; ++r) addFamiliesOf(ch.ped, t.parOfAl[r][B], s, nList);
  double sNew, sOld;
  evalListed(ch, nList, s.parVal, sNew, sOld);
  const double ratio = R * r1 * J * std::exp(clampLogRatio(sNew - sOld));
  ++attempts;
  const double add = std::min(1.0, ratio);

  if (ratio <= numerics::unifDraw(ch.rng)) {
    setFounders(t, B, cnt, st.alVal[q][A], s.parVal[q]);
    for (int r = 0; r <= n; ++r) {
      t.parOfAl[r][A] = s.colA[r];
      t.parOfAl[r][B] = -1;
    }
    t.nParOfAl[A] = nA;
    t.nParOfAl[B] = 0;
    st.nAl[q] = k;
  } else {
    acceptListed(ch, nList);
    t.alInUse[k] = B;
    t.alFree[n - k - 1] = -1;
    double shared = ns;
    if (nA - cnt == 1) shared = shared - 1;
    if (cnt > 1) shared = shared + 1;
    st.nShared[q] = shared;
  }
  return add;
}

// Proposes a merge and settles it; returns min(1, ratio).
double death(Jump& j, int& attempts) {
  Chain& ch = j.ch;
  SamplerState& st = ch.st;
  MoveScratch& s = ch.scratch;
  AlleleTable& t = j.t;
  const int q = j.q, k = j.k, n = j.n;
  const double ns = j.ns;

  const int i = static_cast<int>(numerics::unifDraw(ch.rng) * k);
  int jj = static_cast<int>(numerics::unifDraw(ch.rng) * (k - 1));
  if (jj >= i) ++jj;
  const int A = t.alInUse[i];
  const int B = t.alInUse[jj];
  const int nA = t.nParOfAl[A];
  const int nB = t.nParOfAl[B];

  const double sig = st.sigQ[q];
  const double scale = ch.set.newAlScale;
  const double valA = st.alVal[q][A];
  const double r1 =
      numerics::normPdf(valA, (sig * scale) * (sig * scale)) / numerics::normPdf(valA, sig * sig);
  const int delta = (nA > 1 ? -1 : 0) + (nB == 1 ? 1 : 0);
  const double J = (k - 1) * k * 0.5 / ((std::ldexp(1.0, nA + nB - 1) - 1.0) * (ns + delta));
  double R = ch.ped.stirling[k - 1] / ch.ped.stirling[k - 2];
  if (j.poisson) R = R * k / j.lambda;

  for (int r = 0; r <= n; ++r) {
    s.colA[r] = t.parOfAl[r][A];
    s.colB[r] = t.parOfAl[r][B];
  }
  for (int r = 0; r < nA; ++r) {
    t.parOfAl[nB + r][B] = t.parOfAl[r][A];
    t.parOfAl[r][A] = -1;
  }
  t.nParOfAl[A] = 0;
  t.nParOfAl[B] = nA + nB;
  st.nAl[q] = k - 1;
  // The founders that came from A now carry B's value.
  int nList = 0;
  for (int r = 0; r < nA; ++r) {
    const int p = s.colA[r];
    s.parVal[q][p] = st.alVal[q][B];
    addFamiliesOf(ch.ped, p, s, nList);
  }
  double sNew, sOld;
  evalListed(ch, nList, s.parVal, sNew, sOld);
  const double ratio = R * J * r1 * std::exp(clampLogRatio(sNew - sOld));
  ++attempts;
  const double add = std::min(1.0, ratio);

  if (ratio <= numerics::unifDraw(ch.rng)) {
    for (int r = 0; r < nA; ++r) s.parVal[q][s.colA[r]] = valA;
    for (int r = 0; r <= n; ++r) {
      t.parOfAl[r][A] = s.colA[r];
      t.parOfAl[r][B] = s.colB[r];
    }
    t.nParOfAl[A] = nA;
    t.nParOfAl[B] = nB;
    st.nAl[q] = k;
  } else {
    acceptListed(ch, nList);
    for (int r = i; r < k - 1; ++r) t.alInUse[r] = t.alInUse[r + 1];
    t.alInUse[k - 1] = -1;
    t.alFree[n - 1 - (k - 1)] = A;
    double shared = ns;
    if (nA > 1) shared = shared - 1;
    if (nB == 1) shared = shared + 1;
    st.nShared[q] = shared;
  }
  return add;
}

}  // namespace

void chngAlNum(Chain& ch) {
  SamplerState& st = ch.st;
  const int nPar = ch.ped.nPar;
  const bool poisson = ch.set.alNumPrior == 'p' || ch.set.alNumPrior == 'P';
  refreshParVal(nPar, st.nQTL, st.alleles, st.alVal, ch.scratch.parVal);
  int attempts = 0;
  double sum = 0.0;
  for (int q = 0; q < st.nQTL; ++q) {
    if (!(numerics::unifDraw(ch.rng) < ch.set.alNumProb)) continue;
    if (st.sigQ[q] <= 0.0) st.sigQ[q] = 0.01;
    Jump j{ch,   st.alleles[q], q,       static_cast<int>(st.nAl[q]),
           nPar, st.nShared[q], poisson, ch.set.alNumMean};
    double add = 0.0;
    if (numerics::unifDraw(ch.rng) >= 0.5) {
      if (j.k < nPar) add = birth(j, attempts);
    } else {
      if (j.k > 2) add = death(j, attempts);
    }
    if (st.burnDone) sum += add;
  }
  if (attempts > 0 && st.burnDone) st.acc[kAccAlNum] += sum / attempts;
}

}  // namespace engine
