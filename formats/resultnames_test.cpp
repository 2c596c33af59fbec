/*
 * Checks the two-digit numbering of result-file names, and that 100 is written in full.
 */
#include "formats/resultnames.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

TEST(ResultNames, NumbersInNames) {
  EXPECT_EQ(intensityFileName(1), "qtI100_01.txt");
  EXPECT_EQ(intensityFileName(12), "qtI100_12.txt");
  EXPECT_EQ(varianceFileName(3), "qtlVar_03.txt");
  EXPECT_EQ(chainFileName(0, kMultiAllelic), "mix_00M1.txt");
  EXPECT_EQ(chainFileName(10, kNoQtl), "mix_10M0.txt");
  EXPECT_EQ(mcErrFileName(7), "MCerr_07.txt");
  // Numbers from 100 take std::to_string, so 100 gives "100" rather than two digits.
  EXPECT_EQ(intensityFileName(100), "qtI100_100.txt");  // never collides with 00
}

}  // namespace
}  // namespace formats
