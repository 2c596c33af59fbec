/*
 * Tests the per-chain diagnostics. A region's pooled position series must split into chains, and
 * chains stuck at different places must fail split R-hat. Each chain's number-of-QTL shares must
 * be shown only once the n_qtl R-hat reaches the limit, and they must render the same under a
 * comma-decimal locale.
 */
#include "report/chaindiag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/comma_locale.h"
#include "report/writers.h"

namespace report {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ChainDiagnostics, RegionPositionsSplitByChainWithoutAbsentSamples) {
  Region g;
  g.position = {10.0, kNaN, 12.0, kNaN, kNaN, 30.0, 31.0};
  // Lengths 3, 2, 2 cut the seven samples into [10, NaN, 12], [NaN, NaN] and [30, 31]; with NaNs
  // dropped, the middle chain comes back empty rather than missing.
  const Chains c = regionPositionChains(g, {3, 2, 2});
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0], (std::vector<double>{10.0, 12.0}));
  EXPECT_TRUE(c[1].empty());
  EXPECT_EQ(c[2], (std::vector<double>{30.0, 31.0}));
}

TEST(ChainDiagnostics, PositionsThatStayInOneChainEachFailRhat) {
  // Two chains, each stuck at its own place: presence alone would look fine.
  Region g;
  // Chain one stays within 20.00 .. 20.06 and chain two within 25.00 .. 25.04, so the spread
  // between chains dwarfs the spread within each.
  for (int i = 0; i < 200; ++i) g.position.push_back(20.0 + 0.01 * (i % 7));
  for (int i = 0; i < 200; ++i) g.position.push_back(25.0 + 0.01 * (i % 5));
  const double rhat = splitRhat(regionPositionChains(g, {200, 200}));
  EXPECT_GT(rhat, 1.5);
}

TEST(ChainDiagnostics, PerChainNumbersShownOnlyWhenChainsDisagree) {
  EXPECT_EQ(numberShares({1, 2, 2, 3}), (std::vector<double>{0.0, 0.25, 0.5, 0.25}));
  Report r;
  r.convergence.push_back({"n_qtl", 1.005, 900, 800});
  EXPECT_FALSE(chainsDisagreeOnNumber(r));
  r.convergence[0].rhat = 1.2;
  EXPECT_TRUE(chainsDisagreeOnNumber(r));
  r.chainNumbers = {{"a/mix_00M1.txt", {0.0, 0.1, 0.9}}, {"b/mix_00M1.txt", {0.0, 0.6, 0.3, 0.1}}};
  const std::string text = chainNumbersText(r);
  // The second chain's vector is one longer, so the first chain's row for k = 3, which it lacks,
  // shows as 0.000.
  EXPECT_NE(text.find("      2      0.900      0.300"), std::string::npos) << text;
  EXPECT_NE(text.find("      3      0.000      0.100"), std::string::npos) << text;
  EXPECT_NE(textSummary(r).find("Number of QTL in each chain"), std::string::npos);
  EXPECT_NE(reportHtml(r).find("<td>3</td><td>0.000</td><td>0.100</td>"), std::string::npos);
  EXPECT_EQ(chainNumbersText(Report{}), "");
  // The front end writes the page under the desktop's locale.
  const std::string html = reportHtml(r);
  const numerics::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << numerics::CommaLocale::kMissing;
  EXPECT_EQ(chainNumbersText(r), text);
  EXPECT_EQ(reportHtml(r), html);
}

}  // namespace
}  // namespace report
