// Tuning of the mixing aids' radii during burn-in.
#include "engine/moves/mixing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kBatch = 50;           // sweeps per tuning batch
constexpr double kTargetRate = 0.3;  // acceptance rate the tuning aims at

}  // namespace

void initMixingAids(MixingAids& aids, const AnalysisSettings& set, const GenomeMap& genome) {
  aids = MixingAids{};
  aids.rad[kRadAlVal] = set.radAlVal;
  aids.rad[kRadQtlVar] = set.radQtlVar;
  aids.rad[kRadFamMean] = set.radFamMean;
  aids.rad[kRadFamVar] = set.radFamVar;
  const double spacing = genome.nMarkTot > 0 ? genome.genomeLen / genome.nMarkTot : 10.0;
  aids.rad[kRadQPosLocal] = std::min(spacing, set.radQPos);
  // A radius may shrink a thousandfold; it never grows past the width of the
  // range its value moves in, so the redraws that keep a value inside its
  // range still end quickly.
  for (int k = 0; k < kRadCount; ++k) aids.lowest[k] = aids.rad[k] * 1e-3;
  aids.highest[kRadAlVal] = std::max(set.radAlVal, 2.0 * set.maxQtlVar);
  aids.highest[kRadQtlVar] = std::max(set.radQtlVar, set.maxQtlVar);
  aids.highest[kRadFamMean] = std::max(set.radFamMean, set.maxFamMean);
  aids.highest[kRadFamVar] = std::max(set.radFamVar, set.maxFamVar);
  aids.highest[kRadQPosLocal] = std::max(aids.rad[kRadQPosLocal], set.radQPos);
}

void tuneRadii(MixingAids& aids, const SamplerState& st) {
  if (st.burnDone) return;
  if (++aids.batchSweeps < kBatch) return;
  aids.batchSweeps = 0;
  ++aids.batches;
  const double gain = std::min(1.0, 3.0 / std::sqrt(static_cast<double>(aids.batches)));
  for (int k = 0; k < kRadCount; ++k) {
    if (aids.tries[k] > 0) {
      const double rate = aids.accSum[k] / aids.tries[k];
      const double r = aids.rad[k] * std::exp(gain * (rate - kTargetRate));
      aids.rad[k] = std::clamp(r, aids.lowest[k], aids.highest[k]);
    }
    aids.accSum[k] = 0.0;
    aids.tries[k] = 0;
  }
}

}  // namespace engine
