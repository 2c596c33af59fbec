#include <gtest/gtest.h>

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
