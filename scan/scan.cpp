/*
 * Runs the genome scan. scanData lays out the positions, builds one design, and turns each
 * position's reduction in residual sum of squares for the observed centred traits into a LOD. It
 * then optionally takes thresholds from the permutation maxima of the same design and residuals.
 * Finally it keeps one peak per chromosome over the ranges that chromosomeStarts gives. runScan
 * reads the folder and checks the size estimate of scanFits before scanning.
 */
#include "scan/scan.h"

#include <cmath>

#include "numerics/datasize.h"
#include "scan/covariates.h"
#include "scan/genoprob.h"
#include "scan/permute.h"

namespace scan {

// Because the comparison is strict, the first of tied maxima wins. Each side walks outward while
// the LOD stays above the floor and stops on the first position at or below it, or at the
// chromosome's end. Example: LODs 0.1, 1.0, 2.5, 4.0, 3.0, 2.4, 2.6, 0.2 at 0, 10, ... 70 cM give
// a peak at index 3 and a floor of 2.5; the interval is 20 to 50 cM.
Peak peakOf(const std::vector<Position>& pos, const std::vector<double>& lod, int first, int last) {
  Peak p;
  p.index = first;
  for (int j = first + 1; j < last; ++j)
    if (lod[j] > lod[p.index]) p.index = j;
  p.chr = pos[p.index].chr;
  p.lod = lod[p.index];
  const double floor = p.lod - kSupportDrop;
  int lo = p.index, hi = p.index;
  while (lo > first && lod[lo] > floor) --lo;
  while (hi < last - 1 && lod[hi] > floor) ++hi;
  p.lowCM = pos[lo].cM;
  p.highCM = pos[hi].cM;
  return p;
}

ScanResult scanData(const ScanData& data, const ScanOptions& options) {
  ScanResult r;
  r.options = options;
  r.crossType = data.crossType;
  r.seed = data.seed;
  r.nFam = static_cast<int>(data.fams.size());
  r.nPar = data.nPar;
  r.covariateFile = data.covariateFile;
  r.chrLen = data.genome.chrLen;
  r.pos = scanPositions(data.genome, options.stepCM);
  for (const Position& p : r.pos)
    r.markerName.push_back(p.marker >= 0 ? data.genome.markName[p.marker] : "-");

  // The observed scan and the permutations share this design, so both use the same regressors.
  const ScanDesign d = buildDesign(data, r.pos, options.model, options.errorProb);
  r.nInd = d.nInd;
  r.covLabels = data.covLabels;
  r.nLeftOut = data.nLeftOut;
  const std::vector<double> yc = nullResiduals(data, d);
  // Sized from at least one founder so that the buffer is never empty.
  std::vector<double> scratch(2 * static_cast<std::size_t>(std::max(d.nPar, 1)));
  CovScratch covs = covScratch(d);
  // Effects at position j (with covariates: those of the last reduction).
  auto effects = [&](int j) {
    if (d.nCov == 0) return effectsAt(d, j, yc.data());
    rssReductionCov(d, j, yc.data(), d.z.data(), covs);
    return effectsOfCoefficients(d, covs.coef.data());
  };
  for (int j = 0; j < d.nPos; ++j) {
    const double red = d.nCov == 0 ? rssReduction(d, j, yc.data(), scratch.data())
                                   : rssReductionCov(d, j, yc.data(), d.z.data(), covs);
    r.lod.push_back(lodOf(d, red));
    // covs.coef still holds the coefficients from the reduction just computed for this same j.
    if (options.model == Model::founder)
      r.effects.push_back(d.nCov == 0 ? effectsAt(d, j, yc.data())
                                      : effectsOfCoefficients(d, covs.coef.data()));
  }

  if (options.nPerm > 0) {
    r.permMax = permutationMaxima(d, yc, data.seed, options.nPerm, options.jobs);
    r.threshold5 = quantile(r.permMax, 0.95);
    r.threshold10 = quantile(r.permMax, 0.90);
  }
  const std::vector<int> start = chromosomeStarts(r.pos, data.genome.nChr);
  for (int c = 0; c < data.genome.nChr; ++c) {
    // A chromosome without positions (no markers and step 0) is skipped because peakOf needs first
    // < last.
    if (start[c] == start[c + 1]) continue;
    Peak p = peakOf(r.pos, r.lod, start[c], start[c + 1]);
    // The negated comparison also drops a peak whose LOD or threshold is NaN. Without permutations
    // every chromosome that has positions keeps its peak.
    if (options.nPerm > 0 && !(p.lod >= r.threshold5)) continue;
    p.effects = effects(p.index);
    r.peaks.push_back(std::move(p));
  }
  return r;
}

// The position count is an upper bound, because grid points that fall on markers are left out
// later. Example: 120 cM at step 1 counts 121 grid points.
bool scanFits(const ScanData& data, const ScanOptions& options) {
  // Positions counted before any is made: a fine grid on long chromosomes
  // must not exhaust the memory while the grid is laid out.
  double nPos = data.genome.nMarkTot;
  if (options.stepCM > 0)
    for (double len : data.genome.chrLen) nPos += std::floor(len / options.stepCM) + 1;
  // The negated comparison also rejects an infinite or NaN count, which a very small step can
  // produce, before it is converted to long long.
  if (!(nPos < 1e15)) return false;
  const long long n = static_cast<long long>(nPos);
  const int nStates = stateCount(data.crossType);
  numerics::DataSize size;
  numerics::addTable(size, {n, totalProgeny(data), nStates}, sizeof(double));  // regressors
  numerics::addTable(size, {n, static_cast<long long>(data.fams.size()), 3}, sizeof(double));
  numerics::addTable(size, {n, data.nPar, data.nPar + 1}, sizeof(double));  // founder factors
  numerics::addTable(size, {n, data.nPar + 1}, sizeof(double));             // founder effects
  numerics::addTable(size, {static_cast<long long>(data.covLabels.size()) + 1, totalProgeny(data)},
                     sizeof(double));  // covariate columns
  return numerics::fitsBudget(size);
}

// result is assigned only on success; on a read error or a budget refusal it is left as it was.
std::string runScan(const std::filesystem::path& dir, const ScanOptions& options,
                    ScanResult& result) {
  ScanData data;
  if (std::string e = readScanData(dir, data); !e.empty()) return e;
  if (!scanFits(data, options)) return numerics::kTooMuchDataMessage;
  result = scanData(data, options);
  return {};
}

}  // namespace scan
