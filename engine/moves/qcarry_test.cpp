#include "engine/moves/qcarry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/moves/genodraw.h"
#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

// The log genotype weight of every progeny at every QTL, each worked out on
// its own from the progeny's flanks.
double allRowsLogWeight(const TestChain& s) {
  const SamplerState& st = s.st;
  double sum = 0.0;
  for (const FamilyData& f : s.fams)
    for (int q = 0; q < st.nQTL; ++q)
      for (int i = 0; i < f.nInd; ++i) {
        double P[3];
        qtlGenoProb(s.set.crossType, f, i, q, st.qDist.data(), st.qtlChr.data(),
                    st.nQtlPerChr.data(), P);
        double t = P[0] + P[1] + P[2];
        if (!(t > 0.0)) P[0] = P[1] = P[2] = t = 1.0;
        sum += std::log(P[f.qtlGeno[q][i]] / t);
      }
  return sum;
}

// The default map: chromosome 0 (100 cM, markers every 25 cM) holds QTL 0 at
// 30 and QTL 1 at 70; chromosome 1 (60 cM from genome position 100, markers
// every 15 cM) holds QTL 2 at 20.
TEST(CarriedStep, RatioIsThatOfEveryRowsGenotypeWeights) {
  struct Case {
    int qtl;    // the QTL that steps
    double to;  // its new genome position
    const char* what;
  };
  const Case cases[] = {
      {0, 32.0, "within its marker interval"},
      {0, 60.0, "past a marker, to become the left flank of QTL 1"},
      {1, 45.0, "past a marker, to stop being the left flank of nothing"},
      {1, 99.0, "to the chromosome's last interval"},
      {1, 117.0, "onto the next chromosome, as the left flank of QTL 2"},
      {2, 72.0, "onto the previous chromosome, as the right flank of QTL 1"},
  };
  for (CrossType ct : {CrossType::F2, CrossType::BC1, CrossType::RIL}) {
    for (const Case& c : cases) {
      const Spec sp = movetest::missingFlanksSpec(ct);
      TestChain s;
      movetest::build(s, sp);
      movetest::drawRowsFromFlanks(s);
      Chain ch = s.chain();
      const double before = allRowsLogWeight(s);
      double logRatio = 0.0;
      const QtlPlace old = carryQtl(ch, c.qtl, c.to, logRatio);
      const double after = allRowsLogWeight(s);
      ASSERT_TRUE(std::isfinite(before));
      // The F2 weights of two flanks rule some genotypes out: a step may
      // leave a progeny with a genotype of weight 0 at the new place.
      if (std::isinf(after))
        EXPECT_EQ(logRatio, after) << c.what << ", cross " << static_cast<int>(ct);
      else
        EXPECT_NEAR(logRatio, after - before, 1e-9 * std::fabs(before))
            << c.what << ", cross " << static_cast<int>(ct);
      restoreQtl(ch, c.qtl, old);
      EXPECT_EQ(allRowsLogWeight(s), before) << c.what;
    }
  }
}

}  // namespace
}  // namespace engine
