/*
 * Tests parseConsoleOptions by feeding it argument vectors and capturing both streams. It tests
 * checkFolder against a scratch folder, and runProcess by starting real programs.
 */
#include "cli/console_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "cli/process.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// The third member is withProgress, so only the engine offers --progress.
const ProgramInfo kEngine{"Tamsell", "engine", true};
const ProgramInfo kSimulator{"Brackwen", "simulator", false};

struct Parsed {
  ParsedCommandLine cmd;
  std::string out, err;
};

// args is taken by value so the program name can be put in front as argv[0]. Each case then lists
// only its own arguments.
Parsed parse(const ProgramInfo& info, std::vector<const char*> args) {
  args.insert(args.begin(), info.name);
  std::ostringstream out, err;
  Parsed p{parseConsoleOptions(static_cast<int>(args.size()), args.data(), info, out, err), "", ""};
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(ConsoleOptions, HelpAndVersionPrintAndExitZeroWithoutRunning) {
  struct Case {
    const char* arg;
    const char* expected;
  };
  for (const Case& c :
       {Case{"--help", "Usage: Tamsell [OPTIONS] [FOLDER]"}, Case{"-h", "--progress"},
        Case{"--version", "Tamsell " ORMANDEL_VERSION "\n"},
        Case{"-V", "Tamsell " ORMANDEL_VERSION "\n"}}) {
    const Parsed p = parse(kEngine, {c.arg});
    EXPECT_FALSE(p.cmd.run) << c.arg;
    EXPECT_EQ(p.cmd.exitStatus, 0) << c.arg;
    EXPECT_NE(p.out.find(c.expected), std::string::npos) << c.arg << ":\n" << p.out;
    EXPECT_EQ(p.err, "") << c.arg;
  }
}

TEST(ConsoleOptions, UsageErrorsExitTwoWithAUsageLine) {
  struct Case {
    const ProgramInfo* info;
    std::vector<const char*> args;
  };
  // Each case must be refused by CLI11: an unknown long or short option, a second positional where
  // only FOLDER is declared, or --progress on a program whose ProgramInfo leaves it out.
  const std::vector<Case> cases = {
      {&kEngine, {"--bogus"}},
      {&kEngine, {"one", "two"}},
      {&kEngine, {"-y", "folder", "surplus"}},
      {&kEngine, {"-x"}},
      {&kSimulator, {"--progress"}},  // the simulator has no progress line
  };
  for (const Case& c : cases) {
    const Parsed p = parse(*c.info, c.args);
    EXPECT_FALSE(p.cmd.run) << c.args[0];
    EXPECT_EQ(p.cmd.exitStatus, 2) << c.args[0];
    // The refusal carries the hand-written lower-case usage line, not the one CLI11 prints in
    // --help.
    EXPECT_NE(p.err.find(std::string("Usage: ") + c.info->name + " [options] [FOLDER]\n"),
              std::string::npos)
        << p.err;
    EXPECT_EQ(p.out, "");
  }
}

TEST(ConsoleOptions, RunOptionsAreRead) {
  // With no arguments, run is still true and anyArgument stays false.
  Parsed p = parse(kEngine, {});
  ASSERT_TRUE(p.cmd.run);
  EXPECT_FALSE(p.cmd.options.anyArgument);
  EXPECT_FALSE(p.cmd.options.batch);
  EXPECT_FALSE(p.cmd.options.progress);
  EXPECT_EQ(p.cmd.options.folder, "");

  p = parse(kEngine, {"-y", "--progress", "data"});
  ASSERT_TRUE(p.cmd.run);
  EXPECT_TRUE(p.cmd.options.anyArgument);
  EXPECT_TRUE(p.cmd.options.batch);
  EXPECT_TRUE(p.cmd.options.progress);
  EXPECT_EQ(p.cmd.options.folder, "data");

  // Options may also follow the folder.
  p = parse(kSimulator, {"data", "--yes"});
  ASSERT_TRUE(p.cmd.run);
  EXPECT_TRUE(p.cmd.options.batch);
  EXPECT_EQ(p.cmd.options.folder, "data");
}

TEST(ConsoleOptions, FolderChecksNameTheProblem) {
  // The process id in the name keeps test runs at the same time from sharing a folder.
  const fs::path dir = fs::temp_directory_path() / ("cli_folder_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "file.txt") << "x";
  EXPECT_EQ(checkFolder(dir), "");
  EXPECT_EQ(checkFolder(dir / "missing"),
            "the folder does not exist: " + (dir / "missing").string());
  EXPECT_EQ(checkFolder(dir / "file.txt"), "not a folder: " + (dir / "file.txt").string());
  if (geteuid() != 0) {  // root reads any folder
    fs::create_directories(dir / "locked");
    // With no permissions the directory cannot be listed. Permissions are restored before
    // remove_all, so the cleanup can enter it.
    fs::permissions(dir / "locked", fs::perms::none);
    EXPECT_NE(checkFolder(dir / "locked").find("the folder cannot be read"), std::string::npos);
    fs::permissions(dir / "locked", fs::perms::owner_all);
  }
  fs::remove_all(dir);
}

TEST(Process, RunsWithoutAShellAndReportsStatusAndSignal) {
  const fs::path dir = fs::temp_directory_path() / ("cli_process_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string error;
  ProcessSpec spec;
  // An argument with shell syntax reaches the program as it stands.
  spec.argv = {"printf", "%s|", "a b", "$(echo no); x"};
  spec.stdoutFile = (dir / "out.txt").string();
  EXPECT_EQ(runProcess(spec, error), 0) << error;
  std::ifstream in(dir / "out.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // printf reuses its format for each of the two arguments, so each comes out whole and followed
  // by |.
  EXPECT_EQ(text, "a b|$(echo no); x|");

  spec = {};
  spec.argv = {"sh", "-c", "pwd; exit 3"};
  spec.workDir = dir.string();
  spec.stdoutFile = (dir / "pwd.txt").string();
  // The shell writes its working folder and exits with 3. Both paths go through canonical, so a
  // temp folder reached by a symlink still matches.
  EXPECT_EQ(runProcess(spec, error), 3);
  std::ifstream pwd(dir / "pwd.txt");
  std::string line;
  std::getline(pwd, line);
  EXPECT_EQ(fs::canonical(line), fs::canonical(dir));

  spec = {};
  spec.argv = {"sh", "-c", "kill -TERM $$"};
  // Death by SIGTERM, signal 15, is reported as 128 + 15.
  EXPECT_EQ(runProcess(spec, error), 128 + 15);

  spec = {};
  spec.argv = {(dir / "no-such-program").string()};
  // A program that cannot be found gives -1 and an error that names it.
  EXPECT_EQ(runProcess(spec, error), -1);
  EXPECT_NE(error.find("no-such-program"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cli
