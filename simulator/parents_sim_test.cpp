/*
 * Tests the parent stage: allele values drawn into sized tables, the spread and sampled
 * configurations, value and configuration logs written and read back through the allele-file
 * readers, range errors in configuration files, and founder marker alleles feeding the F1 file.
 * Every test builds its settings with qtlSettings and its generator from a fixed seed with seeded.
 */
#include "simulator/parents_sim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace simulator {
namespace {

// Settings for nPar founders and one QTL per entry of nAllele. crossCode 4 is not the double
// haploid code, so values scale by 0.5. Without var, every QTL gets variance 1.
SimulationSettings qtlSettings(int nPar, std::vector<int> nAllele, std::vector<double> var = {}) {
  SimulationSettings s;
  s.nPar = nPar;
  s.crossCode = 4;
  s.nQtlTot = static_cast<int>(nAllele.size());
  s.nAllele = nAllele;
  s.qtlVar = var.empty() ? std::vector<double>(nAllele.size(), 1.0) : var;
  return s;
}

numerics::Rng seeded(int seed) {
  numerics::Rng rng;
  rng.seed = seed;
  return rng;
}

TEST(ParentsSim, DrawnValuesHaveMeanZeroAndTheCrossTypesVariance) {
  // Population variance qtlVar * 0.5, or * 0.25 for double haploid lines.
  const std::pair<int, double> cases[] = {{4, 0.1}, {2, 0.1}, {3, 0.1}, {1, 0.05}};
  // QTL 0 has qtlVar 0.2, so the expected population variance is 0.2 * 0.5 = 0.1 for codes 4, 2
  // and 3, and 0.2 * 0.25 = 0.05 for code 1. QTL 1 has a single allele.
  for (const auto& [code, variance] : cases) {
    SimulationSettings s = qtlSettings(4, {4, 1}, {0.2, 0.7});
    s.crossCode = code;
    AlleleTables t;
    sizeAlleleTables(s, t);
    numerics::Rng rng = seeded(-11);
    drawAlleleValues(s, rng, t);
    double sum = 0, sumSq = 0;
    for (int a = 0; a < 4; ++a) {
      sum += t.val(0, a);
      sumSq += t.val(0, a) * t.val(0, a);
    }
    EXPECT_NEAR(sum / 4, 0.0, 1e-12) << code;
    // The mean of squares equals the population variance here only because the mean is 0.
    EXPECT_NEAR(sumSq / 4, variance, 1e-12) << code;
    EXPECT_EQ(t.val(1, 0), 0.0) << "a single allele has no effect";
  }
}

TEST(ParentsSim, SpreadConfigurationUsesTheFirstAllelesAtLeastOnce) {
  // Both switches off. 4 founders and 2 alleles: both alleles occur;
  // 3 founders and 5 alleles: the founders carry 0, 1 and 2, one each.
  for (int seed = -1; seed >= -40; --seed) {
    SimulationSettings s = qtlSettings(4, {2});
    AlleleTables t;
    sizeAlleleTables(s, t);
    numerics::Rng rng = seeded(seed);
    drawConfiguration(s, rng, t);
    std::set<int> used(t.conf.begin(), t.conf.end());
    EXPECT_EQ(used, (std::set<int>{0, 1})) << seed;

    // This reuses t and the stream. sizeAlleleTables resizes t for one QTL of 5 alleles; min(5, 3)
    // = 3, so alleles 0 to 2 go to distinct founders and no founder is left over.
    SimulationSettings s3 = qtlSettings(3, {5});
    sizeAlleleTables(s3, t);
    drawConfiguration(s3, rng, t);
    std::multiset<int> carried(t.conf.begin(), t.conf.end());
    EXPECT_EQ(carried, (std::multiset<int>{0, 1, 2})) << seed;
  }
}

TEST(ParentsSim, SampledConfigurationMayUseAnyAllele) {
  // With the sampling switch every founder picks any of the 5 alleles, so
  // alleles beyond the number of founders occur too.
  std::set<int> used;
  numerics::Rng rng = seeded(-3);
  // All 30 runs share one stream. A single run of 3 founders can show at most 3 alleles, so all
  // five appear only across runs.
  for (int run = 0; run < 30; ++run) {
    SimulationSettings s = qtlSettings(3, {5});
    s.sampleAlleles = true;
    AlleleTables t;
    sizeAlleleTables(s, t);
    drawConfiguration(s, rng, t);
    used.insert(t.conf.begin(), t.conf.end());
  }
  EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(ParentsSim, LogsReadBackAsAlleleFiles) {
  // Ten QTL so that QTL 10 and founder 12 show their two-digit labels.
  SimulationSettings s = qtlSettings(12, std::vector<int>(10, 2));
  AlleleTables t;
  sizeAlleleTables(s, t);
  numerics::Rng rng = seeded(-5);
  drawAlleleValues(s, rng, t);
  // Setting a value draws nothing, so the configuration draws that follow are unchanged.
  t.val(0, 0) = -0.00004;  // truncates to zero, written as 0
  drawConfiguration(s, rng, t);

  std::ostringstream values, conf;
  formats::writeValueLog(values, s.nAllele, t);
  formats::writeConfLog(conf, s.nQtlTot, t);
  const std::string v = values.str();
  // The first 28 characters hold the padded label and the value, right aligned.
  EXPECT_EQ(v.substr(0, 28), "  QTL_01_Al_01             0");
  EXPECT_NE(v.find("\n\n  QTL_10_Al_01  "), std::string::npos);
  EXPECT_EQ(v.substr(v.size() - 3), "\n\n\n");
  const std::string c = conf.str();
  EXPECT_NE(c.find("\n  Par_12  "), std::string::npos);
  EXPECT_EQ(c.substr(c.size() - 2), "\n\n");

  AlleleTables back;
  sizeAlleleTables(s, back);
  TokenReader rv(kValueLogName, v, formats::MessageStyle::simulation),
      rc(kConfLogName, c, formats::MessageStyle::simulation);
  ASSERT_TRUE(formats::readAlleleValues(rv, s.nAllele, back)) << rv.error();
  ASSERT_TRUE(formats::readConfiguration(rc, s.nAllele, back)) << rc.error();
  for (int q = 0; q < 10; ++q) {
    // The logs keep values only to their written precision, so the read-back values are compared
    // within 1e-4.
    for (int a = 0; a < 2; ++a) EXPECT_NEAR(back.val(q, a), t.val(q, a), 1e-4);
  }
  EXPECT_EQ(back.conf, t.conf);
}

TEST(ParentsSim, ConfigurationFileIndicesMustFitTheQtl) {
  SimulationSettings s = qtlSettings(2, {2, 3});
  // In the messages, founders count from 0 and QTL from 1. An allele must lie from 0 to the QTL's
  // count minus 1, so 3 at a 3-allele QTL fails, and so does -1.
  const std::pair<const char*, const char*> cases[] = {
      {"P1 0 2 P2 1 3", "the allele of founder parent 1 at QTL 2 is 3; QTL 2 has 3 alleles"},
      {"P1 -1 0 P2 1 1", "line 1: the allele of founder parent 0 at QTL 1 is -1"},
      {"P1 2 0 P2 1 1", "founder parent 0 at QTL 1 is 2; QTL 1 has 2 alleles"},
      {"P1 0 0 P2 1", "ends before the allele of founder parent 1 at QTL 2"},
  };
  for (const auto& [text, message] : cases) {
    AlleleTables t;
    sizeAlleleTables(s, t);
    TokenReader r("conf.txt", text, formats::MessageStyle::simulation);
    EXPECT_FALSE(formats::readConfiguration(r, s.nAllele, t));
    EXPECT_NE(r.error().find(message), std::string::npos) << r.error();
  }
}

TEST(ParentsSim, FounderAllelesAndTheF1File) {
  SimulationSettings s;
  s.nPar = 12;
  s.nFam = 3;
  s.parent1 = {0, 10, 3};
  s.parent2 = {1, 11, 3};
  MarkerMap map{{0, 0, 1}, {1, 2, 1}, {0, 10, 0}};
  const std::vector<char> alleles = founderAlleles(3, s.nPar);
  // Entry 2 * 12 + 11 is founder 11 at marker 2, whose last decimal digit is 1.
  EXPECT_EQ(alleles[2 * 12 + 11], '1');
  std::ostringstream file;
  writeF1File(file, s, map, alleles);
  // Family 0 pairs founders 0 and 1, and family 1 pairs 10 and 11, so both give "01". Family 2
  // uses founder 3 twice, giving "33".
  EXPECT_EQ(file.str(),
            "  0M__1  01  01  33  \n"
            "  0M__2  01  01  33  \n"
            "  1M__1  01  01  33  \n");
}

}  // namespace
}  // namespace simulator
