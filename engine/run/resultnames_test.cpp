/*
 * Checks the result file names and their two-digit numbering. It also checks the bin header labels
 * against the bin value counts, and the acceptance-rate header.
 */
#include "engine/run/resultnames.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ResultNames, NumbersInNames) {
  EXPECT_EQ(intensityFileName(1), "qtI100_01.txt");
  EXPECT_EQ(intensityFileName(12), "qtI100_12.txt");
  EXPECT_EQ(varianceFileName(3), "qtlVar_03.txt");
  EXPECT_EQ(chainFileName(0, 1), "mix_00M1.txt");
  EXPECT_EQ(chainFileName(10, 0), "mix_10M0.txt");
  EXPECT_EQ(mcErrFileName(7), "MCerr_07.txt");
  EXPECT_EQ(intensityFileName(100), "qtI100_100.txt");  // never collides with 00
}

// Labels of a header line, without "aType" and the line end.
std::vector<std::string> labels(const std::string& line) {
  std::vector<std::string> out;
  // After the six characters of " aType", each label is seven characters of number plus "cM", nine
  // in all; the bound leaves out the final newline.
  for (std::size_t i = 6; i + 9 <= line.size() - 1; i += 9) out.push_back(line.substr(i, 9));
  return out;
}

TEST(ResultNames, BinHeaderLabelsAndValueCounts) {
  struct Case {
    double len;
    int binRes;
    std::size_t nLabels;
    const char* first;
    const char* last;
    int nValues;
  };
  const Case cases[] = {
      {150, 2, 75, "      1cM", "    149cM", 75},
      {100, 1, 100, "      1cM", "    100cM", 100},
      {150, 4, 38, "      2cM", "    150cM", 37},  // the last label has no value
      {7.5, 10, 1, "      5cM", "      5cM", 0},   // a label but no value
  };
  for (const Case& c : cases) {
    const std::string line = binHeaderLine(c.len, c.binRes);
    ASSERT_EQ(line.substr(0, 6), " aType");
    ASSERT_EQ(line.back(), '\n');
    // The line length, less the six characters of " aType" and the newline, must be a whole number
    // of nine-character labels.
    ASSERT_EQ((line.size() - 7) % 9, 0u) << line;
    const auto l = labels(line);
    ASSERT_EQ(l.size(), c.nLabels) << line;
    if (!l.empty()) {
      EXPECT_EQ(l.front(), c.first);
      EXPECT_EQ(l.back(), c.last);
    }
    EXPECT_EQ(binValueCount(c.len, c.binRes), c.nValues);
  }
  EXPECT_EQ(binHeaderLine(5, 1), " aType      1cM      2cM      3cM      4cM      5cM\n");
  EXPECT_EQ(binHeaderLine(3, 3), " aType    1.5cM\n");
}

TEST(ResultNames, AcceptRateHeader) {
  EXPECT_EQ(acceptRateHeader(),
            "       aType      likeMu     qtl_Num      al_Num     al_Conf     qtl_Pos      al_Val"
            "   fam_Means     qtl_Var     res_Var\n");
}

}  // namespace
}  // namespace engine
