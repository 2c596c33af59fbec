// "ormandel study" as started from a shell, on a tiny design with very short
// chains: its files, a rerun that skips finished replicates and redoes an
// unfinished one to the same result, the Slurm script, and a case refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/program_test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExample = STUDY_EXAMPLE_DIR;

using cli::testing::slurp;
using Result = cli::testing::ProgramResult;

// Replaces only the first occurrence of from. When from is absent, a non-fatal failure naming it
// is recorded and the text comes back unchanged, so the test goes on but fails. For example,
// replacing "200" in "a 200 200" gives "a 100 200".
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The example design with three small families and a short chain.
class StudyCommand : public cli::testing::ProgramTest {
 protected:
  // The base SetUp must run first because root_ is used below. The case gets its own pedigree and
  // settings whose burn-in (200 to 100) and total iterations (2000 to 400) are cut so the chains
  // finish quickly.
  void SetUp() override {
    ProgramTest::SetUp();
    case_ = root_ / "case";
    fs::create_directories(case_);
    fs::copy_file(kExample / "simuAl_in.txt", case_ / "simuAl_in.txt");
    // Written here rather than copied, so the design has exactly three mapping families of 60 and
    // four founder parents.
    std::ofstream(case_ / "pedigree.txt")
        << "Type_of_inbred_cross          F2\n\nNumber_Of_mapping_families    3\n"
           "Number_Of_founder_pParents    4\n\nFamily_1_structures      60     0     1\n"
           "Family_2_structures      60     0     2\nFamily_3_structures      60     1     3\n";
    // The matches rely on the example file's exact spacing; if it differs, replaced() reports the
    // missing text.
    std::string settings = slurp(kExample / "multAl_in.txt");
    settings = replaced(settings, "Number_of_burnIn_iterations              200",
                        "Number_of_burnIn_iterations              100");
    settings = replaced(settings, "Number_of_total_iterations               2000",
                        "Number_of_total_iterations               400");
    std::ofstream(case_ / "multAl_in.txt") << settings;
  }

  // Prepends the subcommand so each call runs "ormandel study"; the other runIn arguments are
  // empty strings.
  Result run(std::vector<std::string> args) {
    args.insert(args.begin(), "study");
    return runIn(ORMANDEL_PROGRAM, "", args, "");
  }

  fs::path case_;
};

// Two replicates run with two jobs and 20 permutations. The first run's files are checked, then
// reruns with identical arguments must skip or redo replicates without changing results.
TEST_F(StudyCommand, WritesItsFilesAndARerunSkipsOrRedoesReplicates) {
  const std::string out = (root_ / "out").string();
  const std::vector<std::string> args = {"--replicates", "2",     "--jobs", "2",           "--perm",
                                         "20",           "--out", out,      case_.string()};
  const Result first = run(args);
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  const std::string table = slurp(root_ / "out" / "study.tsv");
  EXPECT_EQ(table.substr(0, table.find('\n')),
            "qtl\tchromosome\tposition_cM\tmethod\tdetected_share\tposition_mean_cM\t"
            "position_sd_cM\tinterval_coverage\tinterval_width_cM\tpartition_right");
  // Checked only by row prefix (qtl, chromosome, position, method), since the statistics after it
  // come from short chains.
  EXPECT_NE(table.find("\n1\t1\t45\tbayes\t"), std::string::npos) << table;
  EXPECT_NE(table.find("\n2\t2\t62\tscan\t"), std::string::npos) << table;
  const std::string falseRows = slurp(root_ / "out" / "false.tsv");
  EXPECT_EQ(falseRows.substr(0, falseRows.find('\n')),
            "method\tfalse_per_replicate\treplicates\tn_qtl_mode_right");
  EXPECT_NE(falseRows.find("\nscan\t"), std::string::npos);
  EXPECT_NE(slurp(root_ / "out" / "summary.json").find("\"replicates\": 2"), std::string::npos);
  EXPECT_NE(slurp(root_ / "out" / "study.html").find("<svg"), std::string::npos);

  // Replicate 2's result is kept so the later redo can be compared with it byte for byte; an empty
  // read would make that comparison meaningless, hence the ASSERT.
  const fs::path rep2 = root_ / "out" / "rep_0002";
  const std::string result2 = slurp(rep2 / "replicate.json");
  ASSERT_NE(result2, "");
  // Both replicates finished, so the output reports them skipped and no replicate prints
  // "started".
  const Result skipped = run(args);
  ASSERT_EQ(skipped.status, 0) << skipped.err;
  EXPECT_NE(skipped.out.find("2 replicates finished before, skipped"), std::string::npos);
  EXPECT_EQ(skipped.out.find("started"), std::string::npos) << skipped.out;

  // A replicate whose result is damaged did not finish: it runs again, to
  // the same result, and the other one is left alone.
  std::ofstream(rep2 / "replicate.json") << "{\"replicate\": 2";
  // The truncated JSON must count as unfinished: only replicate 2 restarts, reproduces its earlier
  // file exactly, and the pooled study.tsv matches the first run.
  const Result redone = run(args);
  ASSERT_EQ(redone.status, 0) << redone.err;
  EXPECT_NE(redone.out.find("replicate 2: started"), std::string::npos) << redone.out;
  EXPECT_EQ(redone.out.find("replicate 1: started"), std::string::npos) << redone.out;
  EXPECT_EQ(slurp(rep2 / "replicate.json"), result2);
  EXPECT_EQ(slurp(root_ / "out" / "study.tsv"), table);
}

// With --no-submit the script is written and the sbatch command is only printed. The array spans
// 1..replicates, and each task reruns study with --only set to its array index and the same quoted
// options.
TEST_F(StudyCommand, WritesASlurmArrayOfTheReplicates) {
  const fs::path out = root_ / "slurm";
  const Result r = run({"--replicates", "3", "--slurm", "--no-submit", "--partition", "short",
                        "--out", out.string(), case_.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string script = slurp(out / "study.sbatch");
  EXPECT_NE(script.find("#SBATCH --array=1-3\n"), std::string::npos) << script;
  EXPECT_NE(script.find("#SBATCH --partition=short\n"), std::string::npos);
  EXPECT_NE(script.find(" 'study' '--only' \"$SLURM_ARRAY_TASK_ID\" '--replicates' '3'"),
            std::string::npos)
      << script;
  EXPECT_NE(r.out.find("Submit it with: 'sbatch'"), std::string::npos) << r.out;
}

// Settings that name a different marker file from the simulation's must be refused with status 1,
// and no study directory may be created in the case.
TEST_F(StudyCommand, RefusesACaseWhoseAnalysisReadsOtherFiles) {
  const std::string settings = slurp(case_ / "multAl_in.txt");
  std::ofstream(case_ / "multAl_in.txt") << replaced(settings, "markers.txt", "other.txt");
  const Result r = run({"--replicates", "2", case_.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "ormandel study: the progeny marker file of multAl_in.txt (other.txt) is not the one "
            "simuAl_in.txt names (markers.txt)\n");
  EXPECT_FALSE(fs::exists(case_ / "study"));
}

}  // namespace
