/*
 * Checks wrapText on small worked cases, and checks that an app given the wrapped layout prints
 * help whose lines all fit kHelpWidth. Also checks the message atLeast gives for bad counts.
 */
#include "cli/help_format.h"

#include <gtest/gtest.h>

#include <sstream>

namespace cli {
namespace {

TEST(WrapText, BreaksAtBlanksKeepsLineEndsAndLetsLongWordsStand) {
  EXPECT_EQ(wrapText("one two three four", 9), "one two\nthree\nfour");
  EXPECT_EQ(wrapText("first\nsecond line", 20), "first\nsecond line");
  // A word longer than the width stands on its own line rather than being split.
  EXPECT_EQ(wrapText("a averyveryverylongword b", 6), "a\naveryveryverylongword\nb");
  EXPECT_EQ(wrapText("", 10), "");
}

TEST(WrappedHelp, NoLineIsWiderThanTheTerminal) {
  CLI::App app{std::string(200, 'x') + " a description long enough to wrap " +
                   "and wrap again over several lines of the help text",
               "prog"};
  useWrappedHelp(app);
  std::string value;
  app.add_option("--a-rather-long-option-name", value,
                 "A description of the option that runs far beyond the width of a terminal, "
                 "as some of the real ones do, and so must be wrapped beside its name");
  app.add_subcommand("sub",
                     "A subcommand whose description is also much longer than the "
                     "space left beside its name in the first column of the help");
  std::istringstream help(app.help());
  std::string line;
  int lines = 0;
  while (std::getline(help, line)) {
    ++lines;
    // The 200-character word cannot be broken, so its line is exempt from the width check.
    if (line.find(std::string(200, 'x')) != std::string::npos) continue;  // one long word
    EXPECT_LE(line.size(), kHelpWidth) << line;
  }
  EXPECT_GT(lines, 8);
}

TEST(AtLeast, SaysTheBoundInPlainWords) {
  CLI::Validator v = atLeast(1);
  // Each bad value is echoed in the message exactly as given, the empty one included.
  for (const char* bad : {"0", "-3", "x", "2x", ""}) {
    std::string value = bad;
    EXPECT_EQ(v(value), std::string("must be a whole number of at least 1, found ") + bad);
  }
  std::string ok = "4";
  EXPECT_EQ(v(ok), "");
}

}  // namespace
}  // namespace cli
