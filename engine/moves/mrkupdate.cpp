// Missing marker genotypes as latent variables: every genotype that was
// missing in the data is redrawn once per sweep from its nearest flanking
// loci on its own chromosome (the neighbouring markers, or a QTL lying
// between the marker and a neighbour). The traits do not enter, so there is
// no acceptance step.
//
// Where the family has a single informative marker on the chromosome, the
// flanks are the nearest QTL on either side; with none at all, every code the
// cross type allows is equally likely.
#include "engine/moves/likelihood.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

namespace {

// The QTL slots of one chromosome, qFirst .. qLast, for one progeny.
struct QtlRange {
  int qFirst = 0;
  int qLast = -1;
  const double* qDist = nullptr;
  const FamilyData* fam = nullptr;
  int i = 0;

  void flank(int l, Flank& f) const {
    f.present = true;
    f.code = static_cast<char>('0' + fam->qtlGeno[l][i]);
    f.pos = qDist[l];
  }
  // The QTL of largest index with lo < qDist < hi (lo ignored unless bounded).
  void largestBelow(double lo, double hi, bool bounded, Flank& f) const {
    for (int l = qLast; l >= qFirst; --l) {
      if (qDist[l] < hi && (!bounded || qDist[l] > lo)) {
        flank(l, f);
        return;
      }
    }
  }
  // The QTL of smallest index with lo < qDist < hi (hi ignored unless bounded).
  void smallestAbove(double lo, double hi, bool bounded, Flank& f) const {
    for (int l = qFirst; l <= qLast; ++l) {
      if (qDist[l] > lo && (!bounded || qDist[l] < hi)) {
        flank(l, f);
        return;
      }
    }
  }
};

}  // namespace

void UpdateMrk(Chain& ch) {
  const int crossType = ch.set.crossType;
  const SamplerState& st = ch.st;
  for (FamilyData& fam : ch.fams) {
    for (int i = 0; i < fam.nInd; ++i) {
      QtlRange qr;
      qr.qDist = st.qDist.data();
      qr.fam = &fam;
      qr.i = i;
      int cCur = -1;
      for (int m = 0; m < fam.nMark; ++m) {
        if (fam.missFlag[m][i] != 7) continue;
        const int c = fam.markChr[m];
        if (c != cCur) {
          cCur = c;
          int qFirst = 0;
          for (int cc = 0; cc < c; ++cc) qFirst += st.nQtlPerChr[cc];
          qr.qFirst = qFirst;
          qr.qLast = qFirst + st.nQtlPerChr[c] - 1;
        }
        const int first = fam.markFirst[c];
        const int last = first + fam.nMarkPerChr[c] - 1;
        const double x = fam.markPos[m];

        Flank left, right;
        auto marker = [&](int k, Flank& f) {
          f.present = true;
          f.code = fam.geno[k][i];
          f.pos = fam.markPos[k];
        };
        if (first == last) {
          qr.largestBelow(0.0, x, false, left);
          qr.smallestAbove(x, 0.0, false, right);
        } else if (m == first) {
          marker(m + 1, right);
          qr.smallestAbove(x, fam.markPos[m + 1], true, right);
          qr.largestBelow(0.0, x, false, left);
        } else if (m == last) {
          marker(m - 1, left);
          qr.largestBelow(fam.markPos[m - 1], x, true, left);
          qr.smallestAbove(x, 0.0, false, right);
        } else {
          marker(m - 1, left);
          qr.largestBelow(fam.markPos[m - 1], x, true, left);
          marker(m + 1, right);
          qr.smallestAbove(x, fam.markPos[m + 1], true, right);
        }
        const double u = numerics::unifDraw(ch.rng);
        double P[3];
        flankProb(crossType, left, right, x, P);
        fam.geno[m][i] = static_cast<char>('0' + drawQtlGeno(crossType, P[0], P[1], P[2], u));
      }
    }
  }
}

}  // namespace engine
