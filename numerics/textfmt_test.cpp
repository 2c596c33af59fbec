#include "numerics/textfmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace numerics {
namespace {

TEST(TextFormat, GeneralFormatMatchesADefaultStream) {
  for (double x : {0.0, 1.5, 12.25, 1e6, 123456.0, 1234567.0, -0.5, 0.1, 1e-5, 0.000123456789, 75.5,
                   150.0, 2.0 / 3.0}) {
    std::ostringstream s;
    s << x;
    EXPECT_EQ(fmtG(x), s.str()) << x;
  }
}

TEST(TextFormat, TruncationGoesTowardZeroWithoutNegativeZero) {
  EXPECT_EQ(fmtG(trunc2(33.3333)), "33.33");
  EXPECT_EQ(fmtG(trunc2(66.6666)), "66.66");
  EXPECT_EQ(fmtG(trunc2(-1.239)), "-1.23");
  EXPECT_EQ(fmtG(trunc2(-0.004)), "0");
  EXPECT_FALSE(std::signbit(trunc2(-0.004)));
  EXPECT_EQ(fmtG(trunc4(-0.00004)), "0");
  EXPECT_EQ(fmtG(trunc4(0.123456)), "0.1234");
}

TEST(TextFormat, FieldsPadButNeverCut) {
  EXPECT_EQ(padLeft("cM", 5), "   cM");
  EXPECT_EQ(padLeft("toolong", 3), "toolong");
  EXPECT_EQ(padRight("ab", 4), "ab  ");
  EXPECT_EQ(rjust(42, 6), "    42");
  EXPECT_EQ(rjustG(0.5, 6), "   0.5");
  EXPECT_EQ(twoDigits(7), "07");
  EXPECT_EQ(twoDigits(12), "12");
}

}  // namespace
}  // namespace numerics
