// Genotype draws of whole rows.
#include "engine/moves/genodraw.h"

#include <algorithm>

namespace engine {

namespace {

Flank placeOf(const FlankRef& r) {
  return Flank{r.kind != FlankRef::kNone, '8', r.pos};
}

// The genotype characters of one flank, one per progeny: a marker row's
// bytes as they stand (the draw table reads a flag of missing data as its
// code), a QTL row as '0' + code, or '8' (ignored) for an absent flank. One
// type per kind, so a row's loop carries no test of the kind.
struct MarkerCodes {
  const char* row;  // the marker row of the family's table
  char operator[](int i) const { return row[i]; }
};
struct QtlCodes {
  const int* row;  // the QTL row of the family's table
  char operator[](int i) const { return static_cast<char>('0' + row[i]); }
};
struct NoCodes {
  char operator[](int) const { return '8'; }
};

// Draws gq[0..n-1] with one uniform each, in progeny order. The uniforms come
// from a run inlined into the loop, so the generator's serial chain for the
// next progeny overlaps the table look-up of this one.
template <class L, class R>
void drawRow(RowDrawTable& table, L codeL, R codeR, int* gq, int n, numerics::Rng& rng) {
  numerics::UnifRun run(rng);
  for (int i = 0; i < n; ++i) gq[i] = table.draw(codeL[i], codeR[i], run.next());
}

template <class L>
void drawRowRight(RowDrawTable& table, L codeL, const FamilyData& fam, const FlankRef& right,
                  int* gq, numerics::Rng& rng) {
  switch (right.kind) {
    case FlankRef::kMarker:
      drawRow(table, codeL, MarkerCodes{fam.geno[right.index]}, gq, fam.nInd, rng);
      break;
    case FlankRef::kQtl:
      drawRow(table, codeL, QtlCodes{fam.qtlGeno[right.index]}, gq, fam.nInd, rng);
      break;
    default:
      drawRow(table, codeL, NoCodes{}, gq, fam.nInd, rng);
      break;
  }
}

}  // namespace

void RowDrawTable::reset(CrossType type, const FlankRef& left, const FlankRef& right, double x) {
  crossType = type;
  geometry = flankGeometry(placeOf(left), placeOf(right), x);
  for (auto& row : ready)
    for (bool& r : row) r = false;
}

void RowDrawTable::fill(int a, int b, char cL, char cR) {
  double P[3];
  flankWeights(crossType, geometry, genoCode(cL), genoCode(cR), P);
  cell[a][b] = drawThresholds(crossType, P[0], P[1], P[2]);
  ready[a][b] = true;
}

int RowDrawTable::drawDirect(char cL, char cR, double u) const {
  double P[3];
  flankWeights(crossType, geometry, genoCode(cL), genoCode(cR), P);
  return drawQtlGeno(crossType, P[0], P[1], P[2], u);
}

void drawQtlRow(CrossType crossType, FamilyData& fam, int q, const SamplerState& st,
                numerics::Rng& rng) {
  FlankRef left, right;
  qtlFlankRefs(fam, st, q, left, right);
  RowDrawTable table;
  table.reset(crossType, left, right, st.qDist[q]);
  int* gq = fam.qtlGeno[q];
  if (fam.nInd <= 0) return;
  switch (left.kind) {
    case FlankRef::kMarker:
      drawRowRight(table, MarkerCodes{fam.geno[left.index]}, fam, right, gq, rng);
      break;
    case FlankRef::kQtl:
      drawRowRight(table, QtlCodes{fam.qtlGeno[left.index]}, fam, right, gq, rng);
      break;
    default:
      drawRowRight(table, NoCodes{}, fam, right, gq, rng);
      break;
  }
}

}  // namespace engine
