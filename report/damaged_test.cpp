// Damaged result files: a value that is not a finite number (or a negative
// intensity, a rate outside 0 .. 1) is never used as if it were data, a chain
// cut short is said, and the report ends on values too large to plot.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "report/report.h"
#include "report/testrun.h"
#include "report/writers.h"

namespace report {
namespace {

namespace fs = std::filesystem;

bool hasNote(const Report& r, const std::string& text) {
  for (const std::string& n : r.notes)
    if (n.find(text) != std::string::npos) return true;
  return false;
}

std::string allNotes(const Report& r) {
  std::string s;
  for (const std::string& n : r.notes) s += n + "\n";
  return s;
}

// Replaces token `token` of line `lineNo` (from 1) of file by value.
void setToken(const fs::path& file, int lineNo, int token, const std::string& value) {
  std::istringstream in(testing::readFile(file));
  std::string out, line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n == lineNo) {
      std::istringstream words(line);
      std::string w, joined;
      for (int i = 0; words >> w; ++i) joined += " " + (i == token ? value : w);
      line = joined;
    }
    out += line + "\n";
  }
  testing::writeFile(file, out);
}

// Keeps the header and the first n samples of a chain file whose samples are
// one row each (one putative QTL, fixed number).
void keepSamples(const fs::path& file, int n) {
  std::istringstream in(testing::readFile(file));
  std::string out, line;
  for (int i = 0; i <= n && std::getline(in, line); ++i) out += line + "\n";
  testing::writeFile(file, out);
}

class DamagedFiles : public ::testing::Test {
 protected:
  // One small run: a fixed single QTL, two meta-runs of 100 saved samples.
  static void SetUpTestSuite() {
    base_ = new fs::path(testing::freshDir("damaged_base"));
    testing::RunSetup rs;
    rs.qtl = {{1, 30.0, 2, 0.3, {-0.8, 0.8}, {0, 0, 1, 1}}};
    rs.putativeChr = {1};
    rs.burnIn = 100;
    rs.nIter = 1000;
    ASSERT_EQ(testing::simulateAndAnalyse(*base_, rs), "");
  }
  static void TearDownTestSuite() {
    fs::remove_all(*base_);
    delete base_;
  }
  static fs::path* base_;
};

fs::path* DamagedFiles::base_ = nullptr;

TEST_F(DamagedFiles, AreRefusedFromTheBadLineOnWithANoteNamingIt) {
  // Chain rows: logL QTL Chr qDist nAl Var(e) AV_P01 .. AV_P04 nQTL.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    std::string note;  // expected in the notes
    std::function<void(const Report&)> check;
  };
  const auto noChain = [](const fs::path& d) {
    testing::writeFile(d / "mix_00M1.txt", "");
    testing::writeFile(d / "mix_01M1.txt", "");
  };
  const Case cases[] = {
      {"infinite log-likelihood",
       [](const fs::path& d) { setToken(d / "mix_00M1.txt", 42, 0, "inf"); },
       "mix_00M1.txt: The chain file is not in the expected layout at line 42: a value is not a "
       "finite number. The 40 complete samples before it are used.",
       [](const Report& r) { EXPECT_EQ(r.nSamples, 140); }},
      {"overflowing QTL position",
       [](const fs::path& d) { setToken(d / "mix_01M1.txt", 2, 3, "1e309"); },
       "mix_01M1.txt: The chain file is not in the expected layout at line 2",
       [](const Report& r) { EXPECT_EQ(r.nSamples, 100); }},
      {"NaN residual variance",
       [](const fs::path& d) { setToken(d / "mix_00M1.txt", 11, 5, "nan"); },
       "line 11: a value is not a finite number. The 9 complete samples",
       [](const Report& r) {
         bool seen = false;
         for (const ConvergenceRow& c : r.convergence) {
           if (c.parameter != "residual_variance") continue;
           seen = true;
           EXPECT_FALSE(std::isnan(c.rhat));
         }
         EXPECT_TRUE(seen);
       }},
      {"NaN allele value", [](const fs::path& d) { setToken(d / "mix_00M1.txt", 31, 7, "-nan"); },
       "line 31: a value is not a finite number. The 29 complete samples", nullptr},
      {"chain cut at a sample boundary",
       [](const fs::path& d) { keepSamples(d / "mix_01M1.txt", 12); },
       "mix_01M1.txt holds 12 samples where the settings call for 100; the run was cut short.",
       [](const Report& r) { EXPECT_EQ(r.nSamples, 112); }},
      {"acceptance rate above 1",
       [](const fs::path& d) { setToken(d / "acceptRate.txt", 3, 5, "1.5"); },
       "acceptRate.txt: The acceptance-rate file is not in the expected layout at line 3: a rate "
       "is not in 0 .. 1. The lines before it are used.",
       [](const Report& r) { EXPECT_EQ(r.acceptance.size(), 1u); }},
      {"infinite intensity bin",
       [&](const fs::path& d) {
         noChain(d);
         setToken(d / "qtI100_01.txt", 3, 4, "inf");
       },
       "qtI100_01.txt: line 3 holds a bin value that is negative or not a finite number. The lines "
       "before it are used.",
       [](const Report& r) {
         for (double v : r.chromosomes[0].intensity) EXPECT_TRUE(std::isfinite(v));
       }},
      {"negative intensity bin",
       [&](const fs::path& d) {
         noChain(d);
         setToken(d / "qtI100_02.txt", 2, 1, "-0.5");
       },
       "qtI100_02.txt: line 2 holds a bin value that is negative or not a finite number.",
       [](const Report& r) {
         for (double v : r.chromosomes[1].intensity) EXPECT_GE(v, 0);
       }},
      {"log-likelihoods too far apart to plot",
       [](const fs::path& d) {
         setToken(d / "mix_00M1.txt", 5, 0, "-1.7e308");
         setToken(d / "mix_00M1.txt", 6, 0, "1.7e308");
       },
       "The plot of the log-likelihood trace of mix_00M1.txt cannot show its values",
       [](const Report& r) { EXPECT_EQ(r.nSamples, 200); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = testing::freshDir("damaged_case");
    fs::copy(*base_, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    c.damage(dir);
    Report r;
    ASSERT_EQ(buildReport({dir}, ReportOptions{}, r), "");
    EXPECT_TRUE(hasNote(r, c.note)) << allNotes(r);
    if (c.check) c.check(r);
    ASSERT_EQ(writeReportFiles(r, dir / "report"), "");
    const std::string html = testing::readFile(dir / "report" / "report.html");
    for (const char* bad :
         {"=\"inf", "=\"-inf", "=\"nan", "=\"-nan", ",inf", ",-inf", ",nan", ",-nan"})
      EXPECT_EQ(html.find(bad), std::string::npos) << bad;
    fs::remove_all(dir);
  }
}

TEST_F(DamagedFiles, AWholeRunHasNoteAboutThem) {
  Report r;
  ASSERT_EQ(buildReport({*base_}, ReportOptions{}, r), "");
  EXPECT_EQ(r.nSamples, 200);
  // Only what the settings held fixed is noted (this run fixes the number of QTL).
  for (const std::string& n : r.notes) EXPECT_NE(n.find("by the settings"), std::string::npos) << n;
}

}  // namespace
}  // namespace report
