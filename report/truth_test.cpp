// Known truth: data simulated with two QTL of two alleles each, founders
// sharing alleles as configured, analysed by the engine; the report must put
// each QTL inside a region's interval and give the founder pairs that share
// an allele a high p_same, the others a low one.
#include <gtest/gtest.h>

#include <cmath>

#include "report/report.h"
#include "report/testrun.h"
#include "report/writers.h"

namespace report {
namespace {

using testing::RunSetup;

double pSame(const Region& g, int a, int b) {
  for (const PairSharing& p : g.sharing)
    if (p.founderA == a && p.founderB == b) return p.pSame;
  return NAN;
}

TEST(KnownTruth, RegionsHoldTheQtlAndSharingFollowsTheConfiguration) {
  // QTL A: chromosome 1 at 30 cM, founders {0,1} and {2,3}; QTL B:
  // chromosome 2 at 65 cM, founders {0,2} and {1,3}.
  const std::vector<testing::TrueQtl> truth{{1, 30.0, 2, 0.3, {-0.7, 0.7}, {0, 0, 1, 1}},
                                            {2, 65.0, 2, 0.3, {0.6, -0.6}, {0, 1, 0, 1}}};
  struct Case {
    const char* name;
    char varQtlNum, varAlNum;
    int putativeNAl;
    const char* restriction;  // the note that says what the settings held fixed
  };
  // The allele number sampled with two QTL fixed; the QTL number sampled with
  // two alleles fixed (the two cannot both vary: asked for both, the engine
  // fixes the allele number).
  const Case cases[] = {{"variable allele number", 'n', 'y', 4, "number of QTL was fixed at 2"},
                        {"variable QTL number", 'y', 'n', 2, "alleles of every QTL was fixed"},
                        {"both asked to vary", 'y', 'y', 2, "samples only one of them"}};
  for (const Case& c : cases) {
    RunSetup rs;
    rs.qtl = truth;
    rs.varQtlNum = c.varQtlNum;
    rs.varAlNum = c.varAlNum;
    rs.putativeNAl = c.putativeNAl;
    const std::filesystem::path dir = testing::freshDir("truth");
    ASSERT_EQ(testing::simulateAndAnalyse(dir, rs), "") << c.name;
    Report r;
    ReportOptions options;
    options.referenceFounder = 0;
    ASSERT_EQ(buildReport({dir}, options, r), "") << c.name;
    EXPECT_TRUE(r.fromChains) << c.name;
    EXPECT_EQ(r.nChains, 2) << c.name;
    EXPECT_EQ(r.nSamples, 400) << c.name;
    bool noted = false;
    for (const std::string& n : r.notes)
      noted = noted || n.find(c.restriction) != std::string::npos;
    EXPECT_TRUE(noted) << c.name << "\n" << textSummary(r);
    ASSERT_EQ(r.regions.size(), 2u) << c.name << "\n" << textSummary(r);
    for (std::size_t i = 0; i < 2; ++i) {
      const Region& g = r.regions[i];
      const testing::TrueQtl& q = truth[i];
      EXPECT_EQ(g.chromosome, q.chr) << c.name;
      EXPECT_LE(g.hpdLowCM, q.pos) << c.name << " region " << i + 1;
      EXPECT_GE(g.hpdHighCM, q.pos) << c.name << " region " << i + 1;
      EXPECT_GT(g.posteriorProb, 0.9) << c.name;
      EXPECT_GT(g.twoLnBf, 10) << c.name;
      EXPECT_EQ(g.nAllelesMode, 2) << c.name;
      // Each QTL explains a clear share of the trait variance within
      // families, and no more than all of it.
      EXPECT_GT(g.explainedLow, 0.05) << c.name;
      EXPECT_LE(g.explainedLow, g.explainedMean) << c.name;
      EXPECT_LE(g.explainedMean, g.explainedHigh) << c.name;
      EXPECT_LT(g.explainedHigh, 1.0) << c.name;
      for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
          const bool share =
              q.alleleOf[static_cast<std::size_t>(a)] == q.alleleOf[static_cast<std::size_t>(b)];
          if (share)
            EXPECT_GT(pSame(g, a, b), 0.5) << c.name << " region " << i + 1 << " pair " << a << b;
          else
            EXPECT_LT(pSame(g, a, b), 0.1) << c.name << " region " << i + 1 << " pair " << a << b;
        }
      // Founder effects carry the sign of their allele's value (centred
      // values: the two alleles are +-v).
      for (const FounderEffect& e : g.effects) {
        const double v =
            q.values[static_cast<std::size_t>(q.alleleOf[static_cast<std::size_t>(e.founder)])];
        EXPECT_GT(e.mean * v, 0) << c.name << " founder " << e.founder;
        EXPECT_LT(e.low, e.high);
      }
      // Against founder 0: zero for itself and for the founder that shares
      // its allele, the difference of the two values for the others.
      ASSERT_EQ(g.contrasts.size(), g.effects.size()) << c.name;
      for (const FounderEffect& e : g.contrasts) {
        const std::size_t p = static_cast<std::size_t>(e.founder);
        const double d = q.values[static_cast<std::size_t>(q.alleleOf[p])] -
                         q.values[static_cast<std::size_t>(q.alleleOf[0])];
        if (d == 0) {
          EXPECT_LE(e.low, 0) << c.name << " founder " << p;
          EXPECT_GE(e.high, 0) << c.name << " founder " << p;
        } else {
          EXPECT_GT(e.low * d, 0) << c.name << " founder " << p;
          EXPECT_GT(e.high * d, 0) << c.name << " founder " << p;
        }
      }
      EXPECT_EQ(g.contrasts[0].mean, 0.0) << c.name;
      const std::vector<std::vector<int>> groups =
          q.alleleOf[1] == 0 ? std::vector<std::vector<int>>{{0, 1}, {2, 3}}
                             : std::vector<std::vector<int>>{{0, 2}, {1, 3}};
      EXPECT_EQ(g.bestPartition, groups) << c.name;
    }
    if (c.varQtlNum == 'y') {
      // The posterior of the QTL number peaks at the true two.
      const NumberRow* best = &r.numberRows.front();
      for (const NumberRow& n : r.numberRows)
        if (n.posterior > best->posterior) best = &n;
      EXPECT_EQ(best->nQtl, 2) << c.name;
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace report
