/*
 * Checks the strict number parsers on whole tokens, then the TokenReader's error messages, its
 * one-character letters and its end-of-line check, each on a small text held in memory.
 */
#include "engine/data/tokens.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each case says whether the token parses as an int and as a double: "99999999999" is a valid
// number but lies outside the int range, so only parseDouble accepts it, while "nan" and "inf" are
// refused because only finite values pass.
TEST(ParseNumbers, AcceptsWholeTokensOnly) {
  struct Case {
    const char* token;
    bool isInt;
    bool isDouble;
  };
  const Case cases[] = {
      {"12", true, true},           {"-1", true, true},      {"+7", true, true},
      {"007", true, true},          {"1.5", false, true},    {"1e3", false, true},
      {"-0.25", false, true},       {"12abc", false, false}, {"abc", false, false},
      {"", false, false},           {"+", false, false},     {"+-3", false, false},
      {"nan", false, false},        {"inf", false, false},   {"1.5.2", false, false},
      {"99999999999", false, true},
  };
  for (const Case& c : cases) {
    int i = 0;
    double d = 0.0;
    EXPECT_EQ(parseInt(c.token, i), c.isInt) << c.token;
    EXPECT_EQ(parseDouble(c.token, d), c.isDouble) << c.token;
  }
  int i = 0;
  ASSERT_TRUE(parseInt("+7", i));
  EXPECT_EQ(i, 7);
}

TEST(TokenReader, ReportsFileLineAndExpectedItem) {
  TokenReader tok("label 3\n\nnext  x1\n", "settings.txt");
  int v = 0;
  ASSERT_TRUE(tok.skip("a label").ok());
  ASSERT_TRUE(tok.readInt(v, "count").ok());
  EXPECT_EQ(v, 3);
  ASSERT_TRUE(tok.skip("a label").ok());
  EXPECT_EQ(tok.readInt(v, "\"size\"").message,
            "  Error in file settings.txt, line 3: \"size\" must be a whole number, found \"x1\"");
  double d = 0.0;
  EXPECT_EQ(tok.readDouble(d, "the seed").message,
            "  Error in file settings.txt: the file ends before the seed");
}

TEST(TokenReader, LetterIsOneCharacter) {
  TokenReader tok("y yes", "f.txt");
  char c = 0;
  ASSERT_TRUE(tok.readLetter(c, "switch").ok());
  EXPECT_EQ(c, 'y');
  // "yes" is a token of three characters, so the second letter read fails.
  EXPECT_FALSE(tok.readLetter(c, "switch").ok());
}

TEST(TokenReader, RestOfLineAllowsTrailingBlanksOnly) {
  // The first line ends in blanks, a tab and a carriage return, which restOfLineEnds accepts. On
  // the second line "extra" follows "2", so the check fails and "extra" remains as the next token.
  // The last token "c" ends the text without a line end.
  TokenReader tok("a 1 \t\r\nb 2 extra\nc", "g.txt");
  std::string_view t;
  ASSERT_TRUE(tok.next(t) && tok.next(t));
  EXPECT_TRUE(tok.restOfLineEnds());
  ASSERT_TRUE(tok.next(t) && tok.next(t));
  EXPECT_EQ(t, "2");
  EXPECT_FALSE(tok.restOfLineEnds());
  ASSERT_TRUE(tok.next(t) && tok.next(t));
  EXPECT_EQ(t, "c");
  EXPECT_EQ(tok.line(), 3);
  EXPECT_TRUE(tok.restOfLineEnds());  // end of the text
}

}  // namespace
}  // namespace engine
