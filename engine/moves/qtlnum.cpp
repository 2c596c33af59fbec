// The birth-and-death move on the number of QTL.
//  - Birth: a new QTL at a uniform place on a uniformly chosen chromosome,
//    inserted among the others by genome position, with a uniform standard
//    deviation, allele values from its prior, a random configuration and
//    genotypes drawn from its flanks.
//  - Death: a QTL chosen uniformly is removed.
// The ratio is the prior ratio of the QTL number (Poisson, or 1 for a uniform
// prior) times the likelihood ratio. With a fixed QTL number nothing is
// proposed. Every call ends with a check of the cached family likelihoods.
//
// With the mixing aids a birth's place x on the genome comes from the aids'
// birth density q (see mixing.h) instead of a uniform chromosome and a
// uniform place on it. The prior of a QTL's place is 1 / genome length, so a
// birth's ratio gains (1 / genome length) / q(x) and the death of a QTL at x
// its inverse; with q uniform the factor is 1. The aids also draw a birth's
// allele values from their full conditional given its genotypes rather than
// from the prior, and count that proposal in both ratios (see birthvals.h);
// next to a QTL that gives every founder an allele of its own, as the
// newcomer does, a birth instead splits the neighbour's values between it and
// the newcomer and a death merges them back (also birthvals.h).
// The aids also draw a newcomer's standard deviation mostly near zero and
// let a death pick the QTL with small ones more often, both counted in the
// ratios (sigQWeight in mixing.h).
// Their likelihood ratio comes from the residual sums the value draws use,
// 18 numbers per family, by one function of the pair of states in both
// directions; only an accepted proposal evaluates every family afresh, so a
// refused try never touches the cached family likelihoods.
//
// Slots nQTL .. maxQTL-1 are scratch: a QTL leaving the model is rotated to
// the first free slot, where it waits until the proposal is settled, and a new
// QTL is built in that slot and rotated into place, so no slot data is copied
// outside the tables and nothing is allocated.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/moves/alleletable.h"
#include "engine/moves/birthvals.h"
#include "engine/moves/genodraw.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "engine/moves/qstep.h"
#include "numerics/random.h"

namespace engine {

namespace {

// Rotates the rows first .. last-1 of a table: with up, row last-1 moves to
// first and the others one row up; otherwise row first moves to last-1.
template <class T>
void rotateRows(Table<T>& t, int first, int last, bool up) {
  if (last - first < 2) return;
  T* b = t[first];
  T* e = t[last];
  if (up)
    std::rotate(b, e - t.nCol, e);
  else
    std::rotate(b, b + t.nCol, e);
}

template <class It>
void rotateRange(It b, It e, bool up) {
  if (e - b < 2) return;
  if (up)
    std::rotate(b, e - 1, e);
  else
    std::rotate(b, b + 1, e);
}

// Rotates every per-slot datum of the slots first .. last-1 (see rotateRows).
void rotateSlots(Chain& ch, int first, int last, bool up) {
  SamplerState& st = ch.st;
  rotateRange(st.qtlChr.begin() + first, st.qtlChr.begin() + last, up);
  rotateRange(st.qDist.begin() + first, st.qDist.begin() + last, up);
  rotateRange(st.qGenPos.begin() + first, st.qGenPos.begin() + last, up);
  rotateRange(st.sigQ.begin() + first, st.sigQ.begin() + last, up);
  rotateRange(st.nAl.begin() + first, st.nAl.begin() + last, up);
  rotateRange(st.nShared.begin() + first, st.nShared.begin() + last, up);
  rotateRange(st.alleles.begin() + first, st.alleles.begin() + last, up);
  rotateRows(st.alCnf, first, last, up);
  rotateRows(st.alVal, first, last, up);
  rotateRows(st.parVal, first, last, up);
  for (FamilyData& fam : ch.fams) rotateRows(fam.qtlGeno, first, last, up);
}

double sumLogL(const std::vector<FamilyData>& fams) {
  double s = 0.0;
  for (const FamilyData& f : fams) s += f.logL;
  return s;
}

void restoreLogL(Chain& ch) {
  const int nFam = static_cast<int>(ch.fams.size());
  for (int f = 0; f < nFam; ++f) ch.fams[f].logL = ch.scratch.oldLogL[f];
}

// The factor of a birth at genome position x that makes the birth's place
// uniform on the genome (see the top of this file).
double placeFactor(const Chain& ch, double x) {
  const GenomeMap& g = ch.genome;
  return 1.0 / (g.genomeLen * birthPlaceDensity(*ch.aids, g, x));
}

// Birth-and-death proposals per sweep with the mixing aids. Measured with
// bench/mixing.sh over three seeds, with tries as cheap as they are now, two
// gave the number of QTL the most effective samples per CPU second on
// average (140 against at most 83 for 1, 3, 5, 10 or 20) and did well on
// every seed. More tries were accepted as often each, but a third QTL that
// had grown into a region's effect stayed as long, and such rare long stays
// decided most of the effective samples. Since split and merge free those
// (birthvals.h), and again since births propose weak QTL (sigQWeight in
// mixing.h), four tries were measured against two: more effective samples per
// sweep, about as many per CPU second.
constexpr int kAidBirthDeathTries = 2;

// Every family's likelihood under the current state, stored at once; returns
// their sum.
double evalAll(Chain& ch) {
  const int nFam = static_cast<int>(ch.fams.size());
  std::vector<double>& L = ch.scratch.newLogL;
  familyLogLiks(ch.st, ch.fams, nullptr, nFam, ch.st.parVal, L.data());
  double s = 0.0;
  for (int f = 0; f < nFam; ++f) {
    ch.fams[f].logL = L[f];
    s += L[f];
  }
  return s;
}

// The sum of sigQWeight over QTL 0 .. n-1.
double sigQWeightSum(const Chain& ch, int n) {
  double w = 0.0;
  for (int q = 0; q < n; ++q) w += sigQWeight(ch.st.sigQ[q], ch.set.maxQtlVar);
  return w;
}

// A QTL picked with probability proportional to sigQWeight (mixing.h).
int pickForDeath(Chain& ch) {
  const int n = ch.st.nQTL;
  double u = numerics::unifDraw(ch.rng) * sigQWeightSum(ch, n);
  for (int q = 0; q < n - 1; ++q) {
    u -= sigQWeight(ch.st.sigQ[q], ch.set.maxQtlVar);
    if (u < 0.0) return q;
  }
  return n - 1;
}

// A newcomer's sigQ from the equal mixture of the uniforms on (0, S],
// (0, S/4] and (0, S/32] (mixing.h).
double drawSigQ(Chain& ch) {
  const double scale[3] = {1.0, 1.0 / kSigQScale1, 1.0 / kSigQScale2};
  const int m = std::min(2, static_cast<int>(numerics::unifDraw(ch.rng) * kSigQComponents));
  return numerics::unifDraw(ch.rng) * ch.set.maxQtlVar * scale[m];
}

// Returns whether the death was accepted; so does birth.
bool death(Chain& ch, double sOld, bool poisson, double lambda, double accWeight) {
  SamplerState& st = ch.st;
  const bool aided = ch.aids != nullptr;
  const int oldN = st.nQTL;
  // With the aids QTL k is picked with probability w_k / W (sigQWeight, W
  // the sum over the QTL). The ratio gains the density of k's sigQ under the
  // reverse birth's proposal against its prior, w_k / 3, and 1 / (n w_k / W)
  // for the choice, in place of the uniform choice's 1 / n, which the order
  // of the places cancels: W / (3 n) in all, whichever QTL is picked.
  const int k = aided ? pickForDeath(ch) : static_cast<int>(numerics::unifDraw(ch.rng) * oldN);
  const double choiceFactor = aided ? sigQWeightSum(ch, oldN) / (kSigQComponents * oldN) : 1.0;
  const int c = st.qtlChr[k];
  const double gp = st.qGenPos[k];
  // The values' proposals against their priors, both ways, and the
  // likelihood ratio from the same residual sums (birthvals.h); after
  // deathValues or mergeValues j holds its values without k and the scratch
  // those with k.
  const int j = aided ? valueNeighbour(st, k) : -1;
  const bool merge = aided && canHandOver(ch, k, j);
  const double valueRatio = merge ? mergeValues(ch, k, j) : aided ? deathValues(ch, k, j) : 0.0;
  const double* jWith = j < 0 ? nullptr : ch.scratch.alSavePar.data();
  const double* jWithout = j < 0 ? nullptr : st.parVal[j];
  const double logLikRatio = aided ? -pairLogLikRatio(ch, k, j, jWith, jWithout) : 0.0;
  rotateSlots(ch, k, oldN, false);
  st.nQTL = oldN - 1;
  --st.nQtlPerChr[c];
  const double prior = poisson ? (st.nQTL + 1) / lambda : 1.0;
  double ratio;
  if (aided) {
    ratio = prior * std::exp(logLikRatio + valueRatio) / placeFactor(ch, gp) * choiceFactor;
  } else {
    const double sNew = evalAll(ch);
    ratio = prior * std::exp(sNew - sOld);
  }
  if (st.burnDone) st.acc[kAccQtlNum] += std::min(1.0, ratio) * accWeight;
  if (numerics::unifDraw(ch.rng) > ratio) {
    st.nQTL = oldN;
    ++st.nQtlPerChr[c];
    restoreLogL(ch);
    rotateSlots(ch, k, oldN, true);
    restoreNeighbour(ch, j);
    return false;
  }
  if (aided) evalAll(ch);  // the cached likelihoods of the new state, evaluated afresh
  return true;
}

bool birth(Chain& ch, double sOld, bool poisson, double lambda, double accWeight) {
  SamplerState& st = ch.st;
  const GenomeMap& g = ch.genome;
  const int nPar = ch.ped.nPar;
  const int n = ++st.nQTL;
  int c;
  double x, gp;
  if (ch.aids == nullptr) {
    c = static_cast<int>(numerics::unifDraw(ch.rng) * g.nChr);
    x = numerics::unifDraw(ch.rng) * g.chrLen[c];
    gp = x + g.chrStart[c];
  } else {
    gp = drawBirthPlace(*ch.aids, g, ch.rng);
    c = chromosomeAt(g, 0, gp);
    x = std::clamp(gp - g.chrStart[c], 0.0, g.chrLen[c]);
  }
  ++st.nQtlPerChr[c];
  int t = 0;
  while (t < n - 1 && st.qGenPos[t] < gp) ++t;
  rotateSlots(ch, t, n, true);
  st.qDist[t] = x;
  st.qGenPos[t] = gp;
  st.qtlChr[t] = c;
  st.sigQ[t] = ch.aids == nullptr ? numerics::unifDraw(ch.rng) * ch.set.maxQtlVar : drawSigQ(ch);
  // The newcomer takes the allele number of the first other QTL; alone, it
  // gives every founder its own allele.
  st.nAl[t] = n == 1 ? nPar : (t == 0 ? st.nAl[1] : st.nAl[0]);
  double* av = st.alVal[t];
  for (int a = 0; a < nPar; ++a) av[a] = numerics::normDraw(ch.rng) * st.sigQ[t];

  int* cnf = st.alCnf[t];
  const int nAl = static_cast<int>(st.nAl[t]);
  if (nAl == nPar) {
    for (int p = 0; p < nPar; ++p) cnf[p] = p;
  } else {
    for (int p = 0; p < nPar; ++p) cnf[p] = -1;
    for (int l = 0; l < nAl; ++l) {
      int p;
      do {
        p = static_cast<int>(numerics::unifDraw(ch.rng) * nPar);
      } while (cnf[p] != -1);
      cnf[p] = l;
    }
    for (int p = 0; p < nPar; ++p) {
      if (cnf[p] == -1) cnf[p] = static_cast<int>(numerics::unifDraw(ch.rng) * nAl);
    }
  }
  AlleleTable& table = st.alleles[t];
  if (static_cast<int>(table.nParOfAl.size()) != nPar + 1) sizeAlleleTable(table, nPar);
  buildAlleleTable(nPar, cnf, table, st.nAl[t], st.nShared[t]);
  for (int p = 0; p < nPar; ++p) st.parVal[t][p] = av[cnf[p]];

  const CrossType crossType = ch.set.crossType;
  // Every row is drawn before any family is evaluated; the draws do not read
  // the likelihoods.
  for (FamilyData& fam : ch.fams) drawQtlRow(crossType, fam, t, st, ch.rng);
  // With the aids the values in use are redrawn given the genotypes, and
  // those of the nearer neighbour given the newcomer's, or the neighbour's
  // values are split with the newcomer (birthvals.h).
  // The likelihood ratio comes from the same residual sums as the values'
  // draws (birthvals.h); after birthValues or splitValues j holds its values
  // with t and the scratch those without.
  const bool aided = ch.aids != nullptr;
  const int j = aided ? valueNeighbour(st, t) : -1;
  const bool split = aided && canHandOver(ch, t, j);
  const double valueRatio = split ? splitValues(ch, t, j) : aided ? birthValues(ch, t, j) : 0.0;
  const double prior = poisson ? lambda / st.nQTL : 1.0;
  double ratio;
  if (aided) {
    const double* jWith = j < 0 ? nullptr : st.parVal[j];
    const double* jWithout = j < 0 ? nullptr : ch.scratch.alSavePar.data();
    const double logLikRatio = pairLogLikRatio(ch, t, j, jWith, jWithout);
    // The newcomer's sigQ against its prior and the reverse death's choice
    // of it: the inverse of the death's factor (see death) in the state
    // after the birth.
    const double choiceFactor = kSigQComponents * n / sigQWeightSum(ch, n);
    ratio = prior * std::exp(logLikRatio - valueRatio) * placeFactor(ch, gp) * choiceFactor;
  } else {
    const double sNew = evalAll(ch);
    ratio = prior * std::exp(sNew - sOld);
  }
  if (st.burnDone) st.acc[kAccQtlNum] += std::min(1.0, ratio) * accWeight;
  if (numerics::unifDraw(ch.rng) > ratio) {
    restoreNeighbour(ch, j);
    st.nQTL = n - 1;
    --st.nQtlPerChr[c];
    restoreLogL(ch);
    rotateSlots(ch, t, n, false);
    return false;
  }
  if (aided) evalAll(ch);  // the cached likelihoods of the new state, evaluated afresh
  return true;
}

}  // namespace

void chngQtlNum(Chain& ch) {
  SamplerState& st = ch.st;
  const int nFam = static_cast<int>(ch.fams.size());
  // The aids make several proposals in a row, each a complete step of the
  // same kernel; each adds its share to the acceptance rate.
  const int tries = ch.aids != nullptr ? kAidBirthDeathTries : 1;
  const double accWeight = ch.aids != nullptr ? 1.0 / tries : 1.0;
  bool changed = false;
  for (int t = 0; t < tries; ++t) {
    for (int f = 0; f < nFam; ++f) ch.scratch.oldLogL[f] = ch.fams[f].logL;
    const double sOld = sumLogL(ch.fams);

    if (ch.set.variableQtlNum() || ch.set.varQtlNum == 'Y') {
      const bool poisson = ch.set.qtlNumPrior == 'p' || ch.set.qtlNumPrior == 'P';
      const double lambda = ch.set.qtlNumMean;
      if (numerics::unifDraw(ch.rng) < 1.0) {
        if (numerics::unifDraw(ch.rng) >= 0.5 || st.nQTL >= maxQTL) {
          if (st.nQTL > 1) changed |= death(ch, sOld, poisson, lambda, accWeight);
        } else {
          changed |= birth(ch, sOld, poisson, lambda, accWeight);
        }
      }
    }
  }

  // The cached likelihoods must equal a fresh evaluation, bit for bit. With
  // the aids a refused try leaves them untouched and an accepted one
  // evaluates them afresh, so the whole evaluation is needed only after a
  // change: most sweeps change nothing here, and skipping it saves one pass
  // over every QTL of every progeny per sweep.
  refreshParVal(ch.ped.nPar, st.nQTL, st.alleles, st.alVal, st.parVal);
  if (ch.aids != nullptr && !changed) return;
  std::vector<double>& fresh = ch.scratch.newLogL;
  familyLogLiks(st, ch.fams, nullptr, nFam, st.parVal, fresh.data());
  for (int f = 0; f < nFam; ++f) {
    if (fresh[f] != ch.fams[f].logL) {
      ch.out << "\nWarning(updQPos): Log likelihood NOT AGREED in family " << f;
    }
  }
}

}  // namespace engine
