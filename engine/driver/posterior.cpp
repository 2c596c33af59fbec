#include "engine/driver/posterior.h"

#include <cmath>

#include "engine/moves/likelihood.h"

namespace engine {

void resetPosterior(Posterior& post, const AnalysisSettings& set, const GenomeMap& genome,
                    int nPar) {
  post.nBin = static_cast<int>(genome.maxChrLen / set.binRes) + 1;
  post.binCount.assign(genome.nChr, post.nBin, 0);
  post.binVarSum.assign(genome.nChr, post.nBin, 0.0);
  post.likeSum = 0.0;
  post.likeOffset = 0.0;
  post.blockLen = set.nIter / 100;
  post.checkpoint = set.burnIn + post.blockLen - set.thin;
  post.blockAvp.assign(maxQTL, nPar, 0.0);
  clearBlockSums(post);
}

void clearBlockSums(Posterior& post) {
  post.blockLike = 0.0;
  post.blockAllSig = 0.0;
  post.blockPos.fill(0.0);
  post.blockNAl.fill(0.0);
  post.blockSigQ.fill(0.0);
  std::fill(post.blockAvp.cells.begin(), post.blockAvp.cells.end(), 0.0);
}

void addToBins(Posterior& post, const AnalysisSettings& set, int aType, SamplerState& st,
               const std::vector<FamilyData>& fams) {
  const double c = varianceFactor(set.crossType);
  const bool random = set.randomModel() && aType > 0;
  double V;
  if (set.singleVariance()) {
    V = st.allSig;
  } else {
    st.allSig = -1.0;
    double sum = 0.0;
    for (const FamilyData& f : fams) sum = sum + f.famVar;
    V = sum / static_cast<double>(fams.size());
  }
  if (random) {
    for (int q = 0; q < st.nQTL; ++q) V = V + c * (st.sigQ[q] * st.sigQ[q]);
  }
  if (aType == 0) return;
  const int binRes = set.binRes;
  for (int q = 0; q < st.nQTL; ++q) {
    const int j = static_cast<int>(std::trunc(st.qDist[q] / binRes));
    if (j < 0 || j >= post.nBin) continue;  // positions stay within the map
    post.binCount[st.qtlChr[q]][j] += 1;
    if (random) {
      post.binVarSum[st.qtlChr[q]][j] += c * (st.sigQ[q] * st.sigQ[q]) / V;
    }
  }
}

}  // namespace engine
