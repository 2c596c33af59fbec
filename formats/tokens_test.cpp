/*
 * Pins the strict number parsing, the exact message texts in both styles, the quoting of awkward
 * tokens, line counting for every kind of line end, and restOfLineEnds. Each reader is fed a small
 * text and driven with skip and typed reads to a known bad token, and the returned message and
 * error() are compared as whole strings.
 */
#include "formats/tokens.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

TEST(ParseNumbers, AcceptsWholeTokensOnly) {
  struct Case {
    const char* token;
    bool isInt;
    bool isReal;
  };
  // Leading zeros and a plus sign are accepted. "99999999999" is too large for int but is still a
  // valid real.
  const Case cases[] = {
      {"12", true, true},           {"-1", true, true},      {"+7", true, true},
      {"007", true, true},          {"1.5", false, true},    {"1e3", false, true},
      {"-0.25", false, true},       {"12abc", false, false}, {"abc", false, false},
      {"", false, false},           {"+", false, false},     {"+-3", false, false},
      {"++3", false, false},        {"nan", false, false},   {"inf", false, false},
      {"1e999", false, false},      {"1.5.2", false, false}, {"0x10", false, false},
      {"99999999999", false, true},
  };
  for (const Case& c : cases) {
    // The sentinel -5 shows that a refused token leaves the output unchanged.
    int i = -5;
    double d = -5.0;
    EXPECT_EQ(parseInt(c.token, i), c.isInt) << c.token;
    EXPECT_EQ(parseReal(c.token, d), c.isReal) << c.token;
    if (!c.isInt) {
      EXPECT_EQ(i, -5) << "a refused token leaves the value: " << c.token;
    }
  }
  int i = 0;
  ASSERT_TRUE(parseInt("+7", i));
  EXPECT_EQ(i, 7);
}

// The same faults in both wordings: the analysis engine's and the simulator's.
TEST(TokenReader, ReportsFileLineAndExpectedItemInEachStyle) {
  struct Case {
    MessageStyle style;
    const char* intError;
    const char* realError;
    const char* letterError;
    const char* endError;
  };
  const Case cases[] = {
      {MessageStyle::analysis,
       "  Error in file s.txt, line 3: \"size\" must be a whole number, found \"x1\"",
       "  Error in file s.txt, line 3: the mean must be a number, found \"1,5\"",
       "  Error in file s.txt, line 4: switch must be a single letter, found \"yes\"",
       "  Error in file s.txt: the file ends before the seed"},
      {MessageStyle::simulation, "s.txt, line 3: \"size\" is not a whole number: \"x1\".",
       "s.txt, line 3: the mean is not a number: \"1,5\".",
       "s.txt, line 4: switch must be a single letter (y or n): \"yes\".",
       "s.txt ends before the seed."},
  };
  for (const Case& c : cases) {
    const std::string text = "label 3\n\nnext  x1 1,5\nyes\n";
    int v = 0;
    double d = 0.0;
    char ch = 0;
    TokenReader tok("s.txt", text, c.style);
    ASSERT_TRUE(tok.skip("a label").ok());
    ASSERT_TRUE(tok.readInt(v, "count").ok());
    EXPECT_EQ(v, 3);
    ASSERT_TRUE(tok.skip("a label").ok());
    EXPECT_EQ(tok.readInt(v, "\"size\"").message, c.intError);
    // error() must hold exactly the message that the failed read returned.
    EXPECT_EQ(tok.error(), c.intError) << "the first failure is kept";

    TokenReader real("s.txt", text, c.style);
    // Four skips pass label, 3, next and x1, so readReal meets "1,5", which the strict parse
    // refuses because of the comma.
    ASSERT_TRUE(real.skip("").ok() && real.skip("").ok() && real.skip("").ok() &&
                real.skip("").ok());
    EXPECT_EQ(real.readReal(d, "the mean").message, c.realError);
    // The reader is already failed, so readLetter returns false without reading "yes", and error()
    // still holds the real-number message.
    EXPECT_FALSE(real.readLetter(ch, "switch").ok()) << "a failed reader stays failed";
    EXPECT_EQ(real.error(), c.realError);

    TokenReader letter("s.txt", text, c.style);
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(letter.skip("").ok());
    EXPECT_EQ(letter.readLetter(ch, "switch").message, c.letterError);

    TokenReader end("s.txt", "", c.style);
    // Empty text gives the end-of-file message, which has no line part in either style.
    EXPECT_EQ(end.readReal(d, "the seed").message, c.endError);
  }
}

// A hostile token stays one readable line: cut to 40 characters, and bytes
// outside printable ASCII shown as \xNN.
TEST(TokenReader, QuotesLongAndUnprintableTokensReadably) {
  const std::string longToken(45, 'a');
  // The 45-character token fails first; its message shows 40 characters followed by "...".
  TokenReader tok("f.txt", longToken + " ab\x01\xff\x1b[2J", MessageStyle::analysis);
  int v = 0;
  EXPECT_EQ(tok.readInt(v, "n").message,
            "  Error in file f.txt, line 1: n must be a whole number, found \"" +
                std::string(40, 'a') + "...\"");
  TokenReader esc("f.txt", "ab\x01\xff\x1b[2J", MessageStyle::simulation);
  EXPECT_EQ(esc.readInt(v, "n").message,
            "f.txt, line 1: n is not a whole number: \"ab\\x01\\xFF\\x1B[2J\".");
  EXPECT_EQ(shownToken(std::string(40, 'b')), std::string(40, 'b'));
  // The cut happens before the "\n", so the line end never reaches the message.
  EXPECT_EQ(shownToken(std::string(41, 'b') + "\n"), std::string(40, 'b') + "...");
}

// "\n", "\r\n" and a lone "\r" each end one line.
TEST(TokenReader, CountsEveryKindOfLineEnd) {
  TokenReader tok("f.txt", "a\rb\r\nc\nd\r\re \r\n\n f");
  std::string_view t;
  std::vector<int> lines;
  while (tok.next(t)) lines.push_back(tok.line());
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 6, 8}));
}

TEST(TokenReader, RestOfLineAllowsTrailingBlanksOnly) {
  TokenReader tok("g.txt", "a 1 \t\r\nb 2 extra\nc 3\rd 4");
  std::string_view t;
  ASSERT_TRUE(tok.next(t) && tok.next(t));
  EXPECT_TRUE(tok.restOfLineEnds());
  ASSERT_TRUE(tok.next(t) && tok.next(t));
  EXPECT_EQ(t, "2");
  EXPECT_EQ(tok.line(), 2);
  // "extra" follows the 2, so the line does not end there. The reader stops at "extra", which the
  // next three reads consume along with c and 3.
  EXPECT_FALSE(tok.restOfLineEnds());
  ASSERT_TRUE(tok.next(t) && tok.next(t) && tok.next(t));
  EXPECT_EQ(t, "3");
  EXPECT_TRUE(tok.restOfLineEnds()) << "a lone carriage return ends the line";
  ASSERT_TRUE(tok.next(t) && tok.next(t));
  EXPECT_EQ(t, "4");
  EXPECT_EQ(tok.line(), 4);
  // No text follows the 4, and the end of the text counts as a line end.
  EXPECT_TRUE(tok.restOfLineEnds());  // end of the text
}

}  // namespace
}  // namespace formats
