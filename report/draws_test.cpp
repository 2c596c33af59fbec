#include "report/draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "report/report.h"
#include "report/testrun.h"

namespace report {
namespace {

TEST(DrawsCsv, WritesChainDrawAndExactNumbersWithNaForUndefined) {
  DrawTable t;
  t.columns = {"logL", "beta_site:a,b", "region_1_position"};
  t.chain = {1, 2};
  t.draw = {1, 1};
  t.values = {{-12.5, 0.1, NAN}, {-0.0, 1e-300, 65.25}};
  EXPECT_EQ(drawsCsv(t),
            "chain,draw,logL,\"beta_site:a,b\",region_1_position\n"
            "1,1,-12.5,0.1,NA\n"
            "2,1,0,1e-300,65.25\n");
}

// A run with one QTL: the draws hold every saved sample of both chains, and
// the columns agree with the report's pooled summaries.
TEST(Draws, HoldEverySampleOfEveryChainInTheReportsTerms) {
  testing::RunSetup rs;
  rs.qtl = {{1, 30.0, 2, 0.3, {-0.8, 0.8}, {0, 0, 1, 1}}};
  rs.putativeChr = {1};
  rs.chrLen = {100.0};
  rs.nMark = {11};
  rs.types = "1 1 0";
  rs.nIter = 1000;
  const std::filesystem::path dir = testing::freshDir("draws");
  ASSERT_EQ(testing::simulateAndAnalyse(dir, rs), "");
  ReportOptions opt;
  opt.draws = true;
  Report r;
  ASSERT_EQ(buildReport({dir}, opt, r), "");
  ASSERT_FALSE(r.regions.empty());
  const DrawTable& t = r.draws;
  ASSERT_EQ(t.values.size(), static_cast<std::size_t>(r.nSamples));
  const std::vector<std::string> head{"logL", "n_qtl", "residual_variance"};
  ASSERT_GE(t.columns.size(), head.size() + 3);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), t.columns.begin()));
  const std::size_t p = t.columns.size() - 3;
  EXPECT_EQ(t.columns[p], "region_1_presence");
  EXPECT_EQ(t.columns[p + 2], "region_1_variance_explained");
  // Chains numbered from 1, draws restart in each chain.
  EXPECT_EQ(t.chain.front(), 1);
  EXPECT_EQ(t.chain.back(), 2);
  EXPECT_EQ(t.draw.back(), r.nSamples / 2);
  double present = 0, logL = 0;
  for (std::size_t i = 0; i < t.values.size(); ++i) {
    const std::vector<double>& v = t.values[i];
    ASSERT_EQ(v.size(), t.columns.size());
    EXPECT_EQ(v[0], r.traces[static_cast<std::size_t>(t.chain[i] - 1)]
                        .logL[static_cast<std::size_t>(t.draw[i] - 1)]);
    present += v[p];
    // A position and a variance explained exactly where the region holds a QTL.
    EXPECT_EQ(std::isfinite(v[p + 1]), v[p] == 1.0);
    EXPECT_EQ(std::isfinite(v[p + 2]), v[p] == 1.0);
    logL += v[0];
  }
  EXPECT_DOUBLE_EQ(present / r.nSamples, r.regions[0].posteriorProb);
  // The file reads back line by line with as many fields as the header.
  std::istringstream csv(drawsCsv(t));
  std::string line;
  std::size_t lines = 0;
  while (std::getline(csv, line)) {
    EXPECT_EQ(std::count(line.begin(), line.end(), ','),
              static_cast<std::ptrdiff_t>(t.columns.size() + 1));
    ++lines;
  }
  EXPECT_EQ(lines, t.values.size() + 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace report
