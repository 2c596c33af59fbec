// The tick rule ends for any input: non-finite ends, widths that overflow or
// underflow, widths lost in the precision of the ends.
#include "report/plotgeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace report {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NiceTicks, EndForAnyInputWithFiniteTicksThatCoverTheFiniteEnds) {
  struct Case {
    const char* name;
    double lo, hi;
    int max;
  };
  const Case cases[] = {
      {"infinite top", 0, kInf, 4},
      {"NaN top", 0, kNaN, 5},
      {"NaN bottom", kNaN, 3, 5},
      {"both infinite", -kInf, kInf, 4},
      {"both NaN", kNaN, kNaN, 4},
      {"log-likelihood near the lowest double", -1.7976e308, -1.7975e308, 4},
      {"width overflows", -1.7e308, 1.7e308, 4},
      {"last step overflows", 0, 1.7e308, 5},
      {"width underflows", 0, 5e-324, 5},
      {"width below the precision of the ends", 1e17, 1e17 + 16, 5},
      {"empty range lost in the precision of its end", -1.7e308, -1.7e308, 4},
      {"no tick asked for", 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> t = niceTicks(c.lo, c.hi, c.max);
    ASSERT_FALSE(t.empty());
    EXPECT_LE(t.size(), static_cast<std::size_t>(std::max(c.max, 1) + 3));
    for (double v : t) EXPECT_TRUE(std::isfinite(v)) << v;
    // Covering allows the rule's rounding tolerance.
    if (std::isfinite(c.lo)) {
      EXPECT_LE(t.front(), c.lo + std::fabs(c.lo) * 1e-9);
    }
    if (std::isfinite(c.hi) && c.hi > c.lo) {
      EXPECT_GE(t.back(), c.hi - std::fabs(c.hi) * 1e-9);
    }
  }
}

TEST(CountTicks, WholeNumbersOnlyAndCoverTheRange) {
  struct Case {
    double lo, hi;
    std::vector<double> want;
  };
  const Case cases[] = {
      {0, 3, {0, 1, 2, 3}},              // niceTicks would step by 0.5
      {2, 2, {2, 3}},                    // a constant count
      {1, 2.5, {1, 2, 3}},               // a mean of counts: the ends round outwards
      {0, 30, {0, 10, 20, 30}},          // round steps above 1 stay
      {-0.5, 0.5, {-1, 0, 1}},           //
      {kNaN, 3, niceTicks(kNaN, 3, 4)},  // non-finite ends as niceTicks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + " .. " + std::to_string(c.hi));
    EXPECT_EQ(numerics::countTicks(c.lo, c.hi, 4), c.want);
  }
}

TEST(DrawableRange, RefusesValuesNoAxisCanShow) {
  EXPECT_TRUE(drawableRange({}));
  EXPECT_TRUE(drawableRange({-1523.4, -1498.2, -1510}));
  EXPECT_TRUE(drawableRange({0, 1e300}));
  EXPECT_FALSE(drawableRange({-100, kNaN}));
  EXPECT_FALSE(drawableRange({-100, -kInf}));
  EXPECT_FALSE(drawableRange({-1.7e308, 1.7e308}));  // the spread overflows
}

}  // namespace
}  // namespace report
