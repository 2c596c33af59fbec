// Runs killed (SIGKILL) at many points and resumed, however often, end with
// the same result files as an uninterrupted run; checkpoints that cannot be
// trusted are refused without touching a result file; a stop request saves
// the state and ends with status 3.
#include "engine/run/resume.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/driver/bytecodec.h"
#include "engine/run/tamsell.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = ENGINE_GOLDEN_DIR;

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Path (relative to dir) and bytes of every file in dir and its subfolders.
std::map<std::string, std::string> filesOf(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir)] = slurp(e.path());
  return files;
}

// The files directly in dir but the parameter file and the engine's own
// (the checkpoint and its temporary file).
std::map<std::string, std::string> resultsOf(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename();
    if (e.is_regular_file() && name.rfind("tamsell.", 0) != 0 && name != "multAl_in.txt")
      files[name] = slurp(e.path());
  }
  return files;
}

// The golden data set with every analysis type on and two meta-runs: 6
// analyses of 220 sweeps each (burn-in 20), unless burnIn says otherwise.
// extras (extension entries) follow the seed.
std::string settingsFor(const std::string& sampler, const std::string& seed = "", int burnIn = 0,
                        const std::string& extras = "") {
  std::string text = slurp(kGolden / sampler / "multAl_in.txt");
  auto set = [&](const std::string& label, const std::string& value) {
    const std::size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    text.replace(at, text.find('\n', at) - at, label + " " + value);
  };
  set("Type_of_analysis_(e_g___1_1_0)", "1 1 1");
  set("Number_of_meta_iterations", "2");
  if (!seed.empty()) set("Seed_for_generating_random_numbers", seed);
  if (burnIn > 0) set("Number_of_burnIn_iterations", std::to_string(burnIn));
  return text + extras;
}

// A design for the golden data's 110 progeny: a block of three levels and a
// numeric weight with a few missing values.
std::string covariateFile() {
  std::string text = "block weight\n";
  for (int i = 0; i < 110; ++i) {
    text += std::string(1, static_cast<char>('a' + (i * 7) % 3)) + " ";
    text += i % 23 == 5 ? "NA" : std::to_string(((i * 37) % 17) / 4.0);
    text += "\n";
  }
  return text;
}

// Names of the files that are in only one of a and b or differ between them.
std::string differing(const std::map<std::string, std::string>& a,
                      const std::map<std::string, std::string>& b) {
  std::string names;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) names += name + " ";
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names += name + " ";
  return names;
}

constexpr long long kSweepsPerAnalysis = 220;

// Where a child run kills itself: after its sweep-th sweep of the run
// (counting from the run's start), or in the middle of its n-th checkpoint
// write (the temporary file complete, not yet renamed).
struct KillPoint {
  long long sweep = -1;  // -1: not at a sweep
  int write = 0;         // 0: not in a write
};

struct Killer {
  KillPoint at;
  int writes = 0;
};

void killAfterSweep(void* context, long long sweeps) {
  if (static_cast<Killer*>(context)->at.sweep == sweeps) std::raise(SIGKILL);
}
void killBeforeRename(void* context) {
  Killer& k = *static_cast<Killer*>(context);
  if (++k.writes == k.at.write) std::raise(SIGKILL);
}

struct ResumeTest : ::testing::Test {
  fs::path root;

  void SetUp() override {
    root = fs::temp_directory_path() /
           ("resume_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path folder(const std::string& name, const std::string& settings) {
    const fs::path dir = root / name;
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(kGolden / "data"))
      fs::copy_file(e.path(), dir / e.path().filename());
    std::ofstream(dir / "multAl_in.txt", std::ios::binary) << settings;
    std::ofstream(dir / "cov.txt", std::ios::binary) << covariateFile();
    return dir;
  }

  // Runs the engine in-process; console into out.
  static int runHere(const fs::path& dir, const RunOptions& options, std::string* out = nullptr) {
    std::istringstream noInput;
    std::ostringstream console;
    const int status = runTamsell(noInput, console, dir, options);
    if (out != nullptr) *out = console.str();
    return status;
  }

  // Runs the engine in a child process that kills itself at `at`; returns
  // the child's exit status, or 128 + the signal that ended it.
  static int runChild(const fs::path& dir, bool resume, KillPoint at) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      Killer killer{at};
      RunOptions options;
      options.batch = true;
      options.checkpointEvery = 50;
      options.resume = resume;
      options.testHooks = {killAfterSweep, killBeforeRename, &killer};
      ::_exit(runHere(dir, options));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
};

TEST_F(ResumeTest, KilledAnywhereAndResumedGivesTheUninterruptedFiles) {
  const long long a = kSweepsPerAnalysis;
  // With a burn-in of 120 the mixing aids tune their radii after sweeps 50
  // and 100 of each analysis.
  const long long aided = 320;
  struct Case {
    const char* name;
    const char* sampler;
    std::vector<KillPoint> kills;  // one killed attempt after another, then a full resume
    int burnIn = 0;                // 0: the golden settings' burn-in
    std::string extras;            // extension entries of the settings
  };
  const std::vector<Case> cases = {
      // Before the first checkpoint; mid-analysis, then again soon after resuming.
      {"early_then_twice", "qtl_mh", {{3, 0}, {130, 0}, {140, 0}}, 0, ""},
      // The first sweep of the next analysis (its chain file begun anew) and of
      // the next meta-run (its Monte-Carlo error file begun anew), and the last
      // sweep of the run.
      {"between_analyses", "qtl_mh", {{a + 1, 0}, {3 * a + 1, 0}, {6 * a, 0}}, 0, ""},
      // In the middle of checkpoint writes, and Gibbs draws (the secondary
      // generator) across a kill.
      {"during_writes", "qtl_gibbs", {{-1, 2}, {-1, 7}, {2 * a - 5, 0}, {-1, 1}}, 0, ""},
      // Covariate effects carried across kills within an analysis, into the
      // next analysis and into the next meta-run (which starts them at 0).
      {"covariates_mh",
       "qtl_mh",
       {{130, 0}, {a + 70, 0}, {3 * a + 1, 0}},
       0,
       "Covariate_file cov.txt\n"},
      {"covariates_gibbs", "qtl_gibbs", {{-1, 3}, {4 * a + 101, 0}}, 0, "Covariate_file cov.txt\n"},
      // The mixing aids killed in the middle of a tuning batch, right after a
      // tuning, and after burn-in (tuned radii kept, tallies of the batch
      // running), with covariates too.
      {"aids_mh",
       "qtl_mh",
       {{aided + 75, 0}, {aided + 101, 0}, {4 * aided + 150, 0}},
       120,
       "Better_mixing_(y/n) y\n"},
      {"aids_gibbs_covariates",
       "qtl_gibbs",
       {{60, 0}, {2 * aided + 99, 0}},
       120,
       "Better_mixing_(y/n) y\nCovariate_file cov.txt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string settings = settingsFor(c.sampler, "", c.burnIn, c.extras);
    const fs::path expected = folder(std::string(c.name) + "_expected", settings);
    RunOptions plain;
    plain.batch = true;
    ASSERT_EQ(runHere(expected, plain), 0);

    // The folder holds the results of an earlier run with another seed; they
    // stay whole and unchanged until the killed run has finished.
    const fs::path dir = folder(c.name, settingsFor(c.sampler, "5", c.burnIn, c.extras));
    ASSERT_EQ(runHere(dir, plain), 0);
    const std::map<std::string, std::string> earlier = resultsOf(dir);
    std::ofstream(dir / "multAl_in.txt", std::ios::binary | std::ios::trunc) << settings;
    for (std::size_t k = 0; k < c.kills.size(); ++k) {
      ASSERT_EQ(runChild(dir, k > 0, c.kills[k]), 128 + SIGKILL) << "attempt " << k;
      EXPECT_EQ(differing(resultsOf(dir), earlier), "") << "attempt " << k;
    }
    ASSERT_EQ(runChild(dir, true, {}), 0);
    EXPECT_EQ(differing(filesOf(dir), filesOf(expected)), "");
  }
}

volatile std::sig_atomic_t stopFlag = 0;
void requestStop(void* context, long long sweeps) {
  if (sweeps == *static_cast<long long*>(context)) stopFlag = 1;
}

TEST_F(ResumeTest, AStopRequestSavesTheStateAndEndsWithStatusThree) {
  const std::string settings = settingsFor("qtl_mh");
  const fs::path expected = folder("expected", settings);
  RunOptions plain;
  plain.batch = true;
  ASSERT_EQ(runHere(expected, plain), 0);

  const fs::path dir = folder("stopped", settings);
  long long stopAt = 2 * kSweepsPerAnalysis + 17;
  stopFlag = 0;
  RunOptions options;
  options.batch = true;
  options.checkpointEvery = 1000;  // only the stop saves
  options.stopRequest = &stopFlag;
  options.testHooks.afterSweep = requestStop;
  options.testHooks.context = &stopAt;
  std::string out;
  ASSERT_EQ(runHere(dir, options, &out), kStoppedResumable);
  EXPECT_NE(out.find("\nStopped on request: tamsell.checkpoint saved; run again with --resume to "
                     "go on.\n"),
            std::string::npos);
  ASSERT_TRUE(fs::exists(dir / kCheckpointFile));

  RunCheckpoint cp;
  ASSERT_EQ(decodeCheckpoint(slurp(dir / kCheckpointFile), cp), "");
  EXPECT_EQ(cp.typeIndex, 2);
  EXPECT_EQ(cp.sweep, 17);

  RunOptions resume;
  resume.batch = true;
  resume.resume = true;
  ASSERT_EQ(runHere(dir, resume), 0);
  EXPECT_FALSE(fs::exists(dir / kCheckpointFile));  // a finished run leaves none
  EXPECT_EQ(differing(filesOf(dir), filesOf(expected)), "");
}

TEST_F(ResumeTest, ResumeWithoutACheckpointStartsFromTheBeginning) {
  const std::string settings = settingsFor("qtl_mh");
  const fs::path expected = folder("expected", settings);
  RunOptions plain;
  plain.batch = true;
  ASSERT_EQ(runHere(expected, plain), 0);
  const fs::path dir = folder("fresh", settings);
  RunOptions resume;
  resume.batch = true;
  resume.resume = true;
  std::string out;
  ASSERT_EQ(runHere(dir, resume, &out), 0);
  EXPECT_NE(out.find("\nNo tamsell.checkpoint here: the run starts from the beginning.\n"),
            std::string::npos);
  EXPECT_EQ(differing(filesOf(dir), filesOf(expected)), "");
}

// Rewrites the checkpoint's bytes with a valid checksum after `change`.
void resealed(const fs::path& file, void (*change)(std::string&)) {
  std::string bytes = slurp(file);
  bytes.resize(bytes.size() - 8);
  change(bytes);
  ByteWriter sum;
  sum.u64(fnv1a(kFnvOffset, bytes.data(), bytes.size()));
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes + sum.bytes;
}

TEST_F(ResumeTest, UntrustworthyCheckpointsAreRefusedTouchingNoFile) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& dir);
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"flipped_byte",
       [](const fs::path& dir) {
         std::string b = slurp(dir / kCheckpointFile);
         b[b.size() / 2] ^= 0x10;
         std::ofstream(dir / kCheckpointFile, std::ios::binary | std::ios::trunc) << b;
       },
       "its checksum does not match (the file is damaged)"},
      {"cut_short",
       [](const fs::path& dir) {
         fs::resize_file(dir / kCheckpointFile, fs::file_size(dir / kCheckpointFile) - 100);
       },
       "its checksum does not match (the file is damaged)"},
      {"empty", [](const fs::path& dir) { fs::resize_file(dir / kCheckpointFile, 0); },
       "it is not a checkpoint of this engine"},
      {"unknown_version",
       [](const fs::path& dir) {
         resealed(dir / kCheckpointFile, [](std::string& b) { b[8] = 99; });
       },
       "its format version 99 is unknown (this engine writes 3)"},
      {"unknown_analysis_type",
       [](const fs::path& dir) {
         // magic, version, input digest, meta-run and analysis index come first
         resealed(dir / kCheckpointFile, [](std::string& b) { b[8 + 4 + 8 + 4 + 4] = 7; });
       },
       "its analysis type is unknown"},
      {"input_changed",
       [](const fs::path& dir) { std::ofstream(dir / "pheno.txt", std::ios::app) << " "; },
       "the input files or run lengths changed since it was written"},
      {"result_shortened",
       [](const fs::path& dir) { fs::resize_file(dir / kPartialFolder / "acceptRate.txt", 10); },
       "the result file acceptRate.txt is shorter than when the checkpoint was written"},
  };
  const std::string settings = settingsFor("qtl_mh");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = folder(c.name, settings);
    long long stopAt = 3 * kSweepsPerAnalysis + 40;
    stopFlag = 0;
    RunOptions options;
    options.batch = true;
    options.checkpointEvery = 50;
    options.stopRequest = &stopFlag;
    options.testHooks.afterSweep = requestStop;
    options.testHooks.context = &stopAt;
    ASSERT_EQ(runHere(dir, options), kStoppedResumable);
    c.spoil(dir);
    const std::map<std::string, std::string> before = filesOf(dir);

    RunOptions resume;
    resume.batch = true;
    resume.resume = true;
    std::string out;
    EXPECT_EQ(runHere(dir, resume, &out), 1);
    EXPECT_NE(out.find(std::string("\n  Error: tamsell.checkpoint cannot be used to resume: ") +
                       c.reason + "\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(differing(filesOf(dir), before), "");
  }
}

}  // namespace
}  // namespace engine
