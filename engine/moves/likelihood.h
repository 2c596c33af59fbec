// The genetic model every move rests on: the family log likelihood, the
// probabilities of a progeny's genotype at a locus given its nearest flanking
// loci, the genotype draw, and the founder values derived from the alleles.
//
// Genotype codes count copies of parent2's allele: 0, 1, 2. Marker genotype
// characters are '0', '1', '2' and '8' (missing). DHL and RIL use 0 and 2,
// BC1 0 and 1, BC2 1 and 2, F2 all three.
#pragma once

#include "engine/data/model.h"
#include "numerics/haldane.h"

namespace engine {

// Whether the cross gives inbred lines (DHL or RIL), whose progeny carry
// two copies of one founder's allele at every locus.
inline bool linesCross(CrossType crossType) {
  return crossType == CrossType::DHL || crossType == CrossType::RIL;
}

// c of the allele-value and variance formulas: 4 for double haploid and
// recombinant inbred lines, 2 for the other crosses.
inline double varianceFactor(CrossType crossType) {
  return linesCross(crossType) ? 4.0 : 2.0;
}

// Haldane's map function: r(d) = 0.5 * (1 - exp(-0.02 d)), d in cM.
using numerics::haldane;

// One flanking locus of a genotype probability: a marker or a QTL.
struct Flank {
  bool present = false;  // false: no flank on this side
  char code = '8';       // the locus's genotype character ('0' + code for a QTL)
  double pos = 0.0;      // its position within the chromosome, cM
};

// The recombination fractions between a locus at x and its flanks; each is
// set only when the flanks it spans are present.
struct FlankGeometry {
  bool left = false;   // a left flank is present
  bool right = false;  // a right flank is present
  double rLQ = 0.0;    // haldane(x - left position)
  double rQR = 0.0;    // haldane(right position - x)
  double rLR = 0.0;    // haldane(right position - left position), both present
};

// The geometry of a locus at x between the given flanks (codes are ignored).
FlankGeometry flankGeometry(const Flank& left, const Flank& right, double x);

// Probability that a locus with code a at position pa is followed by code b
// at position pb (pb >= pa). Codes above '6' are lowered by 7 first, so the
// missing code '8' compares as '1'. RIL uses R = 2r / (1 + 2r).
double flankTrans(CrossType crossType, char a, char b, double pa, double pb);

// Unnormalised weights P[0..2] of codes 0, 1, 2 for a locus between flanks
// of codes cL and cR (ignored where the flank is absent) with geometry g.
// With no flank at all every code the cross type allows gets weight 1. Codes
// the cross type does not allow get 0.
void flankWeights(CrossType crossType, const FlankGeometry& g, char cL, char cR, double P[3]);

// flankWeights for the flanks' own codes and geometry.
void flankProb(CrossType crossType, const Flank& left, const Flank& right, double x, double P[3]);

// Where one flank of a locus comes from, for one family: a row of its marker
// table, a QTL slot, or nothing. The same for every progeny of the family.
struct FlankRef {
  enum Kind : char { kNone, kMarker, kQtl };
  Kind kind = kNone;  // the kind of locus
  int index = 0;      // marker row in the family's tables, or QTL slot
  double pos = 0.0;   // its position within the chromosome, cM
};

// First QTL slot of chromosome c (slots are ordered by genome position).
inline int firstQtlOf(int c, const int* nQtlPerChr) {
  int q = 0;
  for (int cc = 0; cc < c; ++cc) q += nQtlPerChr[cc];
  return q;
}

// Flanks are searched on the locus's own chromosome only. Markers are the
// family's informative markers of that chromosome; a QTL lying strictly
// between the locus and the marker flank on the same side takes the marker's
// place. With no informative marker on the chromosome the flanks are the
// nearest QTL on either side, if any.
//
// Flanks of QTL q on chromosome c, which holds QTL slots qFirst .. qLast.
void qtlFlankRefs(const FamilyData& fam, int c, int q, const double* qDist, int qFirst, int qLast,
                  FlankRef& left, FlankRef& right);
// Flanks of QTL q at its place in the chain state st.
inline void qtlFlankRefs(const FamilyData& fam, const SamplerState& st, int q, FlankRef& left,
                         FlankRef& right) {
  const int c = st.qtlChr[q];
  const int qFirst = firstQtlOf(c, st.nQtlPerChr.data());
  qtlFlankRefs(fam, c, q, st.qDist.data(), qFirst, qFirst + st.nQtlPerChr[c] - 1, left, right);
}
// Flanks of the family's marker m: its neighbouring markers, or QTL of slots
// qFirst .. qLast between them (every QTL of the chromosome is a candidate).
// A lone marker on its chromosome takes the nearest QTL on either side.
void markerFlankRefs(const FamilyData& fam, int m, const double* qDist, int qFirst, int qLast,
                     FlankRef& left, FlankRef& right);

// The flank ref as progeny i sees it.
inline Flank resolveFlank(const FamilyData& fam, const FlankRef& r, int i) {
  switch (r.kind) {
    case FlankRef::kMarker:
      return Flank{true, genoCode(fam.geno[r.index][i]), r.pos};
    case FlankRef::kQtl:
      return Flank{true, static_cast<char>('0' + fam.qtlGeno[r.index][i]), r.pos};
    default:
      return Flank{};
  }
}

// Weights of progeny i's genotype at QTL q, from the nearest flanks among
// the family's informative markers on the QTL's chromosome and the other QTL
// of that chromosome.
void qtlGenoProb(CrossType crossType, const FamilyData& fam, int i, int q, const double* qDist,
                 const int* qtlChr, const int* nQtlPerChr, double P[3]);

// The decision values of a genotype draw from the weights P: a draw is a
// comparison of the uniform u with a (and with b for F2).
struct DrawThresholds {
  double a = 0.0;  // first threshold: P of the first code over the weight sum
  double b = 0.0;  // F2 only: 1 minus the share of code 2
};
inline DrawThresholds drawThresholds(CrossType crossType, double P0, double P1, double P2) {
  DrawThresholds t;
  switch (crossType) {
    case CrossType::BC1: {
      double s = P0 + P1;
      if (!(s > 0.0)) s = 1.0;
      t.a = P0 / s;
      break;
    }
    case CrossType::BC2: {
      double s = P1 + P2;
      if (!(s > 0.0)) s = 1.0;
      t.a = P2 / s;
      break;
    }
    case CrossType::F2: {
      double s = P0 + P1 + P2;
      if (!(s > 0.0)) s = 1.0;
      const double p0 = P0 / s;
      const double p2 = P2 / s;
      t.a = p0;
      t.b = 1.0 - p2;
      break;
    }
    default: {  // DHL and RIL
      double s = P0 + P2;
      if (!(s > 0.0)) s = 1.0;
      t.a = P0 / s;
      break;
    }
  }
  return t;
}

// The code drawn with the uniform u; equal to drawQtlGeno on the weights the
// thresholds were made from. The outcomes are random, so the comparisons are
// combined as numbers rather than taken as branches.
inline int drawWithThresholds(CrossType crossType, const DrawThresholds& t, double u) {
  const int pastA = u >= t.a;  // BC1: 1 else 0; BC2: 1 else 2; DHL, RIL: 2 else 0
  switch (crossType) {
    case CrossType::BC1:
      return pastA;
    case CrossType::BC2:
      return 2 - pastA;
    case CrossType::F2: {
      // 0 when u < a; else 1 when u <= b; else 2 (comparisons as written, so
      // a NaN threshold decides as it would in branches).
      const int notBelowA = !(u < t.a);
      const int aboveB = !(u <= t.b);
      return notBelowA + (notBelowA & aboveB);
    }
    default:  // DHL and RIL
      return 2 * pastA;
  }
}

// The code drawn from the weights with the uniform u. A non-positive sum of
// the weights is replaced by 1.
inline int drawQtlGeno(CrossType crossType, double P0, double P1, double P2, double u) {
  return drawWithThresholds(crossType, drawThresholds(crossType, P0, P1, P2), u);
}

// parVal[q][p] = alVal[q][label of founder p] for every QTL q < nQTL.
void refreshParVal(int nPar, int nQTL, const std::vector<AlleleTable>& alleles,
                   const Table<double>& alVal, Table<double>& parVal);

// d, or +-999 when |d| >= 999. Every acceptance ratio exponentiates a clamped
// log-likelihood difference.
double clampLogRatio(double d);

// QTL effect on the mean of a progeny with genotype g (copies of parent2's
// allele) at a QTL whose founder values are pv.
inline double qtlEffect(int g, const double* pv, int p1, int p2) {
  return static_cast<double>(2 - g) * pv[p1] + static_cast<double>(g) * pv[p2];
}

// start minus the QTL effects of progeny i, subtracted in index order,
// QTL skip left out (-1: none).
inline double subtractQtlEffects(double start, const FamilyData& f, int i, int nQTL,
                                 const Table<double>& parVal, int skip = -1) {
  double e = start;
  for (int q = 0; q < nQTL; ++q) {
    if (q == skip) continue;
    e = e - qtlEffect(f.qtlGeno[q][i], parVal[q], f.parent1, f.parent2);
  }
  return e;
}

// The residual variance of a family's traits: the shared allSig, or the
// family's own famVar.
inline double residualVariance(const SamplerState& st, const FamilyData& f) {
  return st.sharedVar ? st.allSig : f.famVar;
}

// Log likelihood of the family's traits given famMean, the residual
// variance, qtlGeno and parVal. The inner loop of the program: allocates
// nothing.
double famLogLik(int nQTL, double variance, const FamilyData& fam, const Table<double>& parVal);

// famLogLik under the chain state's variance model.
inline double familyLogLik(const SamplerState& st, const FamilyData& f,
                           const Table<double>& parVal) {
  return famLogLik(st.nQTL, residualVariance(st, f), f, parVal);
}

// familyLogLik of the families fams[list[0..n-1]] (with a null list: fams[0
// .. n-1]), written to out[list[k]] (out[k]): the same values as one call per
// family. With a variance given, every family is evaluated under it instead
// of its own. Families are taken a few at a time and their sums advanced side
// by side: each sum is still its own, in progeny order, but the additions of
// one no longer wait for those of another. Allocates nothing.
void familyLogLiks(const SamplerState& st, const std::vector<FamilyData>& fams, const int* list,
                   int n, const Table<double>& parVal, double* out,
                   const double* variance = nullptr);

}  // namespace engine
