/*
 * Keeps the posterior accumulators of one analysis. resetPosterior sizes the per-chromosome bins
 * and the block arrays and zeroes them. addToBins adds each post-burn-in iteration's QTL to its
 * bin, and clearBlockSums empties the block sums after each Monte-Carlo block. Likelihood ratios
 * are summed through addExp, which moves from a plain sum to log-sum-exp once a term or the sum
 * would overflow; logMeanExp then reads the mean from whichever form holds it.
 */
#include "engine/driver/posterior.h"

#include <algorithm>
#include <cmath>

#include "engine/moves/likelihood.h"

namespace engine {

void resetPosterior(Posterior& post, const AnalysisSettings& set, const GenomeMap& genome,
                    int nPar) {
  // There is one bin past trunc(maxChrLen / binRes), so a QTL at the very end of the longest
  // chromosome still has a bin; e.g. 150 cM at binRes 2 gives 76 bins.
  post.nBin = static_cast<int>(genome.maxChrLen / set.binRes) + 1;
  post.binCount.assign(genome.nChr, post.nBin, 0);
  post.binVarSum.assign(genome.nChr, post.nBin, 0.0);
  post.likeSum = ExpSum{};
  post.likeOffset = 0.0;
  post.blockLen = set.nIter / 100;
  // The first block ends one thin step before burnIn + blockLen; e.g. burnIn 20, nIter 200 and
  // thin 2 give blockLen 2 and checkpoint 20.
  post.checkpoint = set.burnIn + post.blockLen - set.thin;
  post.blockAvp.assign(maxQTL, nPar, 0.0);
  clearBlockSums(post);
}

void clearBlockSums(Posterior& post) {
  post.blockLike = ExpSum{};
  post.blockAllSig = 0.0;
  post.blockPos.fill(0.0);
  post.blockNAl.fill(0.0);
  post.blockSigQ.fill(0.0);
  std::fill(post.blockAvp.cells.begin(), post.blockAvp.cells.end(), 0.0);
}

namespace {

// Largest d whose exp is added to the plain sum.
constexpr double kPlainExpLimit = 700.0;

// log(exp(a) + exp(b)) without overflow; a may be -inf (an empty sum).
double logAddExp(double a, double b) {
  const double hi = std::max(a, b);
  const double lo = std::min(a, b);
  // An empty sum (-inf) adds nothing; otherwise two -inf terms would give -inf minus -inf, which
  // is NaN.
  if (std::isinf(lo) && lo < 0) return hi;
  return hi + std::log1p(std::exp(lo - hi));
}

}  // namespace

void addExp(ExpSum& s, double d) {
  s.logAll = logAddExp(s.logAll, d);
  // The plain sum is kept while the term is at most 700 and the sum stays finite, so results match
  // a direct sum of exp(d) bit for bit.
  if (!s.inLog && d <= kPlainExpLimit) {
    const double next = s.sum + std::exp(d);
    if (std::isfinite(next)) {
      s.sum = next;
      return;
    }
  }
  // The switch happens once, and from then on every term goes through logAddExp.
  if (!s.inLog) {
    s.inLog = true;
    s.logSum = std::log(s.sum);  // -inf when every earlier term underflowed to 0
  }
  s.logSum = logAddExp(s.logSum, d);
}

double logMeanExp(const ExpSum& s, int n) {
  // A positive plain sum gives log(sum / n). A plain sum of 0 means every term underflowed, so
  // logAll supplies a finite log mean; e.g. two terms of -999 give -999.
  if (!s.inLog && s.sum > 0.0) return std::log(s.sum / n);
  if (!s.inLog) return s.logAll - std::log(static_cast<double>(n));
  return s.logSum - std::log(static_cast<double>(n));
}

void addToBins(Posterior& post, const AnalysisSettings& set, AnalysisType aType,
               const SamplerState& st, const std::vector<FamilyData>& fams) {
  // V is the total variance: the shared residual variance or the mean family variance, plus
  // c·sigQ² for each QTL under the random model. Each QTL's share is its c·sigQ² over V.
  const double c = varianceFactor(set.crossType);
  const bool random = set.randomModel() && aType != kNoQtl;
  double V;
  if (st.sharedVar) {
    V = st.allSig;
  } else {
    double sum = 0.0;
    for (const FamilyData& f : fams) sum = sum + f.famVar;
    V = sum / static_cast<double>(fams.size());
  }
  if (random) {
    for (int q = 0; q < st.nQTL; ++q) V = V + c * (st.sigQ[q] * st.sigQ[q]);
  }
  // Type 0 analyses have no QTL positions to bin.
  if (aType == kNoQtl) return;
  const int binRes = set.binRes;
  for (int q = 0; q < st.nQTL; ++q) {
    // The bin comes from the distance along the chromosome; e.g. qDist 3.5 at binRes 2 gives bin
    // 1.
    const int j = static_cast<int>(std::trunc(st.qDist[q] / binRes));
    if (j < 0 || j >= post.nBin) continue;  // positions stay within the map
    post.binCount[st.qtlChr[q]][j] += 1;
    if (random) {
      post.binVarSum[st.qtlChr[q]][j] += c * (st.sigQ[q] * st.sigQ[q]) / V;
    }
  }
}

}  // namespace engine
