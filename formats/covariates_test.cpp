/*
 * Tests the covariate reader on two families of three progeny each. The cases cover mixed numeric
 * and categorical columns with NA values, comments, blank lines and a CRLF header, and numeric
 * tokens that become levels. They also cover refusals whose messages name the file, line and
 * column, and the limit on levels.
 */
#include "formats/covariates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace formats {
namespace {

using ::testing::HasSubstr;

// Two families of three progeny each.
const std::vector<int> kSizes = {3, 3};

TEST(CovariateFile, ReadsNumericAndCategoricalColumnsWithMissingValues) {
  // The comment lines, the blank line and the CRLF ending do not count as rows, so six progeny
  // rows remain. Block reads B, A, C, A, B, NA.
  const std::string text =
      "# trial of 2026\n"
      "block\tweight  sex\r\n"
      "B 1.5 m\n"
      "A NA f\n"
      "\n"
      "C -2e1 NA\n"
      "   # comment between rows\n"
      "A 4 m\n"
      "B +3 f\n"
      "NA 0 f\n";
  CovariateFile file;
  const Status s = readCovariateFile(text, "cov.txt", kSizes, file);
  ASSERT_TRUE(s.ok()) << s.message;
  ASSERT_EQ(file.columns.size(), 3u);
  EXPECT_EQ(file.nRow, 6);

  const CovariateColumn& block = file.columns[0];
  EXPECT_TRUE(block.categorical);
  EXPECT_EQ(block.levels,
            (std::vector<std::string>{"B", "A", "C"}));  // first seen is the reference
  EXPECT_EQ(block.values[0], 0.0);
  EXPECT_EQ(block.values[1], 1.0);
  EXPECT_EQ(block.values[2], 2.0);
  EXPECT_TRUE(std::isnan(block.values[5]));

  const CovariateColumn& weight = file.columns[1];
  EXPECT_FALSE(weight.categorical);
  EXPECT_EQ(weight.values[0], 1.5);
  EXPECT_TRUE(std::isnan(weight.values[1]));
  // "-2e1" reads as -20 and "+3" as 3.
  EXPECT_EQ(weight.values[2], -20.0);
  EXPECT_EQ(weight.values[4], 3.0);

  const std::vector<CovariateTerm> terms = covariateTerms(file);
  // Block gives A and C, weight gives one term and sex gives f. B and m are the references and get
  // no term.
  ASSERT_EQ(terms.size(), 4u);
  EXPECT_EQ(terms[0].label, "block:A");
  EXPECT_EQ(terms[1].label, "block:C");
  EXPECT_EQ(terms[1].level, 2);
  EXPECT_EQ(terms[2].label, "weight");
  EXPECT_EQ(terms[2].level, -1);
  EXPECT_EQ(terms[3].label, "sex:f");
  EXPECT_EQ(terms[3].column, 2);
}

TEST(CovariateFile, NumbersInACategoricalColumnAreLevels) {
  CovariateFile file;
  // "b7" makes batch categorical, so "1" and "2" become levels too, in first-seen order. Column x
  // varies within each family.
  ASSERT_TRUE(readCovariateFile("batch x\n1 1\n2 2\nb7 3\n2 1\n1 5\nb7 6\n", "c", kSizes, file));
  EXPECT_TRUE(file.columns[0].categorical);
  EXPECT_EQ(file.columns[0].levels, (std::vector<std::string>{"1", "2", "b7"}));
}

struct Refusal {
  const char* what;
  std::string text;
  const char* message;  // part of the expected message
};

TEST(CovariateFile, RefusesWithFileLineAndColumn) {
  const Refusal cases[] = {
      {"no header", "# only a comment\n\n", "Error in file cov.txt: the file holds no header"},
      {"short row", "a b\n1 2\n3\n4 5\n1 2\n3 4\n5 6\n",
       "line 3: 1 values where the header names 2"},
      {"long row", "a\n1\n2\n3 4\n5\n6\n7\n", "line 4: 2 values where the header names 1"},
      {"too few rows", "a\n1\n2\n3\n4\n5\n", "line 6: the file ends after 5 progeny rows"},
      {"too many rows", "a\n1\n2\n3\n4\n5\n6\n7\n", "line 8: a row beyond the 6 progeny"},
      {"infinite", "a b\n1 x\n2 y\ninf x\n4 x\n5 y\n6 x\n",
       "line 4: column 1 (a) holds \"inf\", a number that is not finite"},
      {"overflow", "a\n1\n2\n3\n4\n1e999\n6\n", "line 6: column 1 (a) holds \"1e999\""},
      {"not a number", "a\n1\n2\nnan\n4\n5\n6\n", "holds \"nan\", a number that is not finite"},
      {"constant numeric", "a b\n1 5\n2 5\n3 NA\n4 7\n5 7\n6 7\n",
       "line 1: column 2 (b) is constant within every family"},
      {"family factor", "a blk\n1 x\n2 x\n3 x\n4 y\n5 y\n6 NA\n",
       "line 1: column 2 (blk) is constant within every family"},
      {"constant level", "a blk\n1 x\n2 y\n3 x\n4 z\n5 z\n6 z\n",
       "line 5: level \"z\" of column 2 (blk) is constant within every family"},
      {"all missing", "a b\n1 NA\n2 NA\n3 NA\n4 NA\n5 NA\n6 NA\n", "column 2 (b) is constant"},
      {"repeated name", "a a\n1 2\n", "line 1: column 2 (a) repeats the name of column 1"},
      {"colon in a name", "a b:c\n1 2\n", "line 1: column 2 (b:c) holds a ':' in its name"},
  };
  for (const Refusal& c : cases) {
    CovariateFile file;
    const Status s = readCovariateFile(c.text, "cov.txt", kSizes, file);
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_THAT(s.message, HasSubstr(c.message)) << c.what;
    EXPECT_THAT(s.message, HasSubstr("cov.txt")) << c.what;
  }
}

TEST(CovariateFile, RefusesMoreThanAHundredLevels) {
  const std::vector<int> sizes = {102};
  std::string text = "id\n";
  for (int i = 0; i < 102; ++i) {
    text += 'L';
    text += std::to_string(i);
    text += '\n';
  }
  CovariateFile file;
  const Status s = readCovariateFile(text, "cov.txt", sizes, file);
  EXPECT_THAT(s.message, HasSubstr("line 102: column 1 (id) has more than 100 levels"));
  text = "id\n";
  for (int i = 0; i < 102; ++i) {
    text += 'L';
    text += std::to_string(i % 100);
    text += '\n';
  }
  EXPECT_TRUE(readCovariateFile(text, "cov.txt", sizes, file).ok());
}

}  // namespace
}  // namespace formats
