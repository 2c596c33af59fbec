// Missing marker genotypes as latent variables: every genotype that was
// missing in the data is redrawn once per sweep from its nearest flanking
// loci on its own chromosome (the neighbouring markers, or a QTL lying
// between the marker and a neighbour). The traits do not enter, so there is
// no acceptance step.
//
// Where the family has a single informative marker on the chromosome, the
// flanks are the nearest QTL on either side; with none at all, every code the
// cross type allows is equally likely.
#include <bit>
#include <cstdint>

#include "engine/data/family.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

void UpdateMrk(Chain& ch) {
  const CrossType crossType = ch.set.crossType;
  const SamplerState& st = ch.st;
  const double* qDist = st.qDist.data();
  for (FamilyData& fam : ch.fams) {
    const std::size_t words = (static_cast<std::size_t>(fam.nMark) + 63) / 64;
    const bool indexed = fam.missBits.size() == words * static_cast<std::size_t>(fam.nInd);
    for (int i = 0; i < fam.nInd; ++i) {
      int cCur = -1, qFirst = 0, qLast = -1;
      // Redraws progeny i's genotype at marker m, missing in the data.
      auto redraw = [&](int m) {
        const int c = fam.markChr[m];
        if (c != cCur) {
          cCur = c;
          qFirst = firstQtlOf(c, st.nQtlPerChr.data());
          qLast = qFirst + st.nQtlPerChr[c] - 1;
        }
        FlankRef left, right;
        markerFlankRefs(fam, m, qDist, qFirst, qLast, left, right);
        const double u = numerics::unifDraw(ch.rng);
        double P[3];
        flankProb(crossType, resolveFlank(fam, left, i), resolveFlank(fam, right, i),
                  fam.markPos[m], P);
        const int code = drawQtlGeno(crossType, P[0], P[1], P[2], u);
        fam.geno[m][i] = withGenoCode(fam.geno[m][i], static_cast<char>('0' + code));
      };
      if (indexed) {
        // The set bits of the progeny's words, in marker order: a dense map's
        // column is not walked byte by byte.
        const std::uint64_t* bits = fam.missBits.data() + i * words;
        for (std::size_t w = 0; w < words; ++w)
          for (std::uint64_t x = bits[w]; x != 0; x &= x - 1)
            redraw(static_cast<int>(w * 64 + std::countr_zero(x)));
      } else {
        for (int m = 0; m < fam.nMark; ++m)
          if (missingInData(fam.geno[m][i])) redraw(m);
      }
    }
  }
}

}  // namespace engine
