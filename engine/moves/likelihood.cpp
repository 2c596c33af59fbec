// The genetic model: Haldane transitions between neighbouring loci, genotype
// weights from the nearest flanks, the genotype draw and the family likelihood.
#include "engine/moves/likelihood.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Allowed genotype characters of the two-code cross types.
void allowedCodes(CrossType crossType, char& k0, char& k1, int& i0, int& i1) {
  // Only the non-F2 crosses reach this, because flankWeights returns early for F2. k0 and k1 are
  // the characters passed to transition, and i0 and i1 are the slots of P they fill. DHL and RIL
  // share the default.
  switch (crossType) {
    case CrossType::BC1:
      k0 = '0', k1 = '1', i0 = 0, i1 = 1;
      break;
    case CrossType::BC2:
      k0 = '1', k1 = '2', i0 = 1, i1 = 2;
      break;
    default:  // DHL and RIL
      k0 = '0', k1 = '2', i0 = 0, i1 = 2;
      break;
  }
}

// F2 weights with a single flank of code c at recombination fraction r.
void f2OneFlank(char c, double r, double P[3]) {
  // The weights are the two gametes' chances of recombining between the flank and the locus. For
  // example, c '0' and r 0.1 give 0.81, 0.18 and 0.01, which sum to 1.
  const double s = 1.0 - r;
  switch (c) {
    case '0':
      P[0] = s * s;
      P[1] = 2.0 * r * s;
      P[2] = r * r;
      break;
    case '1':
      P[0] = r * s;
      P[1] = r * r + s * s;
      P[2] = r * s;
      break;
    case '2':
      P[0] = r * r;
      P[1] = 2.0 * r * s;
      P[2] = s * s;
      break;
    // The missing code '8' leaves P as the caller set it, so after flankWeights' zeroing every
    // weight stays 0.
    default:
      break;
  }
}

// F2 weights between a left flank of code cL and a right flank of code cR.
void f2TwoFlank(char cL, char cR, const FlankGeometry& g, double P[3]) {
  const double rLR = g.rLR;
  const double rLQ = g.rLQ;
  const double rQR = g.rQR;
  // D and E are the chances of the flank pairs 0-2 and 1-1 over rLR. They divide the cases that
  // cross two recombination events.
  const double D = rLR * rLR;
  const double E = rLR * rLR + (1.0 - rLR) * (1.0 - rLR);
  // A missing code on either side ('8') leaves P as it stands, which after flankWeights' zeroing
  // means all 0.
  if (cL < '0' || cL > '2' || cR < '0' || cR > '2') return;
  // Packs the pair as 3 * left + right. For example, '1','2' gives 5.
  switch ((cL - '0') * 3 + (cR - '0')) {
    case 0:  // '0','0'
      P[0] = 1.0;
      break;
    case 1:  // '0','1'
      P[0] = rQR / rLR;
      P[1] = rLQ / rLR;
      break;
    case 2:  // '0','2'
      P[0] = rQR * rQR / D;
      P[1] = 2.0 * rLQ * rQR / D;
      P[2] = rLQ * rLQ / D;
      break;
    case 3:  // '1','0'
      P[0] = rLQ / rLR;
      P[1] = rQR / rLR;
      break;
    case 4:  // '1','1'
      P[0] = rLQ * rQR / E;
      P[1] = (rQR * rQR + rLQ * rLQ + (1.0 - rLR) * (1.0 - rLR)) / E;
      P[2] = rLQ * rQR / E;
      break;
    case 5:  // '1','2'
      P[1] = rQR / rLR;
      P[2] = rLQ / rLR;
      break;
    case 6:  // '2','0'
      P[0] = rLQ * rLQ / D;
      P[1] = 2.0 * rLQ * rQR / D;
      P[2] = rQR * rQR / D;
      break;
    case 7:  // '2','1'
      P[1] = rLQ / rLR;
      P[2] = rQR / rLR;
      break;
    default:  // '2','2'
      P[2] = 1.0;
      break;
  }
}

// Transition probability from code a to code b over a recombination
// fraction r (see flankTrans).
double transition(CrossType crossType, char a, char b, double r) {
  // RIL takes the fraction after repeated selfing. For example, r 0.1 becomes 0.2 / 1.2, about
  // 0.167.
  if (crossType == CrossType::RIL) r = 2.0 * r / (1.0 + 2.0 * r);
  // '8' becomes '1', so against a '0' or '2' neighbour it counts as a change.
  if (a > '6') a = static_cast<char>(a - 7);
  if (b > '6') b = static_cast<char>(b - 7);
  // Codes are compared as characters, so '0' against '2' also gives r.
  return a == b ? 1.0 - r : r;
}

// The QTL of largest slot in from, from-1, .. to with lo < qDist < hi (lo
// ignored unless bounded), or -1.
int qtlBelow(const double* qDist, int from, int to, double lo, double hi, bool bounded) {
  // Scans downward, so the first hit is the highest slot that qualifies. When from is below to, as
  // for q at its chromosome's first slot, nothing is scanned.
  for (int l = from; l >= to; --l) {
    if (qDist[l] < hi && (!bounded || qDist[l] > lo)) return l;
  }
  return -1;
}

// The QTL of smallest slot in from, from+1, .. to with lo < qDist < hi (hi
// ignored unless bounded), or -1.
int qtlAbove(const double* qDist, int from, int to, double lo, double hi, bool bounded) {
  for (int l = from; l <= to; ++l) {
    if (qDist[l] > lo && (!bounded || qDist[l] < hi)) return l;
  }
  return -1;
}

// Makes f the QTL flank l when the search found one.
void takeQtl(int l, const double* qDist, FlankRef& f) {
  // With no QTL found, f keeps what it had, so a marker flank set earlier stays. Callers must
  // therefore take the marker before the QTL.
  if (l < 0) return;
  f.kind = FlankRef::kQtl;
  f.index = l;
  f.pos = qDist[l];
}

void takeMarker(const FamilyData& fam, int m, FlankRef& f) {
  f.kind = FlankRef::kMarker;
  f.index = m;
  f.pos = fam.markPos[m];
}

}  // namespace

FlankGeometry flankGeometry(const Flank& left, const Flank& right, double x) {
  FlankGeometry g;
  g.left = left.present;
  g.right = right.present;
  // A fraction whose flank is absent stays 0.
  if (g.left) g.rLQ = haldane(x - left.pos);
  if (g.right) g.rQR = haldane(right.pos - x);
  if (g.left && g.right) g.rLR = haldane(right.pos - left.pos);
  return g;
}

double flankTrans(CrossType crossType, char a, char b, double pa, double pb) {
  return transition(crossType, a, b, haldane(pb - pa));
}

void flankWeights(CrossType crossType, const FlankGeometry& g, char cL, char cR, double P[3]) {
  // Zeroing first leaves 0 on every code the cross or the flank codes do not fill.
  P[0] = P[1] = P[2] = 0.0;
  if (crossType == CrossType::F2) {
    if (g.left && g.right) {
      f2TwoFlank(cL, cR, g, P);
    } else if (g.right) {
      f2OneFlank(cR, g.rQR, P);
    } else if (g.left) {
      f2OneFlank(cL, g.rLQ, P);
    } else {
      P[0] = P[1] = P[2] = 1.0;
    }
    return;
  }
  char k0, k1;
  int i0, i1;
  allowedCodes(crossType, k0, k1, i0, i1);
  if (g.left && g.right) {
    // The sum over one intermediate step. For example, for BC1 with cL '0', cR '1', rLQ 0.1 and
    // rQR 0.2, P[0] is 0.9 * 0.2 = 0.18 and P[1] is 0.1 * 0.8 = 0.08.
    P[i0] = transition(crossType, cL, k0, g.rLQ) * transition(crossType, k0, cR, g.rQR);
    P[i1] = transition(crossType, cL, k1, g.rLQ) * transition(crossType, k1, cR, g.rQR);
  } else if (g.right) {
    P[i0] = transition(crossType, k0, cR, g.rQR);
    P[i1] = transition(crossType, k1, cR, g.rQR);
  } else if (g.left) {
    P[i0] = transition(crossType, cL, k0, g.rLQ);
    P[i1] = transition(crossType, cL, k1, g.rLQ);
  } else {
    P[i0] = P[i1] = 1.0;
  }
}

void flankProb(CrossType crossType, const Flank& left, const Flank& right, double x, double P[3]) {
  flankWeights(crossType, flankGeometry(left, right, x), left.code, right.code, P);
}

void qtlFlankRefs(const FamilyData& fam, int c, int q, const double* qDist, int qFirst, int qLast,
                  FlankRef& left, FlankRef& right) {
  const double x = qDist[q];
  const int K = fam.nMarkPerChr[c];
  const int mFirst = fam.markFirst[c];
  const double* pos = fam.markPos.data() + mFirst;
  // Both refs start as kNone, so a side with nothing found stays absent.
  left = FlankRef{};
  right = FlankRef{};
  if (K == 0) {
    takeQtl(qtlBelow(qDist, q - 1, qFirst, 0.0, x, false), qDist, left);
    takeQtl(qtlAbove(qDist, q + 1, qLast, x, 0.0, false), qDist, right);
  } else if (x < pos[0] || (K == 1 && x == pos[0])) {
    takeMarker(fam, mFirst, right);
    // A QTL strictly between x and the first marker replaces it as the right flank.
    takeQtl(qtlAbove(qDist, q + 1, qLast, x, pos[0], true), qDist, right);
    takeQtl(qtlBelow(qDist, q - 1, qFirst, 0.0, x, false), qDist, left);
  } else if (x > pos[K - 1]) {
    takeMarker(fam, mFirst + K - 1, left);
    takeQtl(qtlBelow(qDist, q - 1, qFirst, pos[K - 1], x, true), qDist, left);
    takeQtl(qtlAbove(qDist, q + 1, qLast, x, 0.0, false), qDist, right);
  } else {
    int j = 0;
    while (j + 2 < K && pos[j + 1] < x) ++j;
    takeMarker(fam, mFirst + j, left);
    takeMarker(fam, mFirst + j + 1, right);
    takeQtl(qtlBelow(qDist, q - 1, qFirst, pos[j], x, true), qDist, left);
    takeQtl(qtlAbove(qDist, q + 1, qLast, x, pos[j + 1], true), qDist, right);
  }
}

void markerFlankRefs(const FamilyData& fam, int m, const double* qDist, int qFirst, int qLast,
                     FlankRef& left, FlankRef& right) {
  const int c = fam.markChr[m];
  const int first = fam.markFirst[c];
  const int last = first + fam.nMarkPerChr[c] - 1;
  const double x = fam.markPos[m];
  left = FlankRef{};
  right = FlankRef{};
  // A lone marker has no marker neighbour, so every QTL slot of the chromosome is searched on each
  // side.
  if (first == last) {
    // Starting at qLast makes the highest slot below x the left flank.
    takeQtl(qtlBelow(qDist, qLast, qFirst, 0.0, x, false), qDist, left);
    takeQtl(qtlAbove(qDist, qFirst, qLast, x, 0.0, false), qDist, right);
    return;
  }
  if (m > first) {
    takeMarker(fam, m - 1, left);
    takeQtl(qtlBelow(qDist, qLast, qFirst, fam.markPos[m - 1], x, true), qDist, left);
  } else {
    takeQtl(qtlBelow(qDist, qLast, qFirst, 0.0, x, false), qDist, left);
  }
  if (m < last) {
    takeMarker(fam, m + 1, right);
    takeQtl(qtlAbove(qDist, qFirst, qLast, x, fam.markPos[m + 1], true), qDist, right);
  } else {
    takeQtl(qtlAbove(qDist, qFirst, qLast, x, 0.0, false), qDist, right);
  }
}

void qtlGenoProb(CrossType crossType, const FamilyData& fam, int i, int q, const double* qDist,
                 const int* qtlChr, const int* nQtlPerChr, double P[3]) {
  const int c = qtlChr[q];
  const int qFirst = firstQtlOf(c, nQtlPerChr);
  FlankRef left, right;
  qtlFlankRefs(fam, c, q, qDist, qFirst, qFirst + nQtlPerChr[c] - 1, left, right);
  // Resolves both flanks per progeny. The geometry is the same for every progeny and only the
  // codes differ.
  flankProb(crossType, resolveFlank(fam, left, i), resolveFlank(fam, right, i), qDist[q], P);
}

void refreshParVal(int nPar, int nQTL, const std::vector<AlleleTable>& alleles,
                   const Table<double>& alVal, Table<double>& parVal) {
  for (int q = 0; q < nQTL; ++q) {
    const AlleleTable& t = alleles[q];
    const double* av = alVal[q];
    double* pv = parVal[q];
    for (int a = 0; a < nPar; ++a) {
      const int n = t.nParOfAl[a];
      // Every founder listed for allele a gets that allele's value. parOfAl[k][a] is the k-th
      // founder of allele a.
      for (int k = 0; k < n; ++k) pv[t.parOfAl[k][a]] = av[a];
    }
  }
}

double clampLogRatio(double d) {
  // A NaN fails both tests and is returned as it is.
  if (d >= 999.0) return 999.0;
  if (d <= -999.0) return -999.0;
  return d;
}

}  // namespace engine
