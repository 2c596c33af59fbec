// Reduced reports: run folders without saved chains, with a single sample or
// chain, of the analysis without QTL only, or with files cut short, give a
// report with notes or a clear message, and every writer copes with them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "numerics/textfmt.h"
#include "report/report.h"
#include "report/testrun.h"
#include "report/writers.h"

namespace report {
namespace {

namespace fs = std::filesystem;

// True when any note contains text, so a check can match part of a note's wording.
bool hasNote(const Report& r, const std::string& text) {
  for (const std::string& n : r.notes)
    if (n.find(text) != std::string::npos) return true;
  return false;
}

// Keeps only the first bytes characters; a count past the end leaves the file whole, so cutTo(f,
// 10) keeps ten characters.
void cutTo(const fs::path& file, std::size_t bytes) {
  const std::string text = testing::readFile(file);
  testing::writeFile(file, text.substr(0, std::min(bytes, text.size())));
}

// Both chain files of analysis type 1 remain but are empty; the case using this expects the notes
// "No saved chain" and "hold no values".
void emptyChains(const fs::path& dir) {
  testing::writeFile(dir / "mix_00M1.txt", "");
  testing::writeFile(dir / "mix_01M1.txt", "");
}

// Header and the first sample of a chain file (the sample's rows: up to the
// next row that starts a sample, with QTL number 1).
void keepFirstSample(const fs::path& file) {
  std::istringstream in(testing::readFile(file));
  std::string line, out;
  int starts = 0;
  // The first line, the header, is kept whatever follows.
  std::getline(in, line);
  out = line + "\n";
  while (std::getline(in, line)) {
    std::istringstream t(line);
    std::string a, b;
    t >> a >> b;
    // The first sample-starting row sets starts to 1 and is kept; the second ends the copy. With
    // second fields "1", "2", "1" the first two rows are kept.
    if (b == "1" && ++starts == 2) break;
    out += line + "\n";
  }
  testing::writeFile(file, out);
}

class ReducedReports : public ::testing::Test {
 protected:
  // One small run with the analyses without and with QTL, two meta-runs.
  static void SetUpTestSuite() {
    // Held through a pointer so the path is made once in SetUpTestSuite and removed after every
    // test of the suite in TearDownTestSuite.
    base_ = new fs::path(testing::freshDir("edge_base"));
    testing::RunSetup rs;
    rs.qtl = {{1, 30.0, 2, 0.3, {-0.8, 0.8}, {0, 0, 1, 1}}};
    // The cases below look for " 1 1 0" in multAl_in.txt and edit it to change which analyses
    // count as run.
    rs.types = "1 1 0";
    rs.burnIn = 100;
    rs.nIter = 1000;
    const std::string out = testing::simulateAndAnalyse(*base_, rs);
    ASSERT_EQ(out, "");
  }
  static void TearDownTestSuite() {
    fs::remove_all(*base_);
    delete base_;
  }
  static fs::path* base_;
};

fs::path* ReducedReports::base_ = nullptr;

TEST_F(ReducedReports, GiveNotesOrClearMessagesNeverACrash) {
  // With error set, buildReport must fail with a message containing it, and check is null; with
  // error empty, the report must build and check runs on it.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> mutate;
    ReportOptions options;
    std::string error;  // expected part of the message; empty: a report
    std::function<void(const Report&)> check;
  };
  const Case cases[] = {
      {"complete",
       [](const fs::path&) {},
       {},
       "",
       [](const Report& r) {
         EXPECT_TRUE(r.fromChains);
         EXPECT_EQ(r.nChains, 2);
         // Two chains of 100 saved samples each.
         EXPECT_EQ(r.nSamples, 200);
         EXPECT_EQ(r.acceptance.size(), 2u);
         ASSERT_FALSE(r.regions.empty());
         EXPECT_FALSE(std::isnan(r.convergence[0].rhat));
       }},
      {"no saved chain",
       emptyChains,
       {},
       "",
       [](const Report& r) {
         EXPECT_FALSE(r.fromChains);
         EXPECT_TRUE(hasNote(r, "No saved chain"));
         EXPECT_TRUE(hasNote(r, "hold no values"));
         // Without samples, regions come from the intensity files, so posteriorProb is NaN and
         // effects are empty.
         ASSERT_FALSE(r.regions.empty());  // from the intensity files
         EXPECT_EQ(r.regions[0].chromosome, 1);
         EXPECT_LE(r.regions[0].hpdLowCM, 30.0);
         EXPECT_GE(r.regions[0].hpdHighCM, 30.0);
         EXPECT_TRUE(std::isnan(r.regions[0].posteriorProb));
         EXPECT_TRUE(r.regions[0].effects.empty());
         EXPECT_TRUE(r.convergence.empty());
         for (const NumberRow& n : r.numberRows) EXPECT_TRUE(std::isnan(n.posterior));
       }},
      {"one saved sample",
       [](const fs::path& d) {
         // One sample of chain 0 and no chain 1: rhat has nothing to compare, and each HPD
         // interval collapses to a single point.
         keepFirstSample(d / "mix_00M1.txt");
         fs::remove(d / "mix_01M1.txt");
       },
       {},
       "",
       [](const Report& r) {
         EXPECT_EQ(r.nSamples, 1);
         EXPECT_TRUE(hasNote(r, "Only one saved sample"));
         EXPECT_TRUE(hasNote(r, "mix_01M1.txt is missing"));
         for (const ConvergenceRow& c : r.convergence)
           EXPECT_TRUE(std::isnan(c.rhat)) << c.parameter;
         for (const Region& g : r.regions) EXPECT_EQ(g.hpdLowCM, g.hpdHighCM);
       }},
      {"one chain",
       [](const fs::path& d) { fs::remove(d / "mix_01M1.txt"); },
       {},
       "",
       [](const Report& r) {
         EXPECT_EQ(r.nChains, 1);
         EXPECT_EQ(r.nSamples, 100);
         EXPECT_FALSE(std::isnan(r.convergence[0].rhat));  // split halves of the one chain
       }},
      {"chain file cut mid-line",
       [](const fs::path& d) {
         // Chain 0 loses about its second half while chain 1 stays whole, so the pooled count lies
         // strictly between 100 and 200.
         cutTo(d / "mix_00M1.txt", testing::readFile(d / "mix_00M1.txt").size() / 2 + 7);
       },
       {},
       "",
       [](const Report& r) {
         EXPECT_TRUE(hasNote(r, "mix_00M1.txt"));
         EXPECT_EQ(r.nChains, 2);
         EXPECT_GT(r.nSamples, 100);
         EXPECT_LT(r.nSamples, 200);
       }},
      {"chain file cut in its header",
       [](const fs::path& d) { cutTo(d / "mix_00M1.txt", 10); },
       {},
       "",
       [](const Report& r) {
         EXPECT_TRUE(hasNote(r, "mix_00M1.txt"));
         EXPECT_EQ(r.nChains, 1);
       }},
      {"chain of another pedigree",
       [](const fs::path& d) {
         // The second chain file comes from a run with five founders.
         std::string s = testing::readFile(d / "mix_01M1.txt");
         const std::size_t eol = s.find('\n');
         // One more founder column in the header makes five founders against the pedigree's four.
         std::string out = s.substr(0, eol) + "     AV_P05\n";
         std::istringstream in(s.substr(eol + 1));
         for (std::string line; std::getline(in, line);) {
           std::istringstream t(line);
           std::string a, b;
           t >> a >> b;
           // A row with fewer than two fields is copied unchanged.
           if (b.empty()) {
             out += line + "\n";  // a sample without QTL
             continue;
           }
           // The founder values come last, except the QTL count of a first row.
           if (b == "1") {
             // The last space comes just before the final field; searching back from it for a
             // non-space finds the end of the field before, so "... 0.3  2" becomes "... 0.3
             // 0.0000  2".
             const std::size_t cut = line.find_last_not_of(' ', line.find_last_of(' '));
             out += line.substr(0, cut + 1) + "  0.0000" + line.substr(cut + 1) + "\n";
           } else {
             out += line + "  0.0000\n";
           }
         }
         testing::writeFile(d / "mix_01M1.txt", out);
       },
       {},
       "",
       [](const Report& r) {
         EXPECT_TRUE(hasNote(r, "mix_01M1.txt holds 5 founders, the pedigree 4"));
         EXPECT_EQ(r.nChains, 1);
         EXPECT_EQ(r.nSamples, 100);
       }},
      {"analysis without QTL only",
       [](const fs::path& d) {
         std::string s = testing::readFile(d / "multAl_in.txt");
         // The second flag off leaves only the analysis without QTL declared, as the r.analysis ==
         // 0 check expects.
         s.replace(s.find(" 1 1 0"), 6, " 1 0 0");
         testing::writeFile(d / "multAl_in.txt", s);
       },
       {},
       "",
       [](const Report& r) {
         EXPECT_EQ(r.analysis, 0);
         EXPECT_TRUE(hasNote(r, "no QTL to report"));
         EXPECT_TRUE(r.regions.empty());
         ASSERT_FALSE(r.convergence.empty());
         EXPECT_EQ(r.convergence[0].parameter, "logL");
       }},
      {"intensity and acceptance files cut short, no chain",
       [](const fs::path& d) {
         emptyChains(d);
         cutTo(d / "qtI100_01.txt", testing::readFile(d / "qtI100_01.txt").size() - 200);
         cutTo(d / "acceptRate.txt", 150);
       },
       {},
       "",
       [](const Report& r) {
         EXPECT_FALSE(r.fromChains);
         EXPECT_TRUE(hasNote(
             r,
             "acceptRate.txt: The acceptance-rate file is not in the expected layout at line 2"));
         EXPECT_TRUE(r.acceptance.empty());
       }},
      {"burn drops every sample", [](const fs::path&) {}, ReportOptions{-1, 0.95, 0.1, 5000}, "",
       [](const Report& r) {
         EXPECT_TRUE(hasNote(r, "drops every sample"));
         EXPECT_FALSE(r.fromChains);
       }},
      {"no settings file",
       [](const fs::path& d) { fs::remove(d / "multAl_in.txt"); },
       {},
       "Not a run folder",
       nullptr},
      {"analysis that did not run", [](const fs::path&) {}, ReportOptions{2, 0.95, 0.1, 0},
       "did not perform analysis type 2", nullptr},
      {"neither chain nor intensity",
       [](const fs::path& d) {
         // With no chain values and no intensity file, nothing remains to report, which is an
         // error.
         emptyChains(d);
         fs::remove(d / "qtI100_01.txt");
         fs::remove(d / "qtI100_02.txt");
       },
       {},
       "Nothing to report",
       nullptr},
  };
  // Each case works on a fresh copy of the shared run, so one case's edits never reach the next;
  // SCOPED_TRACE names the case in any failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = testing::freshDir("edge_case");
    fs::copy(*base_, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    c.mutate(dir);
    Report r;
    const std::string error = buildReport({dir}, c.options, r);
    if (!c.error.empty()) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      ASSERT_EQ(error, "");
      c.check(r);
      // A report built from reduced input must still pass through every writer: the files,
      // summary.json, a complete report.html and the text summary.
      ASSERT_EQ(writeReportFiles(r, dir / "report"), "");
      const nlohmann::json j =
          nlohmann::json::parse(testing::readFile(dir / "report" / "summary.json"));
      EXPECT_EQ(j["analysis"], r.analysis);
      EXPECT_EQ(j["regions"].size(), r.regions.size());
      EXPECT_NE(testing::readFile(dir / "report" / "report.html").find("</html>"),
                std::string::npos);
      EXPECT_FALSE(textSummary(r).empty());
    }
    fs::remove_all(dir);
  }
}

TEST_F(ReducedReports, SeveralFoldersArePooledAsChainsOfOneAnalysis) {
  const fs::path a = testing::freshDir("pool_a"), b = testing::freshDir("pool_b");
  fs::copy(*base_, a, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy(*base_, b, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  Report r;
  // Two copies of one run pool as four chains of 100 samples, and each trace is labelled
  // folder/file: trace 2 is b's mix_00M1.txt.
  ASSERT_EQ(buildReport({a, b}, ReportOptions{}, r), "");
  EXPECT_EQ(r.folders.size(), 2u);
  EXPECT_EQ(r.nChains, 4);
  EXPECT_EQ(r.nSamples, 400);
  EXPECT_EQ(r.acceptance.size(), 4u);
  ASSERT_EQ(r.traces.size(), 4u);
  EXPECT_EQ(r.traces[2].label, b.string() + "/mix_00M1.txt");
  ASSERT_FALSE(r.regions.empty());
  EXPECT_EQ(r.regions[0].presence.size(), 400u);

  // A folder of another genome is not pooled.
  std::string s = testing::readFile(b / "multAl_in.txt");
  // The chromosome length is edited only after the length header, so the two folders differ in
  // genome and pooling is refused.
  const std::size_t at = s.find("__Length_of__Chromosomes");
  s.replace(s.find("100", at), 3, "120");
  testing::writeFile(b / "multAl_in.txt", s);
  EXPECT_NE(buildReport({a, b}, ReportOptions{}, r).find("different genomes"), std::string::npos);

  // With both QTL analyses run, type 1 is reported unless type 2 is asked for.
  s = testing::readFile(a / "multAl_in.txt");
  // Type 2 is switched on and given a copy of chain 0 only, so a type-2 report has one chain and
  // notes that mix_01M2.txt is missing.
  s.replace(s.find(" 1 1 0"), 6, " 1 1 1");
  testing::writeFile(a / "multAl_in.txt", s);
  fs::copy_file(a / "mix_00M1.txt", a / "mix_00M2.txt");
  ASSERT_EQ(buildReport({a}, ReportOptions{}, r), "");
  EXPECT_EQ(r.analysis, 1);
  EXPECT_TRUE(hasNote(r, "types 1 and 2"));
  ASSERT_EQ(buildReport({a}, ReportOptions{2, 0.95, 0.1, 0}, r), "");
  EXPECT_EQ(r.analysis, 2);
  EXPECT_EQ(r.nChains, 1);
  EXPECT_TRUE(hasNote(r, "mix_01M2.txt is missing"));
  fs::remove_all(a);
  fs::remove_all(b);
}

// A run folder's names file reaches the report: the trait's name and scale,
// the founders' names on the page, the engine's numbers in the tables.
TEST_F(ReducedReports, ReadTheRunFoldersNamesFile) {
  const fs::path a = testing::freshDir("names_run");
  fs::copy(*base_, a, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  Report plain;
  // Built before the names file exists, so founderTable can be compared with and without it.
  ASSERT_EQ(buildReport({a}, ReportOptions{}, plain), "");
  testing::writeFile(a / "import_names.txt",
                     "Trait weight\nTrait_scale 4\nTrait_shift 2.5\nFounder 0 A\nFounder 1 "
                     "B\nFounder 2 C\nFounder 3 D\nChromosome 1 I\nChromosome 2 II\n");
  Report r;
  ASSERT_EQ(buildReport({a}, ReportOptions{}, r), "");
  ASSERT_TRUE(r.namesFound);
  EXPECT_EQ(r.names.founders[3], "D");
  EXPECT_TRUE(hasNote(r, "value x 4 + 2.5"));
  ASSERT_FALSE(r.regions.empty());
  ASSERT_FALSE(r.regions[0].effects.empty());
  const FounderEffect& e = r.regions[0].effects[1];
  EXPECT_NE(textSummary(r).find("chromosome I, "), std::string::npos);
  // Founder B's cell on the page is its mean divided by the scale 4, to three decimals: a mean of
  // 0.8 shows as 0.200.
  const std::string shown = "<tr><td>B</td><td>" + numerics::fmtFixed(e.mean / 4, 3) + "</td>";
  EXPECT_NE(reportHtml(r).find(shown), std::string::npos) << shown;
  // The founder table is unchanged by the names file.
  EXPECT_EQ(founderTable(r), founderTable(plain));
  fs::remove_all(a);
}

}  // namespace
}  // namespace report
