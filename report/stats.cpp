/*
 * Computes summaries of posterior draws: the mean, the standard deviation with divisor n - 1, a
 * shortest interval and the standard normal quantile. Each returns NaN when its input cannot give
 * a result: no values, fewer than two values, or p outside (0, 1). hpdInterval takes its vector by
 * value and sorts that copy.
 */
#include "report/stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

double mean(const std::vector<double>& values) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  double s = 0;
  for (double v : values) s += v;
  return s / static_cast<double>(values.size());
}

// Calls mean for the centre and then sums squared deviations in a second pass.
double sampleSd(const std::vector<double>& values) {
  if (values.size() < 2) return std::numeric_limits<double>::quiet_NaN();
  const double m = mean(values);
  double s = 0;
  for (double v : values) s += (v - m) * (v - m);
  return std::sqrt(s / static_cast<double>(values.size() - 1));
}

Interval hpdInterval(std::vector<double> values, double level) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (values.empty()) return {nan, nan};
  // Once the values are sorted, any m values that lie closest together are consecutive, so only
  // windows of consecutive values need checking.
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // The small tolerance keeps level x n that is whole in exact arithmetic
  // from rounding up to one more value.
  std::size_t m = static_cast<std::size_t>(std::ceil(level * static_cast<double>(n) - 1e-9));
  // A tiny level still keeps one value, and a level above 1 is capped at all n values.
  m = std::clamp<std::size_t>(m, 1, n);
  std::size_t best = 0;
  // Slides the window start; the strict comparison keeps the leftmost of equally short windows.
  // For example, {1, 2, 3, 4, 10} at level 0.8 gives m = 4, and [1, 4] (width 3) beats [2, 10]
  // (width 8).
  for (std::size_t i = 1; i + m <= n; ++i)
    if (values[i + m - 1] - values[i] < values[best + m - 1] - values[best]) best = i;
  return {values[best], values[best + m - 1]};
}

// Wichura's algorithm AS 241 (PPND16), accurate to about 1e-16.
double normalQuantile(double p) {
  // Written in negated form so that NaN, which fails every comparison, also returns NaN.
  if (!(p > 0 && p < 1)) return std::numeric_limits<double>::quiet_NaN();
  const double q = p - 0.5;
  // Central branch: 0.180625 is 0.425 squared, so r is non-negative over this range.
  if (std::fabs(q) <= 0.425) {
    const double r = 0.180625 - q * q;
    return q *
           (((((((2509.0809287301226727 * r + 33430.575583588128105) * r + 67265.770927008700853) *
                    r +
                45921.953931549871457) *
                   r +
               13731.693765509461125) *
                  r +
              1971.5909503065514427) *
                 r +
             133.14166789178437745) *
                r +
            3.387132872796366608) /
           (((((((5226.495278852545925 * r + 28729.085735721942674) * r + 39307.89580009271061) *
                    r +
                21213.794301586595867) *
                   r +
               5394.1960214247511077) *
                  r +
              687.1870074920579083) *
                 r +
             42.313330701600911252) *
                r +
            1.0);
  }
  // Tail branch: r becomes the smaller tail probability, then sqrt(-ln r), and a separate rational
  // fit is used on each side of 5.
  double r = q < 0 ? p : 1 - p;
  r = std::sqrt(-std::log(r));
  double x;
  if (r <= 5) {
    r -= 1.6;
    x = (((((((7.7454501427834140764e-4 * r + 0.0227238449892691845833) * r +
              0.24178072517745061177) *
                 r +
             1.27045825245236838258) *
                r +
            3.64784832476320460504) *
               r +
           5.7694972214606914055) *
              r +
          4.6303378461565452959) *
             r +
         1.42343711074968357734) /
        (((((((1.05075007164441684324e-9 * r + 5.475938084995344946e-4) * r +
              0.0151986665636164571966) *
                 r +
             0.14810397642748007459) *
                r +
            0.68976733498510000455) *
               r +
           1.6763848301838038494) *
              r +
          2.05319162663775882187) *
             r +
         1.0);
  } else {
    r -= 5;
    x = (((((((2.01033439929228813265e-7 * r + 2.71155556874348757815e-5) * r +
              0.0012426609473880784386) *
                 r +
             0.026532189526576123093) *
                r +
            0.29656057182850489123) *
               r +
           1.7848265399172913358) *
              r +
          5.4637849111641143699) *
             r +
         6.6579046435011037772) /
        (((((((2.04426310338993978564e-15 * r + 1.4215117583164458887e-7) * r +
              1.8463183175100546818e-5) *
                 r +
             7.868691311456132591e-4) *
                r +
            0.0148753612908506148525) *
               r +
           0.13692988092273580531) *
              r +
          0.59983220655588793769) *
             r +
         1.0);
  }
  // The tail fits give the upper-tail value; a lower-tail p takes the negative by symmetry.
  return q < 0 ? -x : x;
}

}  // namespace report
