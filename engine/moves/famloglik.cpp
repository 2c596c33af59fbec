// The family log likelihood, one family at a time or a few side by side.
//
// Layout the loops rely on: qtlGeno holds one row per QTL, contiguous in the
// progeny, and y is contiguous in the progeny. The progeny are taken in
// blocks: each block's means start at famMean and take the QTL effects in QTL
// order, one QTL row at a time, so every mean is the same sum, in the same
// order, as one progeny at a time; the normal terms of the block are formed
// into a buffer and then added to the family's sum in progeny order.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/moves/likelihood.h"
#include "numerics/random.h"

namespace engine {

namespace {

constexpr int kBlock = 128;  // progeny per block
constexpr int kGroup = 4;    // families whose sums advance side by side

// What a family's terms need besides its tables.
struct FamilyTerms {
  const FamilyData* fam = nullptr;  // the family
  double v = 1.0;                   // its residual variance
  double logNorm = 0.0;             // log sqrt(2 pi v), the normal density's constant term
  double effect[maxQTL][3];         // effect[q][g]: QTL q's effect on genotype g (q < nQTL set)
};

// logNorm is numerics::logNormConst(v), which the caller may have at hand.
void setUp(FamilyTerms& t, int nQTL, const FamilyData& fam, double v, double logNorm,
           const Table<double>& parVal) {
  t.fam = &fam;
  t.v = v;
  // The constant term is taken out of the loop; every term is the same
  // double as numerics::logNormPdf's.
  t.logNorm = logNorm;
  for (int q = 0; q < nQTL; ++q)
    for (int g = 0; g < 3; ++g) t.effect[q][g] = qtlEffect(g, parVal[q], fam.parent1, fam.parent2);
}

// The normal terms of progeny i0 .. i0+n-1 into m[0..n-1], which shares no
// memory with t.
inline void blockTerms(const FamilyTerms& t, int nQTL, int i0, int n, double* __restrict m) {
  const FamilyData& fam = *t.fam;
  const double* y = fam.y.data() + i0;
  for (int k = 0; k < n; ++k) m[k] = fam.famMean;
  // Four QTL rows per pass keep the mean in a register between them; the
  // effects are still added one QTL after the other.
  int q = 0;
  for (; q + 4 <= nQTL; q += 4) {
    const int* g0 = fam.qtlGeno[q] + i0;
    const int* g1 = fam.qtlGeno[q + 1] + i0;
    const int* g2 = fam.qtlGeno[q + 2] + i0;
    const int* g3 = fam.qtlGeno[q + 3] + i0;
    const double* e0 = t.effect[q];
    const double* e1 = t.effect[q + 1];
    const double* e2 = t.effect[q + 2];
    const double* e3 = t.effect[q + 3];
    for (int k = 0; k < n; ++k) {
      double x = e0[g0[k]] + m[k];
      x = e1[g1[k]] + x;
      x = e2[g2[k]] + x;
      m[k] = e3[g3[k]] + x;
    }
  }
  for (; q < nQTL; ++q) {
    const int* g = fam.qtlGeno[q] + i0;
    const double* e = t.effect[q];
    for (int k = 0; k < n; ++k) m[k] = e[g[k]] + m[k];
  }
  const double v = t.v;
  const double logNorm = t.logNorm;
  for (int k = 0; k < n; ++k) {
    const double e = y[k] - m[k];
    m[k] = -(e * e) / v * 0.5 - logNorm;
  }
}

// The log likelihoods of g families (at most kGroup) into out[0..g-1]. Each
// sum starts at 0 and takes its family's terms in progeny order. With a full
// group the four sums of a block advance in one loop, as far as every family
// has progeny, so the latency of one addition hides behind the others.
void groupLogLik(int nQTL, const FamilyTerms* t, int g, double* out) {
  double m[kGroup][kBlock];
  double L[kGroup] = {};
  int nIndMax = 0;
  for (int f = 0; f < g; ++f) nIndMax = std::max(nIndMax, t[f].fam->nInd);
  for (int i0 = 0; i0 < nIndMax; i0 += kBlock) {
    int n[kGroup];
    int common = 0;
    for (int f = 0; f < g; ++f) {
      n[f] = std::clamp(t[f].fam->nInd - i0, 0, kBlock);
      blockTerms(t[f], nQTL, i0, n[f], m[f]);
    }
    if (g == kGroup) {
      common = std::min(std::min(n[0], n[1]), std::min(n[2], n[3]));
      double L0 = L[0], L1 = L[1], L2 = L[2], L3 = L[3];
      for (int k = 0; k < common; ++k) {
        L0 = L0 + m[0][k];
        L1 = L1 + m[1][k];
        L2 = L2 + m[2][k];
        L3 = L3 + m[3][k];
      }
      L[0] = L0, L[1] = L1, L[2] = L2, L[3] = L3;
    }
    for (int f = 0; f < g; ++f) {
      double s = L[f];
      for (int k = common; k < n[f]; ++k) s = s + m[f][k];
      L[f] = s;
    }
  }
  for (int f = 0; f < g; ++f) out[f] = L[f];
}

}  // namespace

double famLogLik(int nQTL, double variance, const FamilyData& fam, const Table<double>& parVal) {
  FamilyTerms t;
  setUp(t, nQTL, fam, variance, numerics::logNormConst(variance), parVal);
  double L;
  groupLogLik(nQTL, &t, 1, &L);
  return L;
}

void familyLogLiks(const SamplerState& st, const std::vector<FamilyData>& fams, const int* list,
                   int n, const Table<double>& parVal, double* out, const double* variance) {
  FamilyTerms t[kGroup];
  double L[kGroup];
  // With one variance for all families its constant term is worked out once;
  // it is the same double each time, so it is kept while the variance repeats.
  bool haveLast = false;
  double lastV = 0.0;
  double lastLogNorm = 0.0;
  for (int k0 = 0; k0 < n; k0 += kGroup) {
    const int g = std::min(kGroup, n - k0);
    for (int j = 0; j < g; ++j) {
      const int f = list ? list[k0 + j] : k0 + j;
      const FamilyData& fam = fams[f];
      const double v = variance ? *variance : residualVariance(st, fam);
      if (!haveLast || std::memcmp(&v, &lastV, sizeof v) != 0) {
        haveLast = true;
        lastV = v;
        lastLogNorm = numerics::logNormConst(v);
      }
      setUp(t[j], st.nQTL, fam, v, lastLogNorm, parVal);
    }
    groupLogLik(st.nQTL, t, g, L);
    for (int j = 0; j < g; ++j) out[list ? list[k0 + j] : k0 + j] = L[j];
  }
}

}  // namespace engine
