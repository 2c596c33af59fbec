// The settings a run was made with, as the page's settings block and
// summary.json show them: sampler, mixing aids, priors, run lengths, seeds,
// chains, covariate file and analysis types, read from each run folder's
// analysis parameter file.
#pragma once

#include <string>
#include <vector>

namespace formats {
struct AnalysisSettings;
}

namespace report {

struct Report;

// The seeds of one run folder.
struct FolderSeeds {
  std::string folder;     // the run folder as given
  bool known = false;     // the seed entries could be read
  int seed = 0;           // seed of the random number generator
  int secondarySeed = 0;  // seed of the secondary stream; 0: not set
};

// What the first folder's parameter file says about how the chains were run.
struct RunSettings {
  bool known = false;                 // filled from a readable parameter file
  std::string sampler;                // "Metropolis-Hastings" or "Gibbs sampling"
  bool mixingAids = false;            // the sampler's mixing aids were switched on
  std::string crossType;              // "DHL", "BC1", "BC2", "F2" or "RIL"
  bool randomEffects = false;         // QTL effects random (allele-effect variances sampled)
  bool variableQtlNumber = false;     // the number of QTL was sampled
  std::string qtlNumberPrior;         // "poisson" or "uniform" (variable number only)
  double qtlNumberMean = 0;           // Poisson mean of the number of QTL
  int startQtl = 0;                   // putative QTL the chains start with
  bool variableAlleleNumber = false;  // the number of alleles was sampled
  std::string alleleNumberPrior;      // "poisson" or "uniform"
  double alleleNumberMean = 0;        // Poisson mean of the number of alleles
  int burnIn = 0;                     // burn-in sweeps of each chain
  int iterations = 0;                 // sweeps after the burn-in
  int thinning = 0;                   // a sample is saved every this many sweeps
  int metaRuns = 0;                   // chains (meta-runs) of each folder
  int binCM = 0;                      // posterior bin width, cM
  std::vector<int> analysisTypes;     // the analysis types that ran (0, 1, 2)
  std::string covariateFile;          // covariate file; empty: none
  std::vector<FolderSeeds> seeds;     // one per run folder, in the order given
};

// The settings of one folder's parameter file; seedsRead says whether the
// seed and the entries after it could be read (set.seed and set.ext hold
// them only then).
RunSettings runSettingsOf(const formats::AnalysisSettings& set, bool seedsRead,
                          const std::string& folder);

// The page's settings block: a table of the settings above; empty when the
// parameter file was not read.
std::string settingsHtml(const Report& r);

}  // namespace report
