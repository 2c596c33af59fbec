/*
 * Checks the bin posterior format end to end. It covers the header line binHeaderLine builds from
 * a length and a bin width, and the value count binValueCount gives for them. It covers the
 * truncated values lines binValuesLine writes per file kind. It also covers readBinRows, which
 * reads those lines back or returns a message naming the first bad line.
 */
#include "formats/binfile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace formats {
namespace {

// Labels of a header line, without "aType" and the line end.
std::vector<std::string> labels(const std::string& line) {
  std::vector<std::string> out;
  // Labels are 9 characters each, starting at index 6, and the bound stops before the final line
  // end: " aType      1cM\n" (16 characters) yields one label, from index 6 to 14.
  for (std::size_t i = 6; i + 9 <= line.size() - 1; i += 9) out.push_back(line.substr(i, 9));
  return out;
}

TEST(BinFile, HeaderLabelsAndValueCounts) {
  struct Case {
    double len;
    int binRes;
    std::size_t nLabels;
    const char* first;
    const char* last;
    int nValues;
  };
  // Each label sits at the middle of its bin, so width 4 gives 2cM first and, with 38 bins over
  // 150 cM, 150cM last. The value count keeps whole bins only: 37 for 150 cM in bins of 4, and 0
  // for 7.5 cM in bins of 10.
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
    // The 6 characters of " aType" plus the line end leave a multiple of 9, one per label.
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

TEST(BinFile, ValuesAreTruncatedPerFileKind) {
  // Truncation turns -0.00009 into "0", and 1250.5 is written without trailing zeros. Intensity
  // rows keep 2 decimals and variance rows 4, after the type code in 6 columns.
  const std::vector<double> v = {1.23999, -0.00009, 0.166666, 1250.5};
  EXPECT_EQ(binValuesLine(BinFile::intensity, kMultiAllelic, v),
            "     1     1.23        0     0.16   1250.5\n");
  EXPECT_EQ(binValuesLine(BinFile::variance, kFounderAlleles, v),
            "     2   1.2399        0   0.1666   1250.5\n");
  EXPECT_EQ(binValuesLine(BinFile::variance, kFounderAlleles, {}), "     2\n");
}

// Intensity and variance files with the rows of several analyses (types 1
// and 2, as a run with both writes them) read back as written.
TEST(BinFile, RowsReadBackAsWritten) {
  // Every value is exact at 2 decimals, so truncation leaves it equal when read back; each row
  // holds 4 values under 5 labels.
  const std::vector<std::pair<AnalysisType, std::vector<double>>> rows = {
      {kMultiAllelic, {0, 12.25, 50, 0.5}},
      {kFounderAlleles, {1.5, 0, 0, 100}},
      {kMultiAllelic, {0.25, 2.75, 0, 0.75}},
  };
  for (BinFile kind : {BinFile::intensity, BinFile::variance}) {
    std::string text = binHeaderLine(10, 2);  // 5 labels, 5 values; rows may hold fewer
    for (const auto& r : rows) text += binValuesLine(kind, r.first, r.second);
    std::istringstream in(text);
    BinRows back;
    ASSERT_EQ(readBinRows(in, back), "");
    EXPECT_EQ(back.nLabels, 5);
    ASSERT_EQ(back.values.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(back.type[i], rows[i].first);
      EXPECT_EQ(back.values[i], rows[i].second);
    }
  }
}

TEST(BinFile, MalformedFilesNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "The posterior file is empty!"},
      {"\n  \n", "The posterior file is empty!"},
      {" aType   1cM   3cM\n     1  0.25  x\n",
       "The posterior file is not in correct format at line 2!"},
      {" aType   1cM\n     1  0.25\n\n   1.5  0.25\n",
       "The posterior file is not in correct format at line 4!"},
      {" aType   1cM\n     1  0.25\n     3  0.25\n",
       "The posterior file holds an unknown analysis type at line 3!"},
      {" aType   1cM\n    -1  0.25\n",
       "The posterior file holds an unknown analysis type at line 2!"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    BinRows rows;
    EXPECT_EQ(readBinRows(in, rows), c.message) << c.text;
  }
}

}  // namespace
}  // namespace formats
