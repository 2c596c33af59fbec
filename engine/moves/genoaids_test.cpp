#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/moves/genodraw.h"
#include "engine/moves/mixing.h"
#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

// Genotypes drawn from their flanks (so each has weight above 0) and traits
// made from them with a tiny residual variance: the genotypes are then all
// but certain given the traits.
void traitsFromGenotypes(TestChain& s) {
  for (FamilyData& f : s.fams)
    for (int q = 0; q < s.st.nQTL; ++q) drawQtlRow(s.set.crossType, f, q, s.st, s.rng);
  s.st.allSig = 1e-4;
  movetest::refreshAll(s);
  for (FamilyData& f : s.fams)
    for (int i = 0; i < f.nInd; ++i)
      f.y[i] = f.famMean - subtractQtlEffects(0.0, f, i, s.st.nQTL, s.st.parVal);
  movetest::refreshAll(s);
}

TEST(GenotypeAids, GibbsDrawRecoversGenotypesTheTraitsDetermine) {
  for (CrossType ct : {CrossType::F2, CrossType::BC1, CrossType::DHL}) {
    Spec sp;
    sp.crossType = ct;
    sp.nInd = 40;
    sp.qtl = {{0, 40.0}};  // one QTL: the draw of one row cannot lean on another wrong row
    sp.sigQ = 5.0;         // allele values far apart against the residual
    TestChain s;
    movetest::build(s, sp);
    traitsFromGenotypes(s);
    std::vector<std::vector<int>> truth;
    for (FamilyData& f : s.fams) {
      truth.emplace_back(f.qtlGeno[0], f.qtlGeno[0] + f.nInd);
      for (int i = 0; i < f.nInd; ++i) f.qtlGeno[0][i] = movetest::allowedCode(ct, 0.99);
    }
    MixingAids aids;
    initMixingAids(aids, s.set, s.genome);
    Chain ch = s.chain();
    ch.aids = &aids;
    updQGeno(ch);
    int same = 0, all = 0;
    for (std::size_t f = 0; f < s.fams.size(); ++f)
      for (int i = 0; i < s.fams[f].nInd; ++i, ++all)
        same += s.fams[f].qtlGeno[0][i] == truth[f][i];
    EXPECT_EQ(same, all) << static_cast<int>(ct);
    for (const FamilyData& f : s.fams) EXPECT_EQ(f.logL, familyLogLik(s.st, f, s.st.parVal));
  }
}

// Each progeny's draw worked out on its own: its flank weights times the
// normal density of its trait under each code (the other QTL as they stand),
// one uniform each, families, QTL and progeny in order. The draw must give
// the same codes from the same uniforms, flanks that allow one code only
// (both flanks the same F2 homozygote) and missing flanks included. The draw
// of the crowded rows only (updQGenoCrowded) must redraw just the rows of the
// two QTL that share a marker interval, and the others not at all.
TEST(GenotypeAids, GibbsDrawFollowsEachProgenysFullConditional) {
  struct Case {
    CrossType ct;
    bool crowdedOnly;
  };
  for (const Case& cs :
       {Case{CrossType::F2, false}, Case{CrossType::BC1, false}, Case{CrossType::RIL, false},
        Case{CrossType::F2, true}, Case{CrossType::DHL, true}}) {
    const CrossType ct = cs.ct;
    Spec sp = movetest::missingFlanksSpec(ct);
    // Markers every 25 cM on chromosome 0: 30 and 40 share an interval.
    if (cs.crowdedOnly) sp.qtl = {{0, 30.0}, {0, 40.0}, {0, 80.0}, {1, 20.0}};
    TestChain s, ref;
    for (TestChain* c : {&s, &ref}) {
      movetest::build(*c, sp);
      movetest::drawRowsFromFlanks(*c);
    }
    MixingAids aids;
    initMixingAids(aids, s.set, s.genome);
    Chain ch = s.chain();
    ch.aids = &aids;
    if (cs.crowdedOnly)
      updQGenoCrowded(ch);
    else
      updQGeno(ch);

    const SamplerState& st = ref.st;
    int drawnRows = 0;
    for (FamilyData& f : ref.fams) {
      const double v = residualVariance(st, f);
      for (int q = 0; q < st.nQTL; ++q) {
        if (cs.crowdedOnly) {
          const int c = st.qtlChr[q];
          const int first = firstQtlOf(c, st.nQtlPerChr.data());
          FlankRef left, right;
          qtlFlankRefs(f, c, q, st.qDist.data(), first, first + st.nQtlPerChr[c] - 1, left, right);
          if (left.kind != FlankRef::kQtl && right.kind != FlankRef::kQtl) continue;
        }
        ++drawnRows;
        for (int i = 0; i < f.nInd; ++i) {
          double P[3];
          qtlGenoProb(ct, f, i, q, st.qDist.data(), st.qtlChr.data(), st.nQtlPerChr.data(), P);
          if (!(P[0] + P[1] + P[2] > 0.0)) P[0] = P[1] = P[2] = 1.0;  // no flank tells
          const double rest = subtractQtlEffects(f.y[i] - f.famMean, f, i, st.nQTL, st.parVal, q);
          double L[3];
          for (int g = 0; g < 3; ++g) {
            const double e = rest - qtlEffect(g, st.parVal[q], f.parent1, f.parent2);
            L[g] = -e * e / (2.0 * v);
          }
          const double top = std::max({L[0], L[1], L[2]});
          f.qtlGeno[q][i] =
              drawQtlGeno(ct, P[0] * std::exp(L[0] - top), P[1] * std::exp(L[1] - top),
                          P[2] * std::exp(L[2] - top), numerics::unifDraw(ref.rng));
        }
      }
    }
    if (cs.crowdedOnly) {
      EXPECT_EQ(drawnRows, 2 * static_cast<int>(ref.fams.size()));
    }
    for (const FamilyData& f : s.fams) EXPECT_EQ(f.logL, familyLogLik(s.st, f, s.st.parVal));
    for (std::size_t f = 0; f < s.fams.size(); ++f)
      for (int q = 0; q < st.nQTL; ++q)
        EXPECT_EQ(
            std::vector<int>(s.fams[f].qtlGeno[q], s.fams[f].qtlGeno[q] + s.fams[f].nInd),
            std::vector<int>(ref.fams[f].qtlGeno[q], ref.fams[f].qtlGeno[q] + ref.fams[f].nInd))
            << "cross " << static_cast<int>(ct) << ", family " << f << ", QTL " << q;
    EXPECT_EQ(numerics::unifDraw(s.rng), numerics::unifDraw(ref.rng));
  }
}

TEST(GenotypeAids, PositionStepKeepsGenotypesAndLikelihoods) {
  TestChain s;
  movetest::build(s, Spec{});
  MixingAids aids;
  initMixingAids(aids, s.set, s.genome);
  aids.rad[kRadQPosLocal] = 15.0;
  Chain ch = s.chain();
  ch.aids = &aids;
  std::vector<double> logL;
  std::vector<std::vector<int>> rows;
  for (const FamilyData& f : s.fams) {
    logL.push_back(f.logL);
    for (int q = 0; q < s.st.nQTL; ++q) rows.emplace_back(f.qtlGeno[q], f.qtlGeno[q] + f.nInd);
  }
  bool moved = false;
  for (int it = 0; it < 50; ++it) {
    const double x = s.st.qGenPos[0];
    updQPosCarry(ch);
    moved = moved || s.st.qGenPos[0] != x;
  }
  EXPECT_TRUE(moved);
  for (std::size_t f = 0; f < s.fams.size(); ++f) {
    EXPECT_EQ(s.fams[f].logL, logL[f]);
    EXPECT_EQ(s.fams[f].logL, familyLogLik(s.st, s.fams[f], s.st.parVal));
  }
  std::size_t k = 0;
  for (const FamilyData& f : s.fams)
    for (int q = 0; q < s.st.nQTL; ++q)
      EXPECT_EQ(std::vector<int>(f.qtlGeno[q], f.qtlGeno[q] + f.nInd), rows[k++]);
}

}  // namespace
}  // namespace engine
