// ormandel's usage, help and version as a user meets them on the console.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/program_test_support.h"

namespace {

using Result = cli::testing::ProgramResult;

// Runs the program with root_ as the working location so the usage cases touch no other directory.
class Usage : public cli::testing::ProgramTest {
 protected:
  Result run(const std::vector<std::string>& args) {
    return runIn(ORMANDEL_PROGRAM, root_, args, "");
  }
};

// Each case is a usage error: exit status 2, stderr holding exactly the message line plus a hint
// naming the help of the failing level, and nothing on stdout.
TEST_F(Usage, ErrorsNameTheProgramAndPointToTheHelp) {
  const struct {
    std::vector<std::string> args;
    const char* first;  // the message's first line
    const char* hint;
  } cases[] = {
      {{"bogus"},
       "ormandel: unknown subcommand \"bogus\"; the subcommands are report, chains, import-rqtl, "
       "import-qtl2, scan, study",
       "Run 'ormandel --help' for more information."},
      {{"chains", "2", "--jobs", "0"},
       "ormandel chains: --jobs: must be a whole number of at least 1, found 0",
       "Run 'ormandel chains --help' for more information."},
      {{"scan", "--jobs", "0"},
       "ormandel scan: --jobs: must be a whole number of at least 1, found 0",
       "Run 'ormandel scan --help' for more information."},
      {{"study", "--jobs", "0", "case"},
       "ormandel study: --jobs: must be a whole number of at least 1, found 0",
       "Run 'ormandel study --help' for more information."},
      {{"report", "--burn", "-1"},
       "ormandel report: --burn: must be a whole number of at least 0, found -1",
       "Run 'ormandel report --help' for more information."},
      {{}, "ormandel: A subcommand is required", "Run 'ormandel --help' for more information."},
  };
  // The expected first line doubles as the failure label, so a failing case can be told apart from
  // the others.
  for (const auto& c : cases) {
    const Result r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.first;
    EXPECT_EQ(r.err, std::string(c.first) + "\n" + c.hint + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// -V prints the program name and the build's ORMANDEL_VERSION, one line on stdout.
TEST_F(Usage, VersionNamesTheProgram) {
  EXPECT_EQ(run({"-V"}).out, std::string("ormandel ") + ORMANDEL_VERSION + "\n");
}

// Every help screen must exit 0 and keep each line within 80 characters. Subcommand screens (two
// arguments) must also hold an Examples section whose first entry starts with that subcommand; the
// top-level screen is only checked for width.
TEST_F(Usage, HelpFitsEightyColumnsWithAnExamplePerSubcommand) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"report", "--help"},
                                               {"chains", "--help"},
                                               {"import-rqtl", "--help"},
                                               {"import-qtl2", "--help"},
                                               {"scan", "--help"},
                                               {"study", "--help"}}) {
    const Result r = run(args);
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << args[0] << ": " << line;
    if (args.size() == 2) {
      EXPECT_NE(r.out.find("Examples:\n  ormandel " + args[0]), std::string::npos) << r.out;
    }
  }
}

}  // namespace
