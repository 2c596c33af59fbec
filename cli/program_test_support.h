// Test support for the tests that start a built program in a scratch folder
// and judge its exit status, its console and the files it leaves.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/process.h"

namespace cli::testing {

namespace fs = std::filesystem;

// The whole contents of a file; empty when it cannot be read.
inline std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Name and contents of every regular file directly in dir.
inline std::map<std::string, std::string> filesOf(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = slurp(e.path());
  return files;
}

// What a program run left on the console.
struct ProgramResult {
  int status = -1;  // exit status as cli::runProcess reports it
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs argv in workDir (empty: the current folder) with input on standard
// input; the console is caught in files under scratch.
inline ProgramResult runProgram(const std::vector<std::string>& argv, const fs::path& workDir,
                                const std::string& input, const fs::path& scratch) {
  std::ofstream(scratch / "stdin.txt", std::ios::binary) << input;
  ProcessSpec spec;
  spec.argv = argv;
  spec.stdinFile = (scratch / "stdin.txt").string();
  spec.stdoutFile = (scratch / "stdout.txt").string();
  spec.stderrFile = (scratch / "stderr.txt").string();
  spec.workDir = workDir.string();
  std::string error;
  ProgramResult r;
  r.status = runProcess(spec, error);
  EXPECT_EQ(error, "");
  r.out = slurp(scratch / "stdout.txt");
  r.err = slurp(scratch / "stderr.txt");
  return r;
}

// A fresh scratch folder per test (root_), removed afterwards.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / (std::string(info->test_suite_name()) + "_" + info->name() +
                                         "_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs program with args in workDir, input on standard input.
  ProgramResult runIn(const std::string& program, const fs::path& workDir,
                      const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, workDir, input, root_);
  }

  // A folder root_/name holding copies of the files in dataDir and the
  // analysis settings text as multAl_in.txt.
  fs::path analysisFolder(const fs::path& dataDir, const std::string& name,
                          const std::string& settings) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(dataDir))
      fs::copy_file(e.path(), dir / e.path().filename());
    std::ofstream(dir / "multAl_in.txt", std::ios::binary) << settings;
    return dir;
  }

  fs::path root_;
};

}  // namespace cli::testing
