// Genotype draws of whole rows.
#include "engine/moves/genodraw.h"

#include <algorithm>

namespace engine {

namespace {

Flank placeOf(const FlankRef& r) {
  return Flank{r.kind != FlankRef::kNone, '8', r.pos};
}

// The genotype characters of a flank, one per progeny: a marker row as it
// stands, a QTL row as '0' + code. Absent flanks give '8' (ignored).
struct FlankCodes {
  const char* marker = nullptr;  // the marker row, or null
  const int* qtl = nullptr;      // the QTL row, or null

  FlankCodes(const FamilyData& fam, const FlankRef& r) {
    if (r.kind == FlankRef::kMarker) marker = fam.geno[r.index];
    if (r.kind == FlankRef::kQtl) qtl = fam.qtlGeno[r.index];
  }
  char operator[](int i) const {
    if (marker) return marker[i];
    if (qtl) return static_cast<char>('0' + qtl[i]);
    return '8';
  }
};

}  // namespace

void RowDrawTable::reset(CrossType type, const FlankRef& left, const FlankRef& right, double x) {
  crossType = type;
  geometry = flankGeometry(placeOf(left), placeOf(right), x);
  for (auto& row : ready)
    for (bool& r : row) r = false;
}

void RowDrawTable::fill(int a, int b, char cL, char cR) {
  double P[3];
  flankWeights(crossType, geometry, cL, cR, P);
  cell[a][b] = drawThresholds(crossType, P[0], P[1], P[2]);
  ready[a][b] = true;
}

int RowDrawTable::drawDirect(char cL, char cR, double u) const {
  double P[3];
  flankWeights(crossType, geometry, cL, cR, P);
  return drawQtlGeno(crossType, P[0], P[1], P[2], u);
}

void drawQtlRow(CrossType crossType, FamilyData& fam, int q, const SamplerState& st,
                numerics::Rng& rng) {
  const int c = st.qtlChr[q];
  const int qFirst = firstQtlOf(c, st.nQtlPerChr.data());
  FlankRef left, right;
  qtlFlankRefs(fam, c, q, st.qDist.data(), qFirst, qFirst + st.nQtlPerChr[c] - 1, left, right);
  RowDrawTable table;
  table.reset(crossType, left, right, st.qDist[q]);
  const FlankCodes codeL(fam, left);
  const FlankCodes codeR(fam, right);
  int* gq = fam.qtlGeno[q];
  // The row's uniforms come in blocks, one per progeny in progeny order.
  constexpr int kBlock = 256;
  double u[kBlock];
  for (int i0 = 0; i0 < fam.nInd; i0 += kBlock) {
    const int n = std::min(kBlock, fam.nInd - i0);
    numerics::unifDraws(rng, u, n);
    for (int k = 0; k < n; ++k) gq[i0 + k] = table.draw(codeL[i0 + k], codeR[i0 + k], u[k]);
  }
}

}  // namespace engine
