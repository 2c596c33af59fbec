#include "engine/moves/qmarg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/moves/genodraw.h"
#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

// Progeny i's flank weights at QTL q and its log trait weights under each
// code (the family mean and every other QTL as they stand), worked out on
// their own.
void progenyTerms(const TestChain& s, const FamilyData& f, int q, int i, double P[3], double L[3]) {
  const SamplerState& st = s.st;
  qtlGenoProb(s.set.crossType, f, i, q, st.qDist.data(), st.qtlChr.data(), st.nQtlPerChr.data(), P);
  const double t = P[0] + P[1] + P[2];
  if (!(t > 0.0))
    P[0] = P[1] = P[2] = 1.0 / 3.0;
  else
    P[0] /= t, P[1] /= t, P[2] /= t;
  const double v = residualVariance(st, f);
  const double rest = subtractQtlEffects(f.y[i] - f.famMean, f, i, st.nQTL, st.parVal, q);
  for (int g = 0; g < 3; ++g) {
    const double e = rest - qtlEffect(g, st.parVal[q], f.parent1, f.parent2);
    L[g] = -e * e / (2.0 * v);
  }
}

// The log of the target with QTL q's genotypes summed out, up to a constant:
// the sum over progeny of log sum_g P(g | flanks) exp(L[g]).
double summedOutLogTarget(const TestChain& s, int q) {
  double sum = 0.0;
  for (const FamilyData& f : s.fams)
    for (int i = 0; i < f.nInd; ++i) {
      double P[3], L[3];
      progenyTerms(s, f, q, i, P, L);
      const double top = std::max({L[0], L[1], L[2]});
      sum += top + std::log(P[0] * std::exp(L[0] - top) + P[1] * std::exp(L[1] - top) +
                            P[2] * std::exp(L[2] - top));
    }
  return sum;
}

// The default map: chromosome 0 (100 cM, markers every 25 cM) holds QTL 0 at
// 30 and QTL 1 at 70; chromosome 1 (60 cM from genome position 100, markers
// every 15 cM) holds QTL 2 at 20. A taken step's ratio must be that of the
// summed-out target, and the genotypes drawn after it must follow each
// progeny's full conditional at the new place, one uniform each, families and
// progeny in order; a refused step leaves the QTL where it was.
TEST(MarginalStep, RatioAndDrawFollowTheTargetWithTheGenotypesSummedOut) {
  struct Case {
    int qtl;    // the QTL that steps
    double to;  // its new genome position
    bool taken;
    const char* what;
  };
  const Case cases[] = {
      {0, 32.0, true, "within its marker interval"},
      {0, 5.0, true, "past a marker, to the chromosome's first interval"},
      {0, 55.0, false, "into QTL 1's marker interval"},
      {1, 95.0, true, "to the chromosome's last interval"},
      {1, 110.0, false, "onto the next chromosome"},
      {2, 140.0, true, "on the second chromosome, past a marker"},
  };
  for (CrossType ct : {CrossType::F2, CrossType::BC1, CrossType::RIL}) {
    for (const Case& c : cases) {
      const Spec sp = movetest::missingFlanksSpec(ct);
      TestChain s, ref;
      for (TestChain* t : {&s, &ref}) {
        movetest::build(*t, sp);
        movetest::drawRowsFromFlanks(*t);
      }
      const std::string what =
          std::string(c.what) + ", cross " + std::to_string(static_cast<int>(ct));
      Chain ch = s.chain();
      const double before = summedOutLogTarget(s, c.qtl);
      const double place = s.st.qGenPos[c.qtl];
      fillQtlResid(ch);
      bool taken;
      QtlPlace old;
      const double logRatio = marginalStep(ch, c.qtl, c.to, taken, old);
      ASSERT_EQ(taken, c.taken) << what;
      if (!taken) {
        EXPECT_EQ(s.st.qGenPos[c.qtl], place) << what;
        continue;
      }
      EXPECT_NEAR(logRatio, summedOutLogTarget(s, c.qtl) - before, 1e-9 * std::fabs(before))
          << what;

      drawAtNewPlace(ch, c.qtl);
      Chain rc = ref.chain();
      bool refTaken;
      QtlPlace refOld;
      fillQtlResid(rc);
      marginalStep(rc, c.qtl, c.to, refTaken, refOld);
      for (FamilyData& f : ref.fams)
        for (int i = 0; i < f.nInd; ++i) {
          double P[3], L[3];
          progenyTerms(ref, f, c.qtl, i, P, L);
          const double top = std::max({L[0], L[1], L[2]});
          f.qtlGeno[c.qtl][i] =
              drawQtlGeno(ct, P[0] * std::exp(L[0] - top), P[1] * std::exp(L[1] - top),
                          P[2] * std::exp(L[2] - top), numerics::unifDraw(ref.rng));
        }
      for (std::size_t f = 0; f < s.fams.size(); ++f) {
        const FamilyData& a = s.fams[f];
        const FamilyData& b = ref.fams[f];
        EXPECT_EQ(std::vector<int>(a.qtlGeno[c.qtl], a.qtlGeno[c.qtl] + a.nInd),
                  std::vector<int>(b.qtlGeno[c.qtl], b.qtlGeno[c.qtl] + b.nInd))
            << what << ", family " << f;
        EXPECT_EQ(a.logL, familyLogLik(s.st, a, s.st.parVal)) << what;
      }
      EXPECT_EQ(numerics::unifDraw(s.rng), numerics::unifDraw(ref.rng)) << what;
    }
  }
}

}  // namespace
}  // namespace engine
