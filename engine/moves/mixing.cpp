// Tuning of the mixing aids' radii during burn-in.
#include "engine/moves/mixing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kBatch = 50;           // sweeps per tuning batch
constexpr double kTargetRate = 0.3;  // acceptance rate the tuning aims at
constexpr double kPlaceBin = 2.0;    // width of the birth density's bins, cM (at most)
constexpr double kAdapted = 0.5;     // share of births placed by the adapted bins

// The bin of genome position x.
int placeBinOf(const MixingAids& aids, double x) {
  const int n = static_cast<int>(aids.placeCount.size());
  return std::clamp(static_cast<int>(x / aids.placeBin), 0, n - 1);
}

void rebuildPlaceCum(MixingAids& aids) {
  double total = 0.0;
  for (double c : aids.placeCount) total += c;
  double run = 0.0;
  for (std::size_t b = 0; b < aids.placeCount.size(); ++b) {
    run += aids.placeCount[b];
    aids.placeCum[b] = run / total;
  }
  aids.placeCum.back() = 1.0;
}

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
  // Bins of equal width, at most kPlaceBin, that tile the genome; every bin
  // starts with one count, so the density starts uniform.
  const int bins = std::max(1, static_cast<int>(std::ceil(genome.genomeLen / kPlaceBin)));
  aids.placeBin = genome.genomeLen / bins;
  aids.placeCount.assign(bins, 1.0);
  aids.placeCum.assign(bins, 0.0);
  rebuildPlaceCum(aids);
}

void tuneRadii(MixingAids& aids, const SamplerState& st) {
  if (st.burnDone) return;
  for (int q = 0; q < st.nQTL; ++q) aids.placeCount[placeBinOf(aids, st.qGenPos[q])] += 1.0;
  if (++aids.batchSweeps < kBatch) return;
  rebuildPlaceCum(aids);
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

// The density is a mixture: kAdapted of it piecewise constant on the bins,
// bin b weighted by placeCum[b] - placeCum[b-1], and the rest uniform on the
// genome. The draw picks the part with one uniform, then the place with one
// (uniform part) or a bin and a place within it with two.
double drawBirthPlace(const MixingAids& aids, const GenomeMap& genome, numerics::Rng& rng) {
  if (numerics::unifDraw(rng) >= kAdapted) return numerics::unifDraw(rng) * genome.genomeLen;
  const double u = numerics::unifDraw(rng);
  const auto it = std::upper_bound(aids.placeCum.begin(), aids.placeCum.end(), u);
  const int b = std::min(static_cast<int>(it - aids.placeCum.begin()),
                         static_cast<int>(aids.placeCum.size()) - 1);
  const double x = (b + numerics::unifDraw(rng)) * aids.placeBin;
  return std::min(x, genome.genomeLen);
}

double birthPlaceDensity(const MixingAids& aids, const GenomeMap& genome, double x) {
  const int b = placeBinOf(aids, x);
  const double w = aids.placeCum[b] - (b == 0 ? 0.0 : aids.placeCum[b - 1]);
  return (1.0 - kAdapted) / genome.genomeLen + kAdapted * w / aids.placeBin;
}

}  // namespace engine
