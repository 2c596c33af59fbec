#include "report/stats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "report/plotgeom.h"

namespace report {
namespace {

TEST(HpdInterval, IsTheShortestWindowHoldingTheLevelsShare) {
  struct Case {
    std::vector<double> values;
    double level;
    double low, high;
  };
  const Case cases[] = {
      // ceil(0.6 x 5) = 3 values: [1,3], [2,4] and [3,10]; the leftmost shortest wins.
      {{10, 4, 1, 3, 2}, 0.6, 1, 3},
      // 4 values: [1,4] (width 3) beats [2,10].
      {{1, 2, 3, 4, 10}, 0.8, 1, 4},
      {{1, 2, 3, 4, 10}, 1.0, 1, 10},
      // A skewed sample: the interval hugs the dense end, not the middle.
      {{0, 1, 2, 4, 50, 60}, 0.5, 0, 2},
      // 0.95 x 20 = 19 exactly: 19 values, not 20.
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 100}, 0.95, 0, 18},
      // One value: a single point.
      {{7.5}, 0.95, 7.5, 7.5},
  };
  for (const Case& c : cases) {
    const Interval i = hpdInterval(c.values, c.level);
    EXPECT_DOUBLE_EQ(i.low, c.low) << c.level;
    EXPECT_DOUBLE_EQ(i.high, c.high) << c.level;
  }
  const Interval none = hpdInterval({}, 0.95);
  EXPECT_TRUE(std::isnan(none.low) && std::isnan(none.high));
}

TEST(NormalQuantile, MatchesKnownValuesInBothTails) {
  EXPECT_DOUBLE_EQ(normalQuantile(0.5), 0.0);
  EXPECT_NEAR(normalQuantile(0.975), 1.9599639845400536, 1e-14);
  EXPECT_NEAR(normalQuantile(0.025), -1.9599639845400536, 1e-14);
  EXPECT_NEAR(normalQuantile(0.625 / 4.25), -1.0491313979639711, 1e-14);
  EXPECT_NEAR(normalQuantile(1e-10), -6.361340902404056, 1e-12);
  EXPECT_TRUE(std::isnan(normalQuantile(0.0)));
  EXPECT_TRUE(std::isnan(normalQuantile(1.0)));
}

TEST(NiceTicks, CoverTheRangeWithRoundSteps) {
  struct Case {
    double lo, hi;
    int max;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {0, 47, 5, {0, 10, 20, 30, 40, 50}},
      {0, 1, 4, {0, 0.5, 1}},                // a step of 0.25 is no 1-2-5 step
      {-0.62, 0.41, 5, {-1, -0.5, 0, 0.5}},  // 0.2 is just short of (0.41 + 0.62) / 5
      {3, 3, 4, {3, 3.5, 4}},                // an empty range widens to one unit
  };
  for (const Case& c : cases) {
    const std::vector<double> t = niceTicks(c.lo, c.hi, c.max);
    const std::vector<double>& want = c.ticks;
    ASSERT_EQ(t.size(), want.size()) << c.lo << " " << c.hi;
    for (std::size_t i = 0; i < t.size(); ++i)
      EXPECT_NEAR(t[i], want[i], 1e-12) << c.lo << " " << c.hi;
  }
}

}  // namespace
}  // namespace report
