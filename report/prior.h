// The prior on the number of QTL and what follows from it: the prior
// probability that a stretch of the genome holds a QTL, and Bayes factors.
#pragma once

#include <vector>

namespace report {

// The engine's largest number of QTL.
inline constexpr int kMaxQtl = 30;

enum class QtlPriorKind { poisson, uniform, fixed };

// P(k), k = 0 .. kMaxQtl, as the sampler applies the settings' prior.
// - fixed: all mass on nStart, the number of putative QTL the chain starts with.
// - poisson (mean lambda) and uniform: the birth-and-death move never removes
//   the last QTL and never adds a 31st, so k runs over 1 .. 30 (0 is never
//   returned to); the proposal picks a death with probability 1/2 below 30 but
//   always at 30, so the stationary weight of k = 30 is half of its prior
//   weight. P(k) is proportional to lambda^k / k! (poisson) or 1 (uniform) on
//   1 .. 29 and to half of that at 30.
std::vector<double> qtlNumberPrior(QtlPriorKind kind, double lambda, int nStart);

// Prior probability that a stretch of `width` cM of a genome of `genomeLen` cM
// holds at least one QTL when the QTL lie independently and uniformly on the
// genome: sum_k P(k) (1 - (1 - width/genomeLen)^k).
double priorRegionProb(const std::vector<double>& pk, double width, double genomeLen);

// Mean of the distribution pk over k = 0, 1, ...
double expectedCount(const std::vector<double>& pk);

// 2 ln of the Bayes factor of an event against its complement: posterior odds
// over prior odds. A posterior probability of 0 or 1 from n samples is moved
// to 1/(2n) or 1 - 1/(2n), the most the samples can support. NaN when the
// prior probability is 0 or 1 or n is 0.
double twoLnBayesFactor(double posterior, double prior, int nSamples);

// 2 ln of the Bayes factor of k QTL against k - 1: the ratio of the posterior
// probabilities over the ratio of the prior ones. When one of the two
// posterior probabilities from n samples is 0 it counts as 1/(2n), the most
// the samples can support. NaN when both are 0, a prior probability is 0, or
// n is 0.
double twoLnBayesFactorStep(double postK, double postBelow, double priorK, double priorBelow,
                            int nSamples);

// Bayes factors that rest on too few samples on one side. A side without any
// sample gives the most the samples can support, a bound rather than a
// measurement; a side with 1 .. kMinBfSamples - 1 samples, or both sides below
// kMinBfSamples, gives too rough a ratio to show at all.
inline constexpr long long kMinBfSamples = 10;

// How a shown Bayes factor stands.
enum class BfBound {
  none,     // a measurement (or NaN)
  atLeast,  // the event was seen in every sample: the true value is at least this
  atMost,   // the event was never seen: the true value is at most this
};

struct JudgedBf {
  double twoLn = 0;               // the value to show; NaN when it rests on too few samples
  BfBound bound = BfBound::none;  // whether it is a bound
};

// Judges twoLn, computed from nFor samples of the event and nAgainst of the
// alternative, by the rule above.
JudgedBf judgeBayesFactor(double twoLn, long long nFor, long long nAgainst);

}  // namespace report
