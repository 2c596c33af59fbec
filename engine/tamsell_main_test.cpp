// The Tamsell program as a user starts it: options, batch mode, the folder
// argument. Runs the built program on a small data set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program_test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = ENGINE_GOLDEN_DIR;

using cli::testing::filesOf;
using cli::testing::slurp;
using Result = cli::testing::ProgramResult;

class TamsellProgram : public cli::testing::ProgramTest {
 protected:
  // A data folder with the small data set and the given parameter file.
  fs::path dataFolder(const std::string& name, const std::string& settings) {
    return analysisFolder(kGolden / "data", name, settings);
  }

  // Runs Tamsell in workDir with args and the given text on standard input.
  Result run(const fs::path& workDir, std::vector<std::string> args, const std::string& input) {
    return runIn(TAMSELL_PROGRAM, workDir, args, input);
  }
};

const std::string kSettings = slurp(kGolden / "qtl_mh" / "multAl_in.txt");

// The settings with one entry's value replaced.
std::string withEntry(std::string text, const std::string& label, const std::string& value) {
  const std::size_t at = text.find(label);
  const std::size_t end = text.find('\n', at);
  return text.replace(at, end - at, label + " " + value);
}

TEST_F(TamsellProgram, HelpVersionAndUsageErrorsTouchNoFile) {
  const fs::path dir = dataFolder("data", kSettings);
  const std::map<std::string, std::string> before = filesOf(dir);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* inOut;  // expected on standard output
    const char* inErr;  // expected on standard error
  };
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage: Tamsell", ""},
      {{"-V"}, 0, "Tamsell " ORMANDEL_VERSION "\n", ""},
      {{"--bogus"}, 2, "", "Usage: Tamsell [options] [FOLDER]\n"},
      {{".", "surplus"}, 2, "", "Usage: Tamsell [options] [FOLDER]\n"},
      {{"-y", "missing"}, 1, "", "Tamsell: the folder does not exist: missing\n"},
  };
  for (const Case& c : cases) {
    const Result r = run(dir, c.args, "y\n");
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_NE(r.out.find(c.inOut), std::string::npos) << c.args[0] << ": " << r.out;
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << c.args[0] << ": " << r.err;
    if (c.status != 0) {
      EXPECT_EQ(r.out, "") << c.args[0];
    }
    EXPECT_EQ(filesOf(dir), before) << c.args[0];
  }
}

TEST_F(TamsellProgram, BatchModeGivesTheConsoleRunsFilesWithoutReadingInput) {
  const fs::path console = dataFolder("console", kSettings);
  const fs::path batch = dataFolder("batch", kSettings);
  const Result asked = run(console, {}, "y\n");
  // Answers that the console run would act on; batch mode must not read them.
  const Result batched = run(root_, {"-y", "batch"}, "n\nn\nn\n");
  ASSERT_EQ(asked.status, 0) << asked.out;
  ASSERT_EQ(batched.status, 0) << batched.out;
  // The same transcript, but the end prompt nobody answers is not shown and
  // the last line ends.
  const std::string prompt = "\nMCMC iterations done. End the program now (y/n)? ";
  ASSERT_GE(asked.out.size(), prompt.size());
  EXPECT_EQ(asked.out.substr(asked.out.size() - prompt.size()), prompt);
  EXPECT_EQ(batched.out,
            asked.out.substr(0, asked.out.size() - prompt.size()) + "\nMCMC iterations done.\n");
  EXPECT_EQ(filesOf(batch), filesOf(console));
  // Started without arguments and stderr not a terminal: no progress line.
  EXPECT_EQ(asked.err, "");
}

TEST_F(TamsellProgram, BatchModeStopsWhereTheConsoleWouldAskForNewValues) {
  struct Case {
    const char* burnIn;
    const char* thin;
    const char* message;
  };
  for (const Case& c : {Case{"21", "2",
                             "Number_of_burnIn_iterations (21) is not a multiple of "
                             "Number_Of_iterations_per_Save (2)"},
                        Case{"18", "2",
                             "Number_of_burnIn_iterations (18) is less than 10 times "
                             "Number_Of_iterations_per_Save (2)"}}) {
    std::string settings = withEntry(kSettings, "Number_of_burnIn_iterations", c.burnIn);
    settings = withEntry(settings, "Number_Of_iterations_per_Save", c.thin);
    const fs::path dir = dataFolder(std::string("reentry") + c.burnIn, settings);
    // Values the console prompt would accept are waiting on standard input.
    const Result r = run(dir, {"--yes"}, "40 2\n40 2\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("re-enter"), std::string::npos) << r.out;
    // No quit question that batch mode would never read; the message ends its line.
    EXPECT_EQ(r.out.find("Quit the program now"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_FALSE(fs::exists(dir / "acceptRate.txt"));
  }
}

TEST_F(TamsellProgram, ProgressLineGoesToStandardErrorOnly) {
  const fs::path quiet = dataFolder("quiet", kSettings);
  const fs::path loud = dataFolder("loud", kSettings);
  const Result a = run(quiet, {"-y"}, "");
  const Result b = run(loud, {"-y", "--progress"}, "");
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(filesOf(quiet), filesOf(loud));
  EXPECT_EQ(a.err, "");
  // The last line of an analysis is always written: 20 + 200 sweeps.
  EXPECT_NE(b.err.find("meta-run 1 of 1, analysis 2 of 2 (aType 2), iteration 220 of 220, "
                       "elapsed "),
            std::string::npos)
      << b.err;
}

}  // namespace
