// The carried position step, one of the mixing aids: each QTL takes a local
// step (the tuned local radius, within the same window as the position move)
// keeping every genotype as it is. The target gives the genotypes of progeny
// i at QTL q the weight P(g | flanks of q) (the normalised flank weights at
// q's place) times the likelihood of i's trait; the trait likelihood does not
// change, so the ratio is the ratio of the genotype weights of all QTL rows
// (a step may change the flanks of the QTL next to it) times the ratio of the
// window widths, which corrects for the windows cut by neighbours and
// chromosome ends:
//   prod P(g | flanks at x') / prod P(g | flanks at x) x (hi - lo) / (hi' - lo').
// Without a resampling of the genotypes at every step, a QTL can follow the
// data's recombinations instead of waiting for a lucky joint redraw.
//
// Only the rows of the QTL and of its two neighbours can change: every other
// row keeps its flanks, place and genotypes, so its weights cancel. A
// neighbour's row counts only where the step changes its flanks (the step may
// also take the QTL onto the chromosome of a neighbour). The genotypes stay,
// so a row's log weight is the sum, over pairs of flank codes and genotype
// codes, of the number of its progeny with them times the log weight of the
// genotype: the progeny are counted once per row and family where the flanks
// stay the same, and only the few weights are worked out at both places.
#include "engine/moves/qcarry.h"

#include <algorithm>
#include <cmath>

#include "engine/moves/flankcodes.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

namespace {

// Where a QTL row finds its flanks in one state of the chain: its chromosome,
// the QTL slots of that chromosome, and the within-chromosome places of all
// QTL.
struct RowPlace {
  int chr = 0;                    // chromosome of the row's QTL
  int qFirst = 0;                 // first QTL slot of that chromosome
  int qLast = 0;                  // last QTL slot of that chromosome
  const double* qDist = nullptr;  // places of the QTL within their chromosomes, cM
};

RowPlace rowPlace(const SamplerState& st, int q, const double* qDist) {
  RowPlace p;
  p.chr = st.qtlChr[q];
  p.qFirst = firstQtlOf(p.chr, st.nQtlPerChr.data());
  p.qLast = p.qFirst + st.nQtlPerChr[p.chr] - 1;
  p.qDist = qDist;
  return p;
}

bool sameRef(const FlankRef& a, const FlankRef& b) {
  return a.kind == b.kind && a.index == b.index && a.pos == b.pos;
}

// count[a][b][g]: the progeny of one row with flank code indices a, b and
// genotype code g.
struct RowCounts {
  int count[4][4][3];
};

// Neighbouring progeny mostly share a cell, so even and odd progeny are
// counted apart: one count's increment need not wait for the one before.
template <class L, class R>
void countRow(L codesL, R codesR, const int* gq, int n, RowCounts& c) {
  int part[2][48] = {};
  auto cell = [&](int i) {
    return (flankCodeIndex(codesL[i]) * 4 + flankCodeIndex(codesR[i])) * 3 + gq[i];
  };
  int i = 0;
  for (; i + 1 < n; i += 2) {
    ++part[0][cell(i)];
    ++part[1][cell(i + 1)];
  }
  if (i < n) ++part[0][cell(i)];
  int* out = &c.count[0][0][0];
  for (int k = 0; k < 48; ++k) out[k] = part[0][k] + part[1][k];
}

void countRow(const FamilyData& fam, const FlankRef& left, const FlankRef& right, int q,
              RowCounts& c) {
  withFlankCodes(fam, left, right, [&](auto codesL, auto codesR) {
    countRow(codesL, codesR, fam.qtlGeno[q], fam.nInd, c);
  });
}

// The log genotype weight of a row's counted progeny at geometry geo.
double rowLogWeight(CrossType crossType, const FlankGeometry& geo, const RowCounts& c) {
  double s = 0.0;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const int* n = c.count[a][b];
      if (n[0] == 0 && n[1] == 0 && n[2] == 0) continue;
      double W[3];
      genoWeights(crossType, geo, flankCodeOf(a), flankCodeOf(b), W);
      for (int g = 0; g < 3; ++g)
        if (n[g] > 0) s += n[g] * std::log(W[g]);
    }
  return s;
}

// The log of the ratio of the genotype weights of rows first .. last after
// and before QTL `moved` stepped; before and after tell where each row found
// its flanks.
double carryLogRatio(CrossType crossType, const std::vector<FamilyData>& fams, int moved, int first,
                     int last, const RowPlace* before, const RowPlace* after) {
  double s = 0.0;
  for (const FamilyData& fam : fams) {
    for (int q = first; q <= last; ++q) {
      const RowPlace& b = before[q - first];
      const RowPlace& a = after[q - first];
      FlankRef oldL, oldR, newL, newR;
      qtlFlankRefs(fam, b.chr, q, b.qDist, b.qFirst, b.qLast, oldL, oldR);
      qtlFlankRefs(fam, a.chr, q, a.qDist, a.qFirst, a.qLast, newL, newR);
      const bool sameFlanks = sameRef(oldL, newL) && sameRef(oldR, newR);
      if (q != moved && sameFlanks) continue;  // the same weights on both sides
      RowCounts c;
      countRow(fam, oldL, oldR, q, c);
      const double wOld = rowLogWeight(crossType, refGeometry(oldL, oldR, b.qDist[q]), c);
      if (!sameFlanks) countRow(fam, newL, newR, q, c);
      const double wNew = rowLogWeight(crossType, refGeometry(newL, newR, a.qDist[q]), c);
      s += wNew - wOld;
    }
  }
  return s;
}

}  // namespace

QtlPlace carryQtl(Chain& ch, int i, double x, double& logRatio) {
  SamplerState& st = ch.st;
  const int first = std::max(i - 1, 0);
  const int last = std::min(i + 1, st.nQTL - 1);
  double qDistBefore[maxQTL];
  RowPlace before[3], after[3];
  std::copy(st.qDist.begin(), st.qDist.begin() + st.nQTL, qDistBefore);
  for (int q = first; q <= last; ++q) before[q - first] = rowPlace(st, q, qDistBefore);
  const QtlPlace old = placeQtl(ch, i, x);
  for (int q = first; q <= last; ++q) after[q - first] = rowPlace(st, q, st.qDist.data());
  logRatio = carryLogRatio(ch.set.crossType, ch.fams, i, first, last, before, after);
  return old;
}

void updQPosCarry(Chain& ch) {
  SamplerState& st = ch.st;
  const GenomeMap& g = ch.genome;
  const double r = ch.aids->rad[kRadQPosLocal];
  for (int i = 0; i < st.nQTL; ++i) {
    const QtlWindow w = qtlWindow(st, g, i, st.qGenPos[i], r);
    if (!(w.hi - w.lo > 0.0)) continue;
    const double xNew = w.lo + numerics::unifDraw(ch.rng) * (w.hi - w.lo);
    double d;
    const QtlPlace old = carryQtl(ch, i, xNew, d);
    const QtlWindow back = qtlWindow(st, g, i, xNew, r);
    const double a =
        std::min(1.0, std::exp(clampLogRatio(d)) * (w.hi - w.lo) / (back.hi - back.lo));
    noteAcceptance(ch.aids, st, kRadQPosLocal, a);
    if (numerics::unifDraw(ch.rng) >= a) restoreQtl(ch, i, old);
  }
}

}  // namespace engine
