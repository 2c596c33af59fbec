#include "engine/driver/posterior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

double logMeanOf(const std::vector<double>& ds) {
  ExpSum s;
  for (double d : ds) addExp(s, d);
  return logMeanExp(s, static_cast<int>(ds.size()));
}

// Up to d = 700 the mean is the plain sum of exp(d), bit for bit.
TEST(ExpSum, PlainSumWhileEveryTermIsModerate) {
  const std::vector<double> ds = {-3.25, 0.5, 12.0, 700.0, -999.0};
  double sum = 0.0;
  for (double d : ds) sum += std::exp(d);
  EXPECT_EQ(logMeanOf(ds), std::log(sum / 5));
}

// When every exp(d) underflows to 0 the log mean is still the finite log of
// the mean, not log 0.
TEST(ExpSum, FiniteWhenEveryTermUnderflows) {
  EXPECT_NEAR(logMeanOf({-999.0, -999.0}), -999.0, 1e-9);
  EXPECT_NEAR(logMeanOf({-800.0, -900.0}), -800.0 + std::log1p(std::exp(-100.0)) - std::log(2.0),
              1e-9);
}

// Terms whose exp overflows a double keep the log mean finite and close to
// the exact value.
TEST(ExpSum, LogSpaceOnceATermWouldOverflow) {
  struct Case {
    std::vector<double> ds;
    double want;  // log of the mean of exp(d), worked out by hand
  } cases[] = {
      {{999.0}, 999.0},
      {{999.0, 999.0, 999.0, 999.0}, 999.0},
      {{0.0, 999.0}, 999.0 - std::log(2.0)},
      {{-999.0, 999.0, -999.0}, 999.0 - std::log(3.0)},
      {{701.0, 0.0, 701.0}, 701.0 + std::log(2.0) - std::log(3.0)},
      {{999.0, -999.0}, 999.0 - std::log(2.0)},
      // 700 is summed plainly, but 20000 terms of exp(700) overflow the sum.
      {std::vector<double>(20000, 700.0), 700.0},
  };
  for (const Case& c : cases) {
    const double got = logMeanOf(c.ds);
    EXPECT_TRUE(std::isfinite(got)) << c.ds.size();
    EXPECT_NEAR(got, c.want, 1e-9) << c.ds.size();
  }
}

}  // namespace
}  // namespace engine
