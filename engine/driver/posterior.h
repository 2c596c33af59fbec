// Posterior bookkeeping of one analysis: QTL counts and variance shares per
// map bin, the scaled likelihood, and the block sums of the Monte-Carlo error
// file.
#pragma once

#include <array>
#include <limits>

#include "engine/data/model.h"
#include "engine/data/settings.h"

namespace engine {

// Sum of exp(d) over samples, d a log ratio clamped at +-999. While every d
// stays at or below 700 (and the sum finite) it is the plain running sum;
// exp(999) would overflow, so from the first larger d on the sum is carried
// on as its logarithm (log-sum-exp), keeping the log mean finite. When every
// exp(d) underflows to 0 the mean comes from logAll, the log-sum-exp of all d.
struct ExpSum {
  double sum = 0.0;     // running sum of exp(d) while inLog is false
  bool inLog = false;   // the sum is carried as logSum
  double logSum = 0.0;  // log of the sum once inLog
  double logAll = -std::numeric_limits<double>::infinity();  // log-sum-exp of every d
};

// Adds exp(d) to the sum.
void addExp(ExpSum& s, double d);

// log(sum / n). REQUIRES: n >= 1.
double logMeanExp(const ExpSum& s, int n);

struct Posterior {
  int nBin = 0;             // bins per chromosome: trunc(maxChrLen / binRes) + 1
  Table<int> binCount;      // [nChr][nBin] post-burn-in iterations with a QTL in the bin
  Table<double> binVarSum;  // [nChr][nBin] sum of those QTL's variance shares (random model)
  ExpSum likeSum;           // sum over saved samples of exp(clamped L - likeOffset)
  double likeOffset = 0.0;  // mean total log likelihood of the thinned burn-in samples

  // Monte-Carlo error blocks: sums over the saved samples of the current block.
  int blockLen = 0;                        // iterations per block: nIter / 100
  int checkpoint = 0;                      // iteration at which the current block ends
  ExpSum blockLike;                        // scaled likelihood
  double blockAllSig = 0.0;                // shared residual variance
  std::array<double, maxQTL> blockPos{};   // qGenPos per QTL slot
  std::array<double, maxQTL> blockNAl{};   // nAl per QTL slot
  std::array<double, maxQTL> blockSigQ{};  // sigQ per QTL slot
  Table<double> blockAvp;                  // [maxQTL][nPar] centred founder values
};

// Sizes the bins for this genome and zeroes every accumulator; sets the
// first Monte-Carlo checkpoint at burnIn + blockLen - thin.
void resetPosterior(Posterior& post, const AnalysisSettings& set, const GenomeMap& genome,
                    int nPar);

// Clears the block sums after a block's lines are written.
void clearBlockSums(Posterior& post);

// Adds this post-burn-in iteration's QTL to the bins.
void addToBins(Posterior& post, const AnalysisSettings& set, AnalysisType aType,
               const SamplerState& st, const std::vector<FamilyData>& fams);

// Iterations that tick the console and feed the likelihood offset: every
// thin-th iteration of the burn-in.
inline bool isBurnInSample(int it, int burnIn, int thin) {
  return it < burnIn && it % thin == 0;
}
// Saved samples: every thin-th iteration from the end of the burn-in on.
inline bool isSavedSample(int it, int burnIn, int thin) {
  return it >= burnIn && it % thin == 0;
}

}  // namespace engine
