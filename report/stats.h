// Small summaries of posterior samples.
#pragma once

#include <vector>

namespace report {

// A closed interval; both ends NaN when it is unknown.
struct Interval {
  double low = 0;
  double high = 0;
};

// Arithmetic mean; NaN for no values.
double mean(const std::vector<double>& values);

// Sample standard deviation (divisor n - 1); NaN for fewer than two values.
double sampleSd(const std::vector<double>& values);

// Shortest interval holding ceil(level x n) of the n values (at least one):
// the highest-posterior-density interval of a unimodal sample. Among equally
// short intervals the leftmost is taken. NaN ends for no values.
// REQUIRES: 0 < level <= 1.
Interval hpdInterval(std::vector<double> values, double level);

// Quantile function of the standard normal distribution, p in (0, 1).
double normalQuantile(double p);

}  // namespace report
