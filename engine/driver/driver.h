// One analysis: chain start, burn-in and sampling sweeps, posterior
// bookkeeping and the analysis's lines of the result files.
#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/data/covariates.h"
#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "numerics/random.h"

namespace engine {

struct AnalysisResult {
  std::array<double, kAccCount> acc{};  // acceptance counters, by AccIndex
  double likeMu = 0.0;                  // log of the mean scaled likelihood over saved samples
  std::string error;                    // empty, or the one-line message of a start the chain
                                        // cannot run from (the caller stops the run with it)
};

// Progress of an analysis for an observer outside the sampler (a progress
// line on the terminal). tick is called after every sweep with the number of
// sweeps done and the total (burn-in plus iterations); it must not write to
// the run's console or result files.
struct ProgressHook {
  void (*tick)(void* context, int done, int total) = nullptr;
  void* context = nullptr;  // passed back to tick unchanged
};

// Runs one analysis of type aType in meta-run meta, reading and
// writing files in dir and ticking progress on out. The families start from
// the means, variances and imputed genotypes the previous analysis left.
// progress, when given, observes the sweeps. cov, when given, holds the
// covariate effects: drawn every sweep, starting from (and leaving) its beta,
// and saved in the chain file.
AnalysisResult runAnalysis(const AnalysisSettings& set, AnalysisType aType, int meta,
                           const GenomeMap& genome, const Pedigree& ped,
                           std::vector<FamilyData>& fams, numerics::Rng& rng, std::ostream& out,
                           const std::filesystem::path& dir, const ProgressHook* progress = nullptr,
                           CovariateModel* cov = nullptr);

}  // namespace engine
