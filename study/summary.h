// What a study measures, from the results of its replicates: per true QTL
// and method the share of replicates that detect it, the spread of the
// estimated positions and how often the interval covers the truth; per
// method the false QTL per replicate; for the Bayesian analysis how often the
// posterior mode of the number of QTL and the most probable founder partition
// are right. Pure functions of hand-made or read-back records.
#pragma once

#include <string>
#include <vector>

#include "study/case.h"

namespace study {

// A detection is a call within this distance of a true QTL on its chromosome.
inline constexpr double kMatchCM = 10.0;
// Bayesian regions whose posterior probability is at least this are calls.
inline constexpr double kCallProbability = 0.5;

// One QTL a method claims in one replicate: a listed region with posterior
// probability of at least kCallProbability (Bayes) or a peak above the 5%
// genome-wide threshold (scan).
struct Call {
  int chromosome = 0;                       // from 1
  double positionCM = 0;                    // the estimate: posterior mean position, or peak
  double lowCM = 0;                         // the interval: 95% HPD, or 1.5-LOD support
  double highCM = 0;                        //   (NaN when unknown)
  double strength = 0;                      // posterior probability, or LOD
  std::vector<std::vector<int>> partition;  // most probable founder partition (Bayes; may
                                            // be empty)
};

// The methods a study compares.
enum class Method { bayes, scan };
inline constexpr Method kMethods[] = {Method::bayes, Method::scan};
const char* methodName(Method m);  // "bayes", "scan"

// Everything a study keeps of one finished replicate.
struct ReplicateResult {
  int replicate = 0;       // r, from 1
  int simulationSeed = 0;  // seeds the replicate ran with
  int analysisSeed = 0;
  std::vector<TrueQtl> truth;  // the simulated QTL
  int nQtlMode = -1;           // posterior mode of the number of QTL; -1 unknown
  std::vector<Call> bayes;     // the Bayesian analysis's calls
  std::vector<Call> scan;      // the scan's calls
  double threshold5 = 0;       // the scan's 5% genome-wide LOD threshold

  const std::vector<Call>& calls(Method m) const { return m == Method::bayes ? bayes : scan; }
};

// The call of `calls` nearest to q on q's chromosome, within kMatchCM; -1
// when there is none.
int matchCall(const TrueQtl& q, const std::vector<Call>& calls);

// Calls further than kMatchCM from every true QTL (or on a chromosome
// without one).
int falseCalls(const std::vector<TrueQtl>& truth, const std::vector<Call>& calls);

// A share with its binomial 95% interval (Wilson score interval).
struct Share {
  int hits = 0;    // successes
  int trials = 0;  // trials; the share is NaN when 0
  double low = 0;  // interval ends; NaN when trials is 0
  double high = 0;
  double value() const;
};
Share wilsonShare(int hits, int trials);

// One true QTL and one method over the replicates.
struct QtlMethodRow {
  int qtl = 0;  // from 1, in the settings' order
  int chromosome = 0;
  double positionCM = 0;  // the true position
  Method method = Method::bayes;
  Share detected;                 // replicates that detect it / replicates
  double positionMeanCM = 0;      // mean estimated position over the detections; NaN when none
  double positionSdCM = 0;        // its standard deviation (n - 1); NaN with fewer than two
  Share covered;                  // detections whose interval holds the truth / detections
  double widthMeanCM = 0;         // mean interval width over the detections; NaN when none
  Share partitionRight;           // Bayes: replicates whose matched region's most probable
                                  // partition is the true one / replicates; scan: no trials
  std::vector<double> positions;  // the estimated positions, replicate order
};

// One method's false calls over the replicates.
struct FalseRow {
  Method method = Method::bayes;
  int replicates = 0;
  int falseCalls = 0;           // in all replicates
  double perReplicate() const;  // NaN without replicates
  Share anyFalse;               // replicates with at least one false call
  Share nQtlRight;              // Bayes: replicates whose posterior mode of the number of
                                // QTL is the true number; scan: no trials
};

struct StudySummary {
  int replicates = 0;
  std::vector<QtlMethodRow> rows;   // per true QTL, both methods (bayes first)
  std::vector<FalseRow> falseRows;  // bayes, scan
};

// The summary of the finished replicates. The true QTL are those of the
// first replicate (every replicate simulates the same positions).
StudySummary summarise(const std::vector<ReplicateResult>& results);

}  // namespace study
