// Genotype draws of whole rows: every progeny of a family at one locus, from
// the locus's flanks. The flanks, their recombination fractions and the draw
// thresholds are the same for the whole family except for the flanks' codes,
// so they are worked out once per row and looked up per progeny.
#pragma once

#include <array>

#include "engine/data/model.h"
#include "engine/moves/likelihood.h"
#include "numerics/random.h"

namespace engine {

// The draw thresholds of one locus in one family for each pair of flank
// codes, filled on first use. Codes are indexed '0' 0, '1' 1, '2' 2, '8' 3,
// with or without the flag of a marker genotype missing in the data; an
// absent flank uses index 0.
struct RowDrawTable {
  CrossType crossType = CrossType::F2;  // cross type of the analysis, set by reset
  FlankGeometry geometry;               // recombination fractions of the locus and its flanks
  DrawThresholds cell[4][4];            // [left code][right code]
  bool ready[4][4] = {};                // whether the cell is filled

  // Sets the geometry for a locus at x between flanks left and right and
  // empties the table.
  void reset(CrossType crossType, const FlankRef& left, const FlankRef& right, double x);

  // The code drawn with the uniform u for flank codes cL and cR (each '0',
  // '1', '2' or '8', flagged or not; ignored where its flank is absent): the same code as
  // drawQtlGeno on flankWeights of these codes.
  int draw(char cL, char cR, double u) {
    const int a = codeIndex(cL);
    const int b = codeIndex(cR);
    if ((a | b) < 0) return drawDirect(cL, cR, u);
    if (!ready[a][b]) fill(a, b, cL, cR);
    return drawWithThresholds(crossType, cell[a][b], u);
  }

 private:
  // '0' 0, '1' 1, '2' 2, '8' 3 (flagged or not), any other character -1; a
  // look-up keeps the per-progeny path free of branches and masks on the
  // codes.
  static int codeIndex(char c) { return kCodeIndex[static_cast<unsigned char>(c)]; }
  static constexpr std::array<signed char, 256> kCodeIndex = [] {
    std::array<signed char, 256> t{};
    for (signed char& v : t) v = -1;
    const char codes[] = {'0', '1', '2', '8'};
    for (signed char k = 0; k < 4; ++k) {
      t[static_cast<unsigned char>(codes[k])] = k;
      t[static_cast<unsigned char>(codes[k] | kMissingInData)] = k;
    }
    return t;
  }();
  void fill(int a, int b, char cL, char cR);
  int drawDirect(char cL, char cR, double u) const;
};

// Redraws qtlGeno[q] of every progeny of fam from the flanks of QTL q, one
// uniform per progeny in progeny order.
void drawQtlRow(CrossType crossType, FamilyData& fam, int q, const SamplerState& st,
                numerics::Rng& rng);

}  // namespace engine
