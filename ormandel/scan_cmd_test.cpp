// "ormandel scan" as started from a shell: its files, their independence of
// the number of threads, option and folder errors, and the report drawing
// the scan's LOD curve.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/program_test_support.h"

namespace {

namespace fs = std::filesystem;

// Folder of the engine's reference files that every test copies from.
const fs::path kGolden = ENGINE_GOLDEN_DIR;

using cli::testing::filesOf;
using cli::testing::slurp;
using Result = cli::testing::ProgramResult;

// A finished analysis of six F2 families: its data, settings and results.
class ScanCommand : public cli::testing::ProgramTest {
 protected:
  // Copies the reference data, the expected results of the multiple-QTL run and its settings, so
  // both scan and report can run on the folder.
  void SetUp() override {
    ProgramTest::SetUp();
    dir_ = root_ / "analysis";
    fs::create_directories(dir_);
    for (const fs::path& from : {kGolden / "data", kGolden / "qtl_mh" / "expected"})
      for (const auto& e : fs::directory_iterator(from))
        fs::copy_file(e.path(), dir_ / e.path().filename());
    fs::copy_file(kGolden / "qtl_mh" / "multAl_in.txt", dir_ / "multAl_in.txt");
  }

  Result run(std::vector<std::string> args) {
    args.insert(args.begin(), "scan");
    return runIn(ORMANDEL_PROGRAM, "", args, "");
  }

  fs::path dir_;
};

TEST_F(ScanCommand, WritesTheSameFilesWhateverTheNumberOfThreads) {
  // One run uses one thread and writes to a separate folder, the other uses two threads and writes
  // to the default FOLDER/scan. With the same permutation count, the two file sets must be
  // identical.
  const Result one =
      run({"--perm", "40", "--jobs", "1", "--out", (root_ / "one").string(), dir_.string()});
  ASSERT_EQ(one.status, 0) << one.err;
  const Result two = run({"--perm", "40", "--jobs", "2", dir_.string()});
  ASSERT_EQ(two.status, 0) << two.err;
  const auto files = filesOf(dir_ / "scan");
  EXPECT_EQ(files, filesOf(root_ / "one"));
  std::vector<std::string> names;
  for (const auto& [name, text] : files) names.push_back(name);
  // Exactly these four files, in the order filesOf gives them.
  EXPECT_EQ(names,
            (std::vector<std::string>{"peaks.tsv", "scan.html", "scan.tsv", "summary.json"}));
  // 34 characters is the whole header line including its newline, so the first line is checked
  // exactly.
  EXPECT_EQ(files.at("scan.tsv").substr(0, 34), "chromosome\tposition_cM\tmarker\tlod\n");
  EXPECT_NE(files.at("summary.json").find("\"permutations\": 40"), std::string::npos);
  EXPECT_NE(two.out.find("Scan written to"), std::string::npos);
}

TEST_F(ScanCommand, BadOptionsAreUsageErrorsAndBadFoldersFailInOneLine) {
  // Each case is one bad option placed before the folder: an unknown model, negative permutations,
  // an error probability above 0.5, a negative step, zero jobs and an unknown option. All must
  // exit 2 and leave no scan folder.
  const std::vector<std::vector<std::string>> usage = {
      {"--model", "allele"}, {"--perm", "-1"}, {"--error-prob", "0.7"},
      {"--step", "-2"},      {"--jobs", "0"},  {"--no-such-option"}};
  for (const std::vector<std::string>& args : usage) {
    std::vector<std::string> a = args;
    a.push_back(dir_.string());
    const Result r = run(a);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_FALSE(fs::exists(dir_ / "scan")) << args[0];
  }
  // A grid too fine for any memory is refused before it is laid out.
  const Result fine = run({"--step", "1e-12", dir_.string()});
  EXPECT_EQ(fine.status, 1);
  EXPECT_EQ(fine.err, "ormandel scan: There is not enough memory for a data set of this size.\n");
  EXPECT_FALSE(fs::exists(dir_ / "scan"));
  // Without the phenotype file, the analysis folder fails just as an absent folder does.
  fs::remove(dir_ / "pheno.txt");
  for (const fs::path& folder : {dir_, root_ / "absent"}) {
    const Result r = run({folder.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("ormandel scan: ", 0), 0u) << r.err;
    // The only newline is the last character, so the error is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_FALSE(fs::exists(folder / "scan"));
  }
}

TEST_F(ScanCommand, ExtensionEntriesAreReadAsTheEngineReadsThem) {
  // The leading newline keeps the new entry on its own line whatever the file's last character is.
  std::ofstream(dir_ / "multAl_in.txt", std::ios::app) << "\nCovariate_file covar.txt\n";
  const Result absent = run({"--perm", "0", dir_.string()});
  EXPECT_EQ(absent.status, 1);
  EXPECT_EQ(absent.err, "ormandel scan: The covariate file is not found: covar.txt\n");
  EXPECT_FALSE(fs::exists(dir_ / "scan"));

  // 110 progeny rows; a numeric covariate with one missing value and a
  // categorical one.
  {
    std::ofstream cov(dir_ / "covar.txt");
    cov << "dose batch\n";
    // dose takes the value k % 7 (0 to 6) except on row 3, which is NA, so exactly one progeny is
    // left out. batch is "a" on every third row and "b" otherwise.
    for (int k = 0; k < 110; ++k)
      cov << (k == 3 ? std::string("NA") : std::to_string(k % 7)) << (k % 3 == 0 ? " a" : " b")
          << "\n";
  }
  const Result fitted = run({"--perm", "8", dir_.string()});
  EXPECT_EQ(fitted.status, 0) << fitted.err;
  // The categorical column is named as batch:b in both the console output and summary.json.
  EXPECT_NE(fitted.out.find("Covariates from covar.txt: dose batch:b"), std::string::npos)
      << fitted.out;
  EXPECT_NE(fitted.out.find("Note: 1 progeny with a missing covariate value are left out"),
            std::string::npos)
      << fitted.out;
  const std::string summary = slurp(dir_ / "scan" / "summary.json");
  EXPECT_NE(summary.find("\"covariates\": [\n    \"dose\",\n    \"batch:b\"\n  ]"),
            std::string::npos)
      << summary;

  // An unknown setting name after the covariate entry refuses the whole run.
  std::ofstream(dir_ / "multAl_in.txt", std::ios::app) << "Bogus_entry 3\n";
  const Result refused = run({dir_.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("\"Bogus_entry\" is not a known setting"), std::string::npos)
      << refused.err;
}

TEST_F(ScanCommand, TheReportDrawsTheScanWhenTheFolderHoldsOne) {
  // Runs report on the analysis folder, requires exit 0 and returns the written HTML.
  const auto report = [&] {
    const Result r = runIn(ORMANDEL_PROGRAM, "", {"report", dir_.string()}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    return slurp(dir_ / "report" / "report.html");
  };
  // Before any scan exists, the report has no LOD section.
  EXPECT_EQ(report().find("LOD of the genome scan"), std::string::npos);
  ASSERT_EQ(run({"--perm", "20", dir_.string()}).status, 0);
  const std::string html = report();
  const std::size_t intensity = html.find("QTL intensity along the genome");
  const std::size_t lod = html.find("LOD of the genome scan");
  ASSERT_NE(lod, std::string::npos);
  // The LOD section must come after the intensity section.
  EXPECT_LT(intensity, lod);
  EXPECT_NE(html.find("stroke-dasharray", lod), std::string::npos);  // the thresholds

  // The chains of a study pool under the study's scan.
  const fs::path study = root_ / "study";
  // Builds study/chains/chain_1 from the analysis, moves its scan up to study/scan and drops the
  // copied report.
  fs::create_directories(study / "chains");
  fs::copy(dir_, study / "chains" / "chain_1", fs::copy_options::recursive);
  fs::rename(study / "chains" / "chain_1" / "scan", study / "scan");
  fs::remove_all(study / "chains" / "chain_1" / "report");
  const Result pooled =
      runIn(ORMANDEL_PROGRAM, "", {"report", (study / "chains" / "chain_1").string() + "/"}, "");
  ASSERT_EQ(pooled.status, 0) << pooled.err;
  EXPECT_NE(
      slurp(study / "chains" / "chain_1" / "report" / "report.html").find("LOD of the genome scan"),
      std::string::npos);

  // A damaged scan table is named in a note; the report is still written.
  std::ofstream(dir_ / "scan" / "scan.tsv") << "chromosome\tposition_cM\tmarker\tlod\n9\t1\t-\t2\n";
  const std::string damaged = report();
  // The damaged table drops the LOD section, yet the report lambda still requires exit 0.
  EXPECT_EQ(damaged.find("LOD of the genome scan"), std::string::npos);
  EXPECT_NE(damaged.find("is not a scan position of this genome"), std::string::npos);
}

}  // namespace
