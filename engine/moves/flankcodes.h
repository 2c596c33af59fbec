// The flank codes of a QTL row read progeny by progeny, for the genotype
// aids: one reader type per kind of flank, so a row's loop carries no test
// of the kind, and the normalised flank weights of a pair of codes.
#pragma once

#include <array>

#include "engine/data/model.h"
#include "engine/moves/likelihood.h"

namespace engine {

// The genotype characters of one flank, one per progeny, as resolveFlank
// gives them: a marker row's codes, a QTL row as '0' + code, or '8' for an
// absent flank.
struct MarkerFlankCodes {
  const char* row;  // the marker row of the family's table
  char operator[](int i) const { return genoCode(row[i]); }
};
struct QtlFlankCodes {
  const int* row;  // the QTL row of the family's table
  char operator[](int i) const { return static_cast<char>('0' + row[i]); }
};
struct NoFlankCodes {
  char operator[](int) const { return '8'; }
};

// Calls f(left codes, right codes) with the reader type of each flank.
template <class F>
void withFlankCodes(const FamilyData& fam, const FlankRef& left, const FlankRef& right, F&& f) {
  auto withRight = [&](auto codesL) {
    switch (right.kind) {
      case FlankRef::kMarker:
        f(codesL, MarkerFlankCodes{fam.geno[right.index]});
        break;
      case FlankRef::kQtl:
        f(codesL, QtlFlankCodes{fam.qtlGeno[right.index]});
        break;
      default:
        f(codesL, NoFlankCodes{});
        break;
    }
  };
  switch (left.kind) {
    case FlankRef::kMarker:
      withRight(MarkerFlankCodes{fam.geno[left.index]});
      break;
    case FlankRef::kQtl:
      withRight(QtlFlankCodes{fam.qtlGeno[left.index]});
      break;
    default:
      withRight(NoFlankCodes{});
      break;
  }
}

// Index of a flank code: '0' 0, '1' 1, '2' 2, and 3 for the missing code
// '8' (the only other code a flank gives; an absent flank gives it too, and
// the weights ignore it there).
inline constexpr std::array<unsigned char, 256> kFlankCodeIndex = [] {
  std::array<unsigned char, 256> t{};
  for (unsigned char& v : t) v = 3;
  t['0'] = 0, t['1'] = 1, t['2'] = 2;
  return t;
}();
inline int flankCodeIndex(char c) {
  return kFlankCodeIndex[static_cast<unsigned char>(c)];
}
// The code of index k.
inline char flankCodeOf(int k) {
  return "0128"[k];
}

// The normalised flank weights W of a QTL's genotype codes for flank codes
// cL, cR and the QTL's flank geometry.
inline void genoWeights(CrossType crossType, const FlankGeometry& geo, char cL, char cR,
                        double W[3]) {
  flankWeights(crossType, geo, cL, cR, W);
  double s = W[0] + W[1] + W[2];
  if (!(s > 0.0)) {
    W[0] = W[1] = W[2] = 1.0;  // as the draw does for a non-positive sum
    s = 3.0;
  }
  W[0] /= s, W[1] /= s, W[2] /= s;
}

// The flank geometry of a locus at x between the flanks left and right.
inline FlankGeometry refGeometry(const FlankRef& left, const FlankRef& right, double x) {
  return flankGeometry(Flank{left.kind != FlankRef::kNone, '8', left.pos},
                       Flank{right.kind != FlankRef::kNone, '8', right.pos}, x);
}

}  // namespace engine
