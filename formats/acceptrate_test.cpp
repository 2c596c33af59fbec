/*
 * Tests the acceptance-rate file format: the exact bytes of the header and of one data line, that
 * written rows read back unchanged even where neighbouring fields run together, and that each kind
 * of bad input yields a message naming its line. The tests build text with acceptRateHeader and
 * acceptRateLine and parse it with readAcceptRate from an istringstream.
 */
#include "formats/acceptrate.h"

#include <gtest/gtest.h>

#include <sstream>

namespace formats {
namespace {

TEST(AcceptRateFile, HeaderAndLineLayout) {
  EXPECT_EQ(acceptRateHeader(),
            "       aType      likeMu     qtl_Num      al_Num     al_Conf     qtl_Pos      al_Val"
            "   fam_Means     qtl_Var     res_Var\n");
  // The -0.0 rate must come out as "0" because field maps zero to plain 0. The other values show
  // the 6-significant-digit format: -1234.56789 becomes -1234.57, and 2e6 becomes 2e+06.
  AcceptRateRow row{kMultiAllelic, -1234.56789, {0.125, -0.0, 0, 1, 0.5, 1e-05, 0.333333, 2e6}};
  EXPECT_EQ(acceptRateLine(row),
            "           1    -1234.57       0.125           0           0           1         0.5"
            "       1e-05    0.333333       2e+06\n");
}

TEST(AcceptRateFile, RowsReadBackAsWritten) {
  const std::vector<AcceptRateRow> rows = {
      {kNoQtl, -512.25, {0, 0, 0, 0, 0, 0.75, 0, 0.5}},
      {kMultiAllelic, 12.5, {0.015625, 0.25, 0.125, 0.5, 0.375, 0.75, 0.0625, 1}},
      {kFounderAlleles, -0.5, {0.001, 0, 0, 0.25, 0.5, 0.75, 0, 0.25}},
      // Values that fill their 12 characters touch the one before them.
      {kMultiAllelic, 0.0409588, {5.07988e-115, 1.23457e-100, 0.5, 0, 0, 0, 0, 1}},
  };
  std::string text = acceptRateHeader();
  for (const AcceptRateRow& r : rows) text += acceptRateLine(r);
  // 5.07988e-115 and 1.23457e-100 are each 12 characters long, so they have no leading space and
  // touch the value before them. Asserting that this glued text is present makes sure the read
  // below takes lineTokens' split-by-field path.
  ASSERT_NE(text.find("0.04095885.07988e-1151.23457e-100"), std::string::npos);
  std::istringstream in(text);
  std::vector<AcceptRateRow> back;
  ASSERT_EQ(readAcceptRate(in, back), "");
  ASSERT_EQ(back.size(), rows.size());
  // Exact equality holds because every value was picked to survive 6-significant-digit output
  // unchanged.
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(back[i].aType, rows[i].aType);
    EXPECT_EQ(back[i].likeMu, rows[i].likeMu);
    EXPECT_EQ(back[i].rate, rows[i].rate) << i;
  }
}

TEST(AcceptRateFile, MalformedFilesNameTheLine) {
  const std::string header = acceptRateHeader();
  // The tokens are separated by single spaces, not padded to 12 characters. Lines shorter than the
  // full width are split on whitespace, so the fixed layout is not needed on input.
  const std::string good = "1 -5 0 0 0 0 0 0 0 0\n";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "The acceptance-rate file is empty."},
      {"aType likeMu\n",
       "The acceptance-rate file is not in the expected layout at line 1: the header does not "
       "name the columns."},
      {header + good + "1 -5 0 0\n",
       "The acceptance-rate file is not in the expected layout at line 3: 10 values expected, 4 "
       "found."},
      {header + "3 -5 0 0 0 0 0 0 0 0\n",
       "The acceptance-rate file is not in the expected layout at line 2: the analysis type is "
       "not 0, 1 or 2."},
      {header + "1 x 0 0 0 0 0 0 0 0\n",
       "The acceptance-rate file is not in the expected layout at line 2: likeMu is not a "
       "number."},
      {header + "\n" + good + "1 -5 0 0 0 0 0 0 0 0.5x\n",
       "The acceptance-rate file is not in the expected layout at line 4: a rate is not a "
       "number."},
      {header + "1 inf 0 0 0 0 0 0 0 0\n",
       "The acceptance-rate file is not in the expected layout at line 2: likeMu is not a finite "
       "number."},
      {header + good + "1 -5 0 0 0 1.5 0 0 0 0\n",
       "The acceptance-rate file is not in the expected layout at line 3: a rate is not in 0 .. "
       "1."},
      {header + "1 -5 0 -0.01 0 0 0 0 0 0\n",
       "The acceptance-rate file is not in the expected layout at line 2: a rate is not in 0 .. "
       "1."},
      {header + "1 -5 0 0 0 0 0 0 0 nan\n",
       "The acceptance-rate file is not in the expected layout at line 2: a rate is not in 0 .. "
       "1."},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    std::vector<AcceptRateRow> rows;
    EXPECT_EQ(readAcceptRate(in, rows), c.message) << c.text;
  }
}

}  // namespace
}  // namespace formats
