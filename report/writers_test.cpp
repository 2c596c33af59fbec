/*
 * Checks the report writers against one hand-built Report: the tab-separated tables' columns and
 * NA cells, the summary JSON's layout with nulls for unknowns, and the HTML's escaping and lack of
 * external references. It also checks that every writer gives the same bytes under a decimal-comma
 * locale. The last test reads a fixed-width acceptance file whose values touch, then one with a
 * line cut short. Every writer test uses the same smallReport value, so changing that value
 * changes the expected strings in each of them.
 */
#include "report/writers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "numerics/comma_locale.h"
#include "report/resultfiles.h"
#include "report/testrun.h"

namespace report {
namespace {

// A small report by hand: one region with two founders, one unknown value.
Report smallReport() {
  Report r;
  r.folders = {"run<1>"};
  r.analysis = 1;
  r.fromChains = true;
  r.nPar = 2;
  r.genomeCM = 100;
  r.qtlPrior = "poisson";
  r.qtlPriorMean = 2;
  r.chromosomes = {{1, 100, {0, 50, 100}, 50, {10, 90}}};
  // The second row's Bayes factor is 2 ln 3 = 2.197224…, which the number table must print as
  // 2.19722; the first row's NaN must print as NA.
  r.numberRows = {{1, 0.25, 0.5, NAN}, {2, 0.75, 0.5, 2 * std::log(3.0)}};
  Region g;
  g.number = 1;
  g.chromosome = 1;
  g.startCM = 50;
  g.endCM = 100;
  g.modeCM = 75;
  g.meanCM = 74.5;
  g.hpdLowCM = 60;
  g.hpdHighCM = 90;
  g.posteriorProb = 1;
  g.priorProb = 0.5;
  g.twoLnBf = 4.5;
  g.varianceMean = NAN;  // fixed QTL effects
  g.varianceLow = g.varianceHigh = NAN;
  g.nAlleles = {0, 0.25, 0.75};
  g.nAllelesMode = 2;
  g.effects = {{0, -0.5, -0.7, -0.3}, {1, 0.5, 0.3, 0.7}};
  g.sharing = {{0, 1, 0.25}};
  g.bestPartition = {{0}, {1}};
  g.bestPartitionProb = 0.75;
  r.regions = {g};
  // The n_qtl row is all NaN: it is expected as NA in the convergence table and as null in the
  // JSON.
  r.convergence = {{"logL", 1.002, 850, 640}, {"n_qtl", NAN, NAN, NAN}};
  // The angle brackets here and in the folder name exist to test HTML escaping.
  r.verdict = "Converged: <all>";
  r.converged = true;
  return r;
}

TEST(Tables, HoldTheRequiredColumnsInOrderWithNaForUnknowns) {
  const Report r = smallReport();
  const std::string qtl = qtlTable(r);
  // rfind(prefix, 0) returns 0 only when the header starts with the prefix, so further columns may
  // follow it.
  EXPECT_EQ(qtl.substr(0, qtl.find('\n'))
                .rfind("region\tchromosome\tmode_cM\tmean_cM\thpd_low_cM\thpd_high_cM\tposterior_"
                       "prob\ttwo_ln_bf\t"
                       "qtl_variance_mean\tn_alleles_mode\t",
                       0),
            0u);
  // Searching from a newline anchors the region row at the start of a line; the NaN variance mean
  // and bounds must appear as NA, and the best partition as {0}{1}.
  EXPECT_NE(qtl.find("\n1\t1\t75\t74.5\t60\t90\t1\t4.5\tNA\t2\t50\t100\t0.5\t0\tNA\tNA\t{0}{1}\t0."
                     "75\tno\t0\t0\t0\n"),
            std::string::npos)
      << qtl;
  EXPECT_EQ(numberTable(r),
            "n_qtl\tposterior\tprior\ttwo_ln_bf\ttwo_ln_bf_bound\n1\t0.25\t0.5\tNA\tno\n2\t0."
            "75\t0.5\t2.19722\tno\n");
  EXPECT_EQ(founderTable(r),
            "region\tfounder\teffect_mean\teffect_low\teffect_high\n1\t0\t-0.5\t-0.7\t-0."
            "3\n1\t1\t0.5\t0.3\t0.7\n");
  EXPECT_EQ(sharingTable(r), "region\tfounder_a\tfounder_b\tp_same\n1\t0\t1\t0.25\n");
  EXPECT_EQ(convergenceTable(r),
            "parameter\trhat\tess_bulk\tess_tail\tremark\nlogL\t1.002\t850\t640\tNA\nn_"
            "qtl\tNA\tNA\tNA\tNA\n");
  // Negative zero must print without its sign.
  EXPECT_EQ(fmtNum(-0.0), "0");
  EXPECT_EQ(partitionText({{0, 2}, {1}}), "{0,2}{1}");
  // Each entry is labelled by its index: 0 and 0.004 are left out, and 0.746 shows as 0.75.
  EXPECT_EQ(alleleNumberText({0, 0.004, 0.25, 0.746}), "2: 0.25, 3: 0.75");
}

// Every writer gives the same bytes under a locale with a decimal comma (the
// front end's results view runs them with the desktop's locale in force).
TEST(Writers, IgnoreTheLocale) {
  const Report r = smallReport();
  const std::vector<std::string> before = {qtlTable(r),     numberTable(r),      founderTable(r),
                                           sharingTable(r), convergenceTable(r), summaryJson(r),
                                           reportHtml(r),   textSummary(r)};
  // The decimal point must be in the output before the locale changes; without it, an unchanged
  // comparison would prove nothing.
  ASSERT_NE(before[1].find("2.19722"), std::string::npos);
  const numerics::CommaLocale comma;
  // The test is skipped rather than failed when the host has no decimal-comma locale to switch to.
  if (!comma.active()) GTEST_SKIP() << numerics::CommaLocale::kMissing;
  const std::vector<std::string> after = {qtlTable(r),     numberTable(r),      founderTable(r),
                                          sharingTable(r), convergenceTable(r), summaryJson(r),
                                          reportHtml(r),   textSummary(r)};
  // The index is streamed so that a failure names the writer at fault.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST(SummaryJson, UnknownsAreNullAndTheLayoutIsAsDocumented) {
  const nlohmann::json j = nlohmann::json::parse(summaryJson(smallReport()));
  EXPECT_EQ(j["format"], "ormandel-report");
  EXPECT_EQ(j["source"], "chains");
  EXPECT_TRUE(j["n_qtl"][0]["two_ln_bf"].is_null());
  const nlohmann::json& g = j["regions"][0];
  EXPECT_EQ(g["hpd_low_cM"], 60);
  EXPECT_TRUE(g["qtl_variance"]["mean"].is_null());
  EXPECT_EQ(g["n_alleles"].size(), 2u);  // k = 1 and 2
  EXPECT_EQ(g["founders"][1]["effect_mean"], 0.5);
  EXPECT_EQ(g["sharing"][0]["p_same"], 0.25);
  EXPECT_EQ(g["best_partition"]["alleles"], nlohmann::json::parse("[[0],[1]]"));
  EXPECT_TRUE(j["convergence"]["parameters"][1]["rhat"].is_null());
  EXPECT_EQ(j["convergence"]["converged"], true);
}

TEST(ReportHtml, IsSelfContainedAndEscapesText) {
  const std::string html = reportHtml(smallReport());
  // Nothing is fetched: no scripts, links, images or external references;
  // the only URL is the SVG namespace name.
  for (const char* banned : {"<script", "<link", "<img", "src=", "href=", "url(", "@import"})
    EXPECT_EQ(html.find(banned), std::string::npos) << banned;
  std::string rest = html;
  // Each pass finds the next "http", requires the SVG namespace there, then drops the text up to
  // just past it.
  for (std::size_t at; (at = rest.find("http")) != std::string::npos; rest = rest.substr(at + 4))
    EXPECT_EQ(rest.compare(at, 26, "http://www.w3.org/2000/svg"), 0);
  EXPECT_NE(html.find("run&lt;1&gt;"), std::string::npos);
  EXPECT_NE(html.find("Converged: &lt;all&gt;"), std::string::npos);
  // The raw folder name must not appear anywhere, so every copy of it is escaped.
  EXPECT_EQ(html.find("run<1>"), std::string::npos);
  EXPECT_NE(html.find("class=\"region\""), std::string::npos);  // the region is shaded
  EXPECT_NE(html.find("</html>"), std::string::npos);
}

TEST(ResultFiles, AcceptanceLinesWhoseColumnsTouchAreReadByColumn) {
  const std::filesystem::path dir = testing::freshDir("accept");
  // Each header field is 12 characters wide. In the first data row, qtl_Num and al_Num fill their
  // fields with no blank between them, so splitting on blanks would misread them.
  testing::writeFile(
      dir / "acceptRate.txt",
      "       aType      likeMu     qtl_Num      al_Num     al_Conf     qtl_Pos      al_Val"
      "   fam_Means     qtl_Var     res_Var\n"
      "           1    -493.764   0.04095885.07988e-115    0.021918   0.0405509     0.37759"
      "    0.246389      0.9054    0.462945\n"
      "           0    -501.5           0           0           0           0           0"
      "         0.5           0         0.4\n");
  std::vector<AcceptLine> lines;
  EXPECT_EQ(readAcceptRates(dir / "acceptRate.txt", lines), "");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].aType, 1);
  // rates starts at the third column, qtl_Num, so rates[7] is res_Var.
  EXPECT_DOUBLE_EQ(lines[0].rates[0], 0.0409588);
  EXPECT_DOUBLE_EQ(lines[0].rates[1], 5.07988e-115);
  EXPECT_DOUBLE_EQ(lines[0].rates[7], 0.462945);
  EXPECT_DOUBLE_EQ(lines[1].likeMu, -501.5);

  // A line cut short: the lines before it are kept, the message names the line.
  testing::writeFile(
      dir / "acceptRate.txt",
      "       aType      likeMu     qtl_Num      al_Num     al_Conf     qtl_Pos      al_Val"
      "   fam_Means     qtl_Var     res_Var\n"
      "           0    -501.5           0           0           0           0           0"
      "         0.5           0         0.4\n"
      "           1    -493.764   0.0409\n");
  // The third line holds 3 of the 10 values, so only the first data row survives in lines.
  const std::string error = readAcceptRates(dir / "acceptRate.txt", lines);
  EXPECT_NE(error.find("acceptRate.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("line 3: 10 values expected, 3 found"), std::string::npos) << error;
  EXPECT_EQ(lines.size(), 1u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace report
