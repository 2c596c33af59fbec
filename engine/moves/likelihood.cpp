// The genetic model: Haldane transitions between neighbouring loci, genotype
// weights from the nearest flanks, the genotype draw and the family likelihood.
#include "engine/moves/likelihood.h"

#include <cmath>

namespace engine {

namespace {

// Allowed genotype characters of the two-code cross types.
void allowedCodes(int crossType, char& k0, char& k1, int& i0, int& i1) {
  switch (crossType) {
    case kBC1:
      k0 = '0', k1 = '1', i0 = 0, i1 = 1;
      break;
    case kBC2:
      k0 = '1', k1 = '2', i0 = 1, i1 = 2;
      break;
    default:  // DHL and RIL
      k0 = '0', k1 = '2', i0 = 0, i1 = 2;
      break;
  }
}

// F2 weights with a single flank of code c at distance d.
void f2OneFlank(char c, double d, double P[3]) {
  const double r = haldane(d);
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
    default:
      break;
  }
}

// F2 weights between a left flank (cL, pL) and a right flank (cR, pR).
void f2TwoFlank(char cL, char cR, double pL, double pR, double x, double P[3]) {
  const double rLR = haldane(pR - pL);
  const double rLQ = haldane(x - pL);
  const double rQR = haldane(pR - x);
  const double D = rLR * rLR;
  const double E = rLR * rLR + (1.0 - rLR) * (1.0 - rLR);
  if (cL < '0' || cL > '2' || cR < '0' || cR > '2') return;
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

}  // namespace

double haldane(double d) {
  return 0.5 * (1.0 - std::exp(-0.02 * d));
}

double flankTrans(int crossType, char a, char b, double pa, double pb) {
  double r = haldane(pb - pa);
  if (crossType == kRIL) r = 2.0 * r / (1.0 + 2.0 * r);
  if (a > '6') a = static_cast<char>(a - 7);
  if (b > '6') b = static_cast<char>(b - 7);
  return a == b ? 1.0 - r : r;
}

void flankProb(int crossType, const Flank& left, const Flank& right, double x, double P[3]) {
  P[0] = P[1] = P[2] = 0.0;
  if (crossType == kF2) {
    if (left.present && right.present) {
      f2TwoFlank(left.code, right.code, left.pos, right.pos, x, P);
    } else if (right.present) {
      f2OneFlank(right.code, right.pos - x, P);
    } else if (left.present) {
      f2OneFlank(left.code, x - left.pos, P);
    } else {
      P[0] = P[1] = P[2] = 1.0;
    }
    return;
  }
  char k0, k1;
  int i0, i1;
  allowedCodes(crossType, k0, k1, i0, i1);
  if (left.present && right.present) {
    P[i0] = flankTrans(crossType, left.code, k0, left.pos, x) *
            flankTrans(crossType, k0, right.code, x, right.pos);
    P[i1] = flankTrans(crossType, left.code, k1, left.pos, x) *
            flankTrans(crossType, k1, right.code, x, right.pos);
  } else if (right.present) {
    P[i0] = flankTrans(crossType, k0, right.code, x, right.pos);
    P[i1] = flankTrans(crossType, k1, right.code, x, right.pos);
  } else if (left.present) {
    P[i0] = flankTrans(crossType, left.code, k0, left.pos, x);
    P[i1] = flankTrans(crossType, left.code, k1, left.pos, x);
  } else {
    P[i0] = P[i1] = 1.0;
  }
}

// Flanks are searched on the QTL's own chromosome only. Markers are the
// family's informative markers of that chromosome; a QTL lying strictly
// between the locus and the marker flank on the same side takes the marker's
// place. With no informative marker on the chromosome the flanks are the
// nearest QTL on either side, if any.
void qtlGenoProb(int crossType, const FamilyData& fam, int i, int q, const double* qDist,
                 const int* qtlChr, const int* nQtlPerChr, double P[3]) {
  const int c = qtlChr[q];
  const double x = qDist[q];
  int qFirst = 0;
  for (int cc = 0; cc < c; ++cc) qFirst += nQtlPerChr[cc];
  const int qLast = qFirst + nQtlPerChr[c] - 1;
  const int K = fam.nMarkPerChr[c];
  const int mFirst = fam.markFirst[c];
  const double* pos = fam.markPos.data() + mFirst;

  Flank left, right;
  auto qtlFlank = [&](int l, Flank& f) {
    f.present = true;
    f.code = static_cast<char>('0' + fam.qtlGeno[l][i]);
    f.pos = qDist[l];
  };
  auto markFlank = [&](int k, Flank& f) {
    f.present = true;
    f.code = fam.geno[mFirst + k][i];
    f.pos = pos[k];
  };
  // Largest QTL index below q whose position lies strictly inside (lo, hi).
  auto leftQtl = [&](double lo, double hi, bool bounded, Flank& f) {
    for (int l = q - 1; l >= qFirst; --l) {
      if (qDist[l] < hi && (!bounded || qDist[l] > lo)) {
        qtlFlank(l, f);
        return;
      }
    }
  };
  // Smallest QTL index above q whose position lies strictly inside (lo, hi).
  auto rightQtl = [&](double lo, double hi, bool bounded, Flank& f) {
    for (int l = q + 1; l <= qLast; ++l) {
      if (qDist[l] > lo && (!bounded || qDist[l] < hi)) {
        qtlFlank(l, f);
        return;
      }
    }
  };

  if (K == 0) {
    leftQtl(0.0, x, false, left);
    rightQtl(x, 0.0, false, right);
  } else if (x < pos[0] || (K == 1 && x == pos[0])) {
    markFlank(0, right);
    rightQtl(x, pos[0], true, right);
    leftQtl(0.0, x, false, left);
  } else if (x > pos[K - 1]) {
    markFlank(K - 1, left);
    leftQtl(pos[K - 1], x, true, left);
    rightQtl(x, 0.0, false, right);
  } else {
    int j = 0;
    while (j + 2 < K && pos[j + 1] < x) ++j;
    markFlank(j, left);
    markFlank(j + 1, right);
    leftQtl(pos[j], x, true, left);
    rightQtl(x, pos[j + 1], true, right);
  }
  flankProb(crossType, left, right, x, P);
}

int drawQtlGeno(int crossType, double P0, double P1, double P2, double u) {
  switch (crossType) {
    case kBC1: {
      double s = P0 + P1;
      if (!(s > 0.0)) s = 1.0;
      return u >= P0 / s ? 1 : 0;
    }
    case kBC2: {
      double s = P1 + P2;
      if (!(s > 0.0)) s = 1.0;
      return u >= P2 / s ? 1 : 2;
    }
    case kF2: {
      double s = P0 + P1 + P2;
      if (!(s > 0.0)) s = 1.0;
      const double p0 = P0 / s;
      const double p2 = P2 / s;
      if (u < p0) return 0;
      return u <= 1.0 - p2 ? 1 : 2;
    }
    default: {  // DHL and RIL
      double s = P0 + P2;
      if (!(s > 0.0)) s = 1.0;
      return u >= P0 / s ? 2 : 0;
    }
  }
}

void refreshParVal(int nPar, int nQTL, const std::vector<AlleleTable>& alleles,
                   const Table<double>& alVal, Table<double>& parVal) {
  for (int q = 0; q < nQTL; ++q) {
    const AlleleTable& t = alleles[q];
    const double* av = alVal[q];
    double* pv = parVal[q];
    for (int a = 0; a < nPar; ++a) {
      const int n = t.nParOfAl[a];
      for (int k = 0; k < n; ++k) pv[t.parOfAl[k][a]] = av[a];
    }
  }
}

double clampLogRatio(double d) {
  if (d >= 999.0) return 999.0;
  if (d <= -999.0) return -999.0;
  return d;
}

double famLogLik(int nQTL, double variance, const FamilyData& fam, const Table<double>& parVal) {
  const double v = variance == -1.0 ? fam.famVar : variance;
  const int p1 = fam.parent1;
  const int p2 = fam.parent2;
  const double* y = fam.y.data();
  // The normal log density of numerics::logNormPdf with its constant term
  // taken out of the loop; every term is the same double as that function's.
  const double logNorm = std::log(std::sqrt(v * 6.283185307));
  double L = 0.0;
  for (int i = 0; i < fam.nInd; ++i) {
    double m = fam.famMean;
    for (int q = 0; q < nQTL; ++q) {
      const int g = fam.qtlGeno[q][i];
      const double* pv = parVal[q];
      m = static_cast<double>(2 - g) * pv[p1] + static_cast<double>(g) * pv[p2] + m;
    }
    const double e = y[i] - m;
    L = L + (-(e * e) / v * 0.5 - logNorm);
  }
  return L;
}

}  // namespace engine
