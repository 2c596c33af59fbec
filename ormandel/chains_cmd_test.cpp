// "ormandel chains" as started from a shell: option checks, exit statuses,
// the Slurm script without submitting it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program_test_support.h"

namespace {

namespace fs = std::filesystem;

// Folder of the engine's reference files; its data and qtl_mh subfolders supply every test's
// inputs.
const fs::path kGolden = ENGINE_GOLDEN_DIR;

using cli::testing::slurp;
using Result = cli::testing::ProgramResult;

// Each test gets a fresh analysis folder under root_ that holds the reference data files and the
// multiple-QTL settings, and no chains folder yet.
class ChainsCommand : public cli::testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    dir_ = root_ / "analysis";
    fs::create_directories(dir_);
    for (const auto& e : fs::directory_iterator(kGolden / "data"))
      fs::copy_file(e.path(), dir_ / e.path().filename());
    // The settings file is copied on its own because it lives in qtl_mh, not among the data files.
    fs::copy_file(kGolden / "qtl_mh" / "multAl_in.txt", dir_ / "multAl_in.txt");
  }

  Result run(std::vector<std::string> args) {
    // Puts the subcommand first, so each case lists only what follows "chains".
    args.insert(args.begin(), "chains");
    return runIn(ORMANDEL_PROGRAM, "", args, "");
  }

  fs::path dir_;
};

TEST_F(ChainsCommand, UsageErrorsExitTwoAndCreateNoChain) {
  const std::string d = dir_.string();
  // Each case starts with the chain count. In order they are: a count of zero, a surplus argument,
  // zero jobs, --only beyond the count, --partition or --no-submit without --slurm, --only
  // together with --slurm, a time of "1h" and a partition "a;b".
  const std::vector<std::vector<std::string>> cases = {
      {"0", d},
      {"2", d, "surplus"},
      {"2", "--jobs", "0", d},
      {"2", "--only", "3", d},
      {"2", "--partition", "long", d},
      {"2", "--no-submit", d},
      {"2", "--slurm", "--only", "1", d},
      {"2", "--slurm", "--no-submit", "--time", "1h", d},
      {"2", "--slurm", "--no-submit", "--partition", "a;b", d},
  };
  for (const std::vector<std::string>& args : cases) {
    const Result r = run(args);
    // args[1] tells the cases apart in a failure message. Every case must exit 2, say something on
    // stderr and leave no chains folder.
    EXPECT_EQ(r.status, 2) << args[1] << "\n" << r.out << r.err;
    EXPECT_NE(r.err, "") << args[1];
    EXPECT_FALSE(fs::exists(dir_ / "chains")) << args[1];
  }
}

TEST_F(ChainsCommand, ExitStatusSaysWhetherEveryChainFinished) {
  // Two chains run two at a time; both must finish, and both the QTL report and the pooled report
  // must cover the two folders.
  Result r = run({"2", "--jobs", "2", dir_.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("2 chains: 2 finished, 0 skipped, 0 failed\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("QTL report of analysis type 1, 2 folder(s), 2 saved chain(s)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Pooled report of the 2 chain folders (2 with saved samples)"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(fs::exists(dir_ / "chains" / "report" / "summary.json"));

  // A chain folder left over from an earlier run of more chains is not pooled.
  fs::copy(dir_ / "chains" / "chain_1", dir_ / "chains" / "chain_3", fs::copy_options::recursive);
  // The rerun asks for two chains, so chain_3 lies outside 1..2. The report still pools two
  // folders and names chain_3 as left out.
  r = run({"2", dir_.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("2 folder(s), 2 saved chain(s)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("chain_3 is left over from an earlier run and left out."), std::string::npos)
      << r.out;

  // A pedigree the engine refuses: every chain fails, and says so.
  std::ofstream(dir_ / "pedigree.txt", std::ios::binary) << "Type_of_inbred_cross F2\n";
  // The pedigree becomes a single line. With every chain failed, the status is 1, the failed
  // chains are listed and no pooled report is made.
  r = run({"2", dir_.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("No pooled report while a chain has failed"), std::string::npos);
  EXPECT_NE(r.out.find("2 chains: 0 finished, 0 skipped, 2 failed (chain 1, chain 2)\n"),
            std::string::npos)
      << r.out;

  // Settings no chain could use stop before any chain starts.
  std::string settings = slurp(kGolden / "qtl_mh" / "multAl_in.txt");
  // "genome.txt" is 10 characters long, so this swaps its first mention for a path that points
  // outside the analysis folder.
  settings.replace(settings.find("genome.txt"), 10, "../genome.txt");
  std::ofstream(dir_ / "multAl_in.txt", std::ios::binary) << settings;
  r = run({"2", dir_.string()});
  EXPECT_EQ(r.status, 1);
  // This refusal is read from stderr, while the chain failures above were read from stdout.
  EXPECT_NE(r.err.find("not inside the folder"), std::string::npos) << r.err;
}

TEST_F(ChainsCommand, SlurmWithoutSubmittingWritesTheScriptOnly) {
  // Three chains with Slurm values but no submission. The script must carry the array 1-3 and each
  // value, and its task command must run "chains 3 --only".
  const Result r = run({"3", "--slurm", "--no-submit", "--partition", "short", "--time", "30",
                        "--mem", "1G", dir_.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string script = slurp(dir_ / "chains" / "chains.sbatch");
  for (const char* line : {"#SBATCH --array=1-3\n", "#SBATCH --partition=short\n",
                           "#SBATCH --time=30\n", "#SBATCH --mem=1G\n", " chains 3 --only "})
    EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;
  // The command is printed instead of run, with each word shell-quoted.
  EXPECT_NE(r.out.find("Submit it with: 'sbatch' '--parsable'"), std::string::npos) << r.out;
  // Writing the script must not run any chain locally.
  EXPECT_FALSE(fs::exists(dir_ / "chains" / "chain_1"));
}

TEST_F(ChainsCommand, SlurmWithoutSbatchPointsToNoSubmit) {
  // An empty folder as the only PATH entry means sbatch cannot be found.
  const fs::path empty = root_ / "no-programs";
  fs::create_directories(empty);
  // env sets PATH only for the program it starts, so the test's own environment is left as it was.
  const Result r = runIn(
      "/usr/bin/env", "",
      {"PATH=" + empty.string(), ORMANDEL_PROGRAM, "chains", "2", "--slurm", dir_.string()}, "");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.err,
            "ormandel chains: sbatch is not found on PATH (is this a Slurm login node?); "
            "--no-submit writes the script without submitting it\n");
  // The missing sbatch is found before anything is written.
  EXPECT_FALSE(fs::exists(dir_ / "chains"));
}

TEST_F(ChainsCommand, SlurmChecksTheDataBeforeWritingOrSubmitting) {
  struct Case {
    const char* file;      // data file replaced
    const char* contents;  // its new contents
    const char* message;   // what the refusal says after "nothing submitted: "
  };
  const std::vector<Case> cases = {
      {"pheno.txt", "11.6 10.7\n", "Error in file pheno.txt"},
      {"genome.txt", "", "Error in file genome.txt"},
  };
  // Each case breaks one data file and runs --slurm --no-submit. The refusal must begin with the
  // "nothing submitted" prefix and come before the chains folder exists.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string kept = slurp(dir_ / c.file);
    // pheno.txt gets a single line of two values, and genome.txt is emptied.
    std::ofstream(dir_ / c.file, std::ios::binary | std::ios::trunc) << c.contents;
    const Result r = run({"3", "--slurm", "--no-submit", dir_.string()});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // rfind from position 0 returns 0 only when err starts with the prefix, so this checks the
    // start of the message and not a match anywhere.
    EXPECT_EQ(r.err.rfind(std::string("ormandel chains: nothing submitted: ") + c.message, 0), 0u)
        << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "chains"));
    // The file is restored, so the next case sees only its own broken file.
    std::ofstream(dir_ / c.file, std::ios::binary | std::ios::trunc) << kept;
  }
}

TEST_F(ChainsCommand, SlurmRerunSubmitsOnlyTheUnfinishedChains) {
  // Chain 2 finishes alone first, so the Slurm array written next must list only tasks 1 and 3.
  ASSERT_EQ(run({"3", "--only", "2", dir_.string()}).status, 0);
  Result r = run({"3", "--slurm", "--no-submit", dir_.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string script = slurp(dir_ / "chains" / "chains.sbatch");
  for (const char* line : {"#SBATCH --array=1,3\n", "#SBATCH --signal=B:TERM@120\n"})
    EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;

  // Chains 1 and 3 then finish too. The script is removed, so its absence below shows that no new
  // one was written.
  for (const char* k : {"1", "3"}) ASSERT_EQ(run({"3", "--only", k, dir_.string()}).status, 0);
  fs::remove(dir_ / "chains" / "chains.sbatch");
  // With every chain finished, --slurm reports so and neither writes nor submits a script.
  r = run({"3", "--slurm", dir_.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("All 3 chains have finished"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "chains" / "chains.sbatch"));
}

}  // namespace
