// The Brackwen program as started from a shell: options, batch mode and the
// folder argument, on the round-trip settings.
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

// Source of the golden inputs: inputFolder copies the settings file from here, and kPedigree is
// read from here.
const fs::path kInputs = fs::path(SIMULATOR_TESTDATA_DIR) / "roundtrip";

using cli::testing::filesOf;
using cli::testing::slurp;
using Result = cli::testing::ProgramResult;

class BrackwenProgram : public cli::testing::ProgramTest {
 protected:
  // Makes root_/name holding the golden settings file and the given pedigree text. The pedigree is
  // written in binary so its bytes reach the program unchanged.
  fs::path inputFolder(const std::string& name, const std::string& pedigree) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    fs::copy_file(kInputs / "simuAl_in.txt", dir / "simuAl_in.txt");
    std::ofstream(dir / "pedigree.txt", std::ios::binary) << pedigree;
    return dir;
  }

  // Runs the built program as a separate process in workDir, with args and the given text on its
  // standard input.
  Result run(const fs::path& workDir, std::vector<std::string> args, const std::string& input) {
    return runIn(BRACKWEN_PROGRAM, workDir, args, input);
  }
};

const std::string kPedigree = slurp(kInputs / "pedigree.txt");

// Every case runs in the same folder with "y" waiting on standard input. The file snapshot must be
// equal after each case, so an option that only prints or fails must never create or change a
// file.
TEST_F(BrackwenProgram, HelpVersionAndUsageErrorsTouchNoFile) {
  const fs::path dir = inputFolder("in", kPedigree);
  const std::map<std::string, std::string> before = filesOf(dir);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* inOut;
    const char* inErr;
  };
  const std::vector<Case> cases = {
      {{"-h"}, 0, "Usage: Brackwen", ""},
      {{"--version"}, 0, "Brackwen " ORMANDEL_VERSION "\n", ""},
      {{"--bogus"}, 2, "", "Usage: Brackwen [options] [FOLDER]\n"},
      {{"a", "b"}, 2, "", "Usage: Brackwen [options] [FOLDER]\n"},
      {{"simuAl_in.txt"}, 1, "", "Brackwen: not a folder: simuAl_in.txt\n"},
  };
  for (const Case& c : cases) {
    const Result r = run(dir, c.args, "y\n");
    EXPECT_EQ(r.status, c.status) << c.args[0];
    // find("") returns 0, so an empty expectation passes whatever was printed on that stream.
    EXPECT_NE(r.out.find(c.inOut), std::string::npos) << c.args[0] << ": " << r.out;
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << c.args[0] << ": " << r.err;
    EXPECT_EQ(filesOf(dir), before) << c.args[0];
  }
}

TEST_F(BrackwenProgram, BatchModeInAFolderWritesWhatTheConsoleRunWrites) {
  const fs::path console = inputFolder("console", kPedigree);
  const fs::path batch = inputFolder("batch", kPedigree);
  // The console run answers the end prompt in its own folder; the batch run starts from root_,
  // names its folder and gets no input.
  const Result asked = run(console, {}, "y\n");
  const Result batched = run(root_, {"-y", "batch"}, "");
  ASSERT_EQ(asked.status, 0) << asked.out;
  ASSERT_EQ(batched.status, 0) << batched.out;
  // The same transcript without the key prompt nobody answers.
  const std::string prompt = "\n\nSimulation done. Press 'y' to end: ";
  // The console transcript must end with the prompt. The batch transcript must be that same text
  // with the prompt replaced by "\n\nSimulation done.\n".
  ASSERT_GE(asked.out.size(), prompt.size());
  EXPECT_EQ(asked.out.substr(asked.out.size() - prompt.size()), prompt);
  EXPECT_EQ(batched.out,
            asked.out.substr(0, asked.out.size() - prompt.size()) + "\n\nSimulation done.\n");
  // Both folders start from identical inputs, so equal file maps show the data written does not
  // depend on the mode.
  EXPECT_EQ(filesOf(batch), filesOf(console));
}

TEST_F(BrackwenProgram, ProgressFollowsTheMarkerWalkOnStandardError) {
  const fs::path dir = inputFolder("progress", kPedigree);
  const Result r = run(root_, {"-y", "--progress", "progress"}, "");
  ASSERT_EQ(r.status, 0) << r.out;
  // Standard error is no terminal here: whole lines, the last marker's always.
  const std::size_t last = r.err.rfind("marker ");
  ASSERT_NE(last, std::string::npos) << r.err;
  const std::string line = r.err.substr(last);
  const std::size_t of = line.find(" of ");
  ASSERT_NE(of, std::string::npos);
  // 7 is the length of "marker ". For a line such as "marker 17 of 17, elapsed ...", done is "17".
  const std::string done = line.substr(7, of - 7);
  // rfind(x, 0) returns 0 only when line begins with x.
  EXPECT_EQ(line.rfind("marker " + done + " of " + done + ", elapsed ", 0), 0u) << line;
  EXPECT_NE(line.find(", left 0:00:00\n"), std::string::npos) << line;
  // Without --progress the same batch run writes nothing to standard error.
  EXPECT_EQ(run(root_, {"-y", "progress"}, "").err, "");  // not asked, no terminal
}

TEST_F(BrackwenProgram, BatchModeStopsAtAnUnrecognisedCrossType) {
  std::string pedigree = kPedigree;
  // The value after the Type_of_inbred_cross label runs from the first blank or tab to the end of
  // the line. All of it becomes " X7", so a line like "Type_of_inbred_cross F2" turns into
  // "Type_of_inbred_cross X7".
  const std::size_t at = pedigree.find_first_of(" \t", pedigree.find("Type_of_inbred_cross"));
  const std::size_t end = pedigree.find('\n', at);
  pedigree.replace(at, end - at, " X7");
  const fs::path dir = inputFolder("badcross", pedigree);
  const std::map<std::string, std::string> before = filesOf(dir);
  // "4" would answer the console re-entry prompt; in batch mode it stays unread, and neither the
  // re-entry nor the quit prompt appears.
  const Result r = run(dir, {"-y"}, "4\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Type_of_inbred_cross in pedigree.txt is not recognised (\"X7\")"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("re-enter"), std::string::npos);
  EXPECT_EQ(r.out.find("Quit the program now"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(filesOf(dir), before);
}

}  // namespace
