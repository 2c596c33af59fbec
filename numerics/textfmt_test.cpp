/*
 * Checks the formatting helpers against the output of a default std::ostream and of printf in the
 * C locale, then repeats the checks under a locale that writes a decimal comma. The comma test
 * first captures printf's C-locale bytes for every value. It then puts CommaLocale in force and
 * compares each writer's output with those bytes. It also reads each shortest text back through
 * parseNumber and runs a table of accepted and refused tokens. It is skipped where the comma
 * locale cannot be set up.
 */
#include "numerics/textfmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/comma_locale.h"

namespace numerics {
namespace {

// The list mixes plain, fixed-width and exponent cases: 1234567 has seven digits, so six
// significant digits turn it into 1.23457e+06.
TEST(TextFormat, GeneralFormatMatchesADefaultStream) {
  for (double x : {0.0, 1.5, 12.25, 1e6, 123456.0, 1234567.0, -0.5, 0.1, 1e-5, 0.000123456789, 75.5,
                   150.0, 2.0 / 3.0}) {
    std::ostringstream s;
    s << x;
    EXPECT_EQ(fmtG(x), s.str()) << x;
  }
}

// -0.004 times 100 truncates to -0, which trunc2 turns into +0; the signbit check catches a -0
// that would still print as "0" on some systems.
TEST(TextFormat, TruncationGoesTowardZeroWithoutNegativeZero) {
  EXPECT_EQ(fmtG(trunc2(33.3333)), "33.33");
  EXPECT_EQ(fmtG(trunc2(66.6666)), "66.66");
  EXPECT_EQ(fmtG(trunc2(-1.239)), "-1.23");
  EXPECT_EQ(fmtG(trunc2(-0.004)), "0");
  EXPECT_FALSE(std::signbit(trunc2(-0.004)));
  EXPECT_EQ(fmtG(trunc4(-0.00004)), "0");
  EXPECT_EQ(fmtG(trunc4(0.123456)), "0.1234");
}

// A field narrower than its text leaves the text whole.
TEST(TextFormat, FieldsPadButNeverCut) {
  EXPECT_EQ(padLeft("cM", 5), "   cM");
  EXPECT_EQ(padLeft("toolong", 3), "toolong");
  EXPECT_EQ(padRight("ab", 4), "ab  ");
  EXPECT_EQ(rjust(42, 6), "    42");
  EXPECT_EQ(rjustG(0.5, 6), "   0.5");
  EXPECT_EQ(twoDigits(7), "07");
  EXPECT_EQ(twoDigits(12), "12");
}

// Under a locale that writes a decimal comma, every writer still gives the
// bytes printf gives in the C locale, and every reader takes a point.
TEST(TextFormat, NumbersIgnoreTheLocale) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values = {0.0,       -0.0, 0.5,   -1.25,   12.25, 1e6,
                                      1234567.0, 1e-5, 0.1,   2.0 / 3, 1e300, -3e-300,
                                      5e-324,    75.5, 999.0, inf,     -inf};
  struct Expected {
    std::string g6, g3, f0, f2;
  };
  // These strings are taken before the comma locale is set, so they hold the C locale's spelling.
  std::vector<Expected> cLocale;
  for (double x : values) {
    // The fixed buffers are large because 1e300 in %f form has 301 digits before the point.
    char g6[64], g3[64], f0[400], f2[400];
    std::snprintf(g6, sizeof g6, "%g", x);
    std::snprintf(g3, sizeof g3, "%.3g", x);
    std::snprintf(f0, sizeof f0, "%.0f", x);
    std::snprintf(f2, sizeof f2, "%.2f", x);
    cLocale.push_back({g6, g3, f0, f2});
  }
  const CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << CommaLocale::kMissing;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%g", 0.5);
  // Proves the locale really writes a comma, so the equalities below show that the writers ignore
  // it.
  ASSERT_STREQ(probe, "0,5");  // the locale is in force
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = values[i];
    EXPECT_EQ(fmtG(x), cLocale[i].g6) << x;
    EXPECT_EQ(fmtG(x, 3), cLocale[i].g3) << x;
    EXPECT_EQ(fmtFixed(x, 0), cLocale[i].f0) << x;
    EXPECT_EQ(fmtFixed(x, 2), cLocale[i].f2) << x;
    // Starts away from every value so that a parse that left it untouched would be caught.
    double back = 1.0;
    ASSERT_TRUE(parseNumber(fmtShortest(x), back)) << x;
    // Separates -0.0 from 0.0, which compare equal under ==.
    EXPECT_EQ(std::signbit(back), std::signbit(x)) << x;
    EXPECT_TRUE(back == x) << x;
  }
  struct Parse {
    const char* text;
    bool ok;
    double value;
  };
  for (const Parse& p : std::vector<Parse>{{"0.5", true, 0.5},
                                           {"+2.5e3", true, 2500.0},
                                           {"-1E-2", true, -0.01},
                                           {"inf", true, inf},
                                           {"0,5", false, 0},
                                           {"+-1", false, 0},
                                           {"1.5x", false, 0},
                                           {" 1", false, 0},
                                           {"", false, 0},
                                           {"1e400", true, inf},
                                           {"-1e400", true, -inf},
                                           {"1e-400", true, 0}}) {
    // 7 is no expected value, so a refused token must leave it as it was.
    double v = 7.0;
    EXPECT_EQ(parseNumber(p.text, v), p.ok) << p.text;
    EXPECT_EQ(v, p.ok ? p.value : 7.0) << p.text;
  }
}

}  // namespace
}  // namespace numerics
