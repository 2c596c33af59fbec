// A classical genome scan of an analysis folder: genotype probabilities by
// a hidden Markov model, Haley-Knott regression at every marker and grid
// point, LOD scores, genome-wide thresholds by permutation within families,
// and per chromosome the highest peak with its support interval.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "scan/design.h"
#include "scan/positions.h"

namespace scan {

struct ScanOptions {
  Model model = Model::family;  // family: effects per family; founder: per founder allele
  int nPerm = 1000;             // permutations for the thresholds; 0: none
  double stepCM = 1.0;          // grid step, cM; 0: markers only
  double errorProb = 1e-4;      // genotyping error probability, 0 <= e < 1
  int jobs = 1;                 // threads for the permutations, >= 1
};

// The highest position of one chromosome.
struct Peak {
  int chr = 0;                  // 0-based chromosome
  int index = 0;                // position index in ScanResult::pos
  double lod = 0.0;             // LOD at the peak
  double lowCM = 0.0;           // support interval: the nearest positions on either side
  double highCM = 0.0;          // where the LOD is down by kSupportDrop (or the ends)
  std::vector<double> effects;  // effectsAt() of the peak
};

// LOD drop that bounds a peak's support interval.
inline constexpr double kSupportDrop = 1.5;

struct ScanResult {
  ScanOptions options;
  CrossType crossType = CrossType::F2;
  int seed = 0;                              // the analysis seed the permutations derive from
  int nInd = 0;                              // progeny with an observed trait
  int nFam = 0;                              // families
  int nPar = 0;                              // founders
  std::string covariateFile;                 // named by the settings; empty: none
  std::vector<std::string> covLabels;        // [nCov] covariate terms fitted as additive effects
  long long nLeftOut = 0;                    // progeny left out for a missing covariate value
  std::vector<double> chrLen;                // [nChr] chromosome lengths, cM
  std::vector<Position> pos;                 // [nPos] scan positions in genome order
  std::vector<std::string> markerName;       // [nPos] marker name, "-" at a grid point
  std::vector<double> lod;                   // [nPos] LOD of the observed traits
  std::vector<std::vector<double>> effects;  // founder model: [nPos][nPar] founder effects
  std::vector<double> permMax;               // [nPerm] genome-wide maximum LOD of each permutation
  double threshold5 = NAN;                   // 95% quantile of permMax; NaN without permutations
  double threshold10 = NAN;                  // 90% quantile of permMax
  std::vector<Peak> peaks;                   // chromosomes whose top reaches threshold5 (every
                                             // chromosome's top without permutations)
};

// Scans the data with the options.
ScanResult scanData(const ScanData& data, const ScanOptions& options);

// False when the scan's tables would exceed the data budget that the
// engine's programs share (numerics/datasize.h).
bool scanFits(const ScanData& data, const ScanOptions& options);

// Reads the folder and scans it; refuses a scan that does not fit. Returns an empty string or the
// error message.
std::string runScan(const std::filesystem::path& dir, const ScanOptions& options,
                    ScanResult& result);

// The peak of positions first .. last-1 (one chromosome) with its support
// interval; REQUIRES: first < last.
Peak peakOf(const std::vector<Position>& pos, const std::vector<double>& lod, int first, int last);

}  // namespace scan
