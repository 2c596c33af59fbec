/*
 * Checks parseCsv's fields and record start lines on table-driven inputs, its two error messages,
 * and how quoted escapes and shortens fields for messages.
 */
#include "rqtl/csv.h"

#include <gtest/gtest.h>

namespace rqtl {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(Csv, SplitsFieldsAsRWritesThem) {
  struct Case {
    const char* name;
    const char* text;
    Rows rows;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"CRLF and lone CR", "a,b\r\n1,2\r3,4\r\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 3}},
      {"byte-order mark", "\xEF\xBB\xBFid,m1\n", {{"id", "m1"}}, {1}},
      {"blanks trimmed", " a , b\t\n", {{"a", "b"}}, {1}},
      {"empty fields", ",,1\n", {{"", "", "1"}}, {1}},
      {"quoted comma and quote", "\"x,y\",\"say \"\"hi\"\"\"\n", {{"x,y", "say \"hi\""}}, {1}},
      {"quoted blanks kept", "\" a \",b\n", {{" a ", "b"}}, {1}},
      {"line end inside quotes", "\"a\nb\",c\nd,e\n", {{"a\nb", "c"}, {"d", "e"}}, {1, 3}},
      {"empty lines inside kept, trailing dropped",
       "a\n\nb\n\n,,\n",
       {{"a"}, {""}, {"b"}},
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    CsvTable t;
    EXPECT_EQ(parseCsv(c.text, t), "") << c.name;
    EXPECT_EQ(t.rows, c.rows) << c.name;
    EXPECT_EQ(t.line, c.lines) << c.name;
  }
}

TEST(Csv, RefusesAnUnclosedQuoteOrTextAfterAQuote) {
  CsvTable t;
  EXPECT_EQ(parseCsv("a,b\n\"open,c\n", t), "line 2: a quoted field is not closed");
  EXPECT_EQ(parseCsv("\"a\"b,c\n", t), "line 1: text follows a closing quote");
}

TEST(Csv, QuotedFieldsInMessagesStayOneReadableLine) {
  EXPECT_EQ(quoted("m1"), "\"m1\"");
  // The tab and the single byte 0xC3 are each escaped as \xNN, while the letters pass through.
  EXPECT_EQ(quoted("a\tb\xC3"), "\"a\\x09b\\xC3\"");
  // 45 bytes are cut to 40, followed by "...", inside the quotes.
  EXPECT_EQ(quoted(std::string(45, 'x')), "\"" + std::string(40, 'x') + "...\"");
}

}  // namespace
}  // namespace rqtl
