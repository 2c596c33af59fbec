/*
 * Table-driven check of judgeConvergence. Each case sets the convergence rows, then checks the
 * converged flag and searches the verdict for required and forbidden substrings.
 */
#include "report/verdict.h"

#include <gtest/gtest.h>

#include <cmath>

namespace report {
namespace {

TEST(Verdict, NamesWhatFailsAndWhatToRunLonger) {
  struct Case {
    const char* name;
    std::vector<ConvergenceRow> rows;
    bool converged;
    std::vector<std::string> mentions;  // parts the verdict must hold
    std::vector<std::string> absent;    // parts it must not hold
  };
  // In "all good" the all-NaN n_qtl row is skipped, so it must not be named. In "too few" the NaN
  // tail ESS of region_1_presence falls back to its bulk 300, and logL's 120 comes from the
  // smaller of its two values.
  const Case cases[] = {
      {"all good",
       {{"logL", 1.004, 900, 800}, {"n_qtl", NAN, NAN, NAN}},
       true,
       {"Converged"},
       {"n_qtl"}},
      {"chains disagree",
       {{"logL", 1.08, 900, 800}, {"n_qtl", 1.002, 1200, 1000}},
       false,
       {"Not converged", "R-hat", "logL 1.080", "longer burn-in"},
       {"n_qtl", "effective sample size"}},
      {"too few effective samples",
       {{"logL", 1.001, 900, 120}, {"region_1_presence", 1.002, 300, NAN}},
       false,
       {"effective sample size below 400", "logL 120", "region_1_presence 300", "more iterations"},
       {"R-hat at or above"}},
      {"only constant parameters", {{"n_qtl", NAN, NAN, NAN}}, false, {"not judged"}, {}},
      {"nothing diagnosed", {}, false, {"not judged"}, {}},
  };
  for (const Case& c : cases) {
    Report r;
    r.convergence = c.rows;
    judgeConvergence(r);
    EXPECT_EQ(r.converged, c.converged) << c.name;
    for (const std::string& m : c.mentions)
      EXPECT_NE(r.verdict.find(m), std::string::npos) << c.name << ": " << r.verdict;
    for (const std::string& m : c.absent)
      EXPECT_EQ(r.verdict.find(m), std::string::npos) << c.name << ": " << r.verdict;
  }
}

}  // namespace
}  // namespace report
