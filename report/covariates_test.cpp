/*
 * Tests the covariate effect summaries built from hand-made chain files. It checks pooled means,
 * standard deviations, shares above zero and convergence row names. It also checks the note that
 * leaves out a file naming other effects. A run without covariates must add no rows, no section
 * and no covariates.tsv, and the HTML section must come out the same under a comma-decimal locale.
 */
#include "report/covariates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/chainfile.h"
#include "numerics/comma_locale.h"
#include "report/report.h"
#include "report/writers.h"

namespace report {
namespace {

// Two chains of 100 draws: "blk:b" around 1 (always positive), "w" around 0
// (positive in 30 of every 100 draws).
ChainFile chainOf(double shift) {
  ChainFile f;
  f.covLabels = {"blk:b", "w"};
  for (int k = 0; k < 100; ++k) {
    f.samples.emplace_back();
    // blk's draws rise by 0.001 per sample from 1 + shift, so each chain's mean is 1 + shift +
    // 0.0495.
    f.beta.push_back({1.0 + shift + 0.001 * k, k % 10 < 3 ? 0.5 : -0.25});
  }
  return f;
}

TEST(ReportCovariates, EffectsTablesAndConvergenceRows) {
  const ChainFile a = chainOf(0.0), b = chainOf(0.01);
  Report r;
  r.options.level = 0.9;
  addCovariateEffects({&a, &b}, {"run1", "run2"}, r);
  ASSERT_EQ(r.covariates.size(), 2u);
  const CovariateEffect& blk = r.covariates[0];
  EXPECT_EQ(blk.covariate, "blk");
  EXPECT_EQ(blk.level, "b");
  // The chain means are 1.0495 and 1.0595, so the pooled mean of the 200 draws is 1.0545 = 1.0 +
  // 0.005 + 0.0495.
  EXPECT_NEAR(blk.mean, 1.0 + 0.005 + 0.0495, 1e-12);
  EXPECT_LT(blk.low, blk.mean);
  EXPECT_GT(blk.high, blk.mean);
  EXPECT_EQ(blk.probPositive, 1.0);
  const CovariateEffect& w = r.covariates[1];
  EXPECT_EQ(w.covariate, "w");
  EXPECT_EQ(w.level, "NA");
  EXPECT_DOUBLE_EQ(w.probPositive, 0.3);
  // 60 draws at 0.5 and 140 at -0.25 about their mean -0.025.
  EXPECT_NEAR(w.sd, std::sqrt((60 * 0.525 * 0.525 + 140 * 0.225 * 0.225) / 199), 1e-12);
  ASSERT_EQ(r.convergence.size(), 2u);
  EXPECT_EQ(r.convergence[0].parameter, "beta_blk:b");
  EXPECT_EQ(r.convergence[1].parameter, "beta_w");

  std::istringstream table(covariateTable(r));
  std::string header, line;
  std::getline(table, header);
  EXPECT_EQ(header, "covariate\tlevel\teffect_mean\teffect_low\teffect_high\tprob_positive");
  std::getline(table, line);
  // The rows follow the label order, so the first data row is blk's and only the second starts
  // with w.
  EXPECT_EQ(line.rfind("w\tNA\t", 0), std::string::npos);
  std::getline(table, line);
  EXPECT_EQ(line.rfind("w\tNA\t", 0), 0u);
  EXPECT_NE(summaryJson(r).find("\"covariates\""), std::string::npos);
  EXPECT_NE(reportHtml(r).find("Covariate effects"), std::string::npos);
  // The front end writes the page under the desktop's locale.
  const std::string html = covariateHtml(r);
  const numerics::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << numerics::CommaLocale::kMissing;
  EXPECT_EQ(covariateHtml(r), html);
}

TEST(ReportCovariates, ChainsNamingOtherEffectsAreLeftOutWithANote) {
  const ChainFile a = chainOf(0.0);
  ChainFile b = chainOf(0.0);
  b.covLabels = {"blk:c", "w"};
  Report r;
  addCovariateEffects({&a, &b}, {"run1", "run2"}, r);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_NE(r.notes[0].find("run2"), std::string::npos);
  // run2 is left out, so both effects come from run1 alone, still one row per effect.
  EXPECT_EQ(r.covariates.size(), 2u);
}

TEST(ReportCovariates, WithoutCovariatesNothingIsAdded) {
  ChainFile plain;
  plain.samples.resize(10);
  Report r;
  addCovariateEffects({&plain}, {"run1"}, r);
  EXPECT_TRUE(r.covariates.empty());
  EXPECT_TRUE(r.convergence.empty());
  EXPECT_EQ(covariateTable(r), "");
  EXPECT_EQ(summaryJson(r).find("covariates"), std::string::npos);
  EXPECT_EQ(reportHtml(r).find("Covariate"), std::string::npos);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "ormandel_report_covariates_none";
  std::filesystem::remove_all(dir);
  // Writing must succeed and must leave no covariates.tsv when covariateTable is empty.
  ASSERT_EQ(writeReportFiles(r, dir), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "covariates.tsv"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace report
