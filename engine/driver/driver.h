// One analysis: chain start, burn-in and sampling sweeps, posterior
// bookkeeping and the analysis's lines of the result files.
#pragma once

#include <array>
#include <csignal>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/data/covariates.h"
#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "engine/driver/posterior.h"
#include "engine/moves/mixing.h"
#include "numerics/random.h"

namespace engine {

struct AnalysisResult {
  std::array<double, kAccCount> acc{};  // acceptance counters, by AccIndex
  double likeMu = 0.0;                  // log of the mean scaled likelihood over saved samples
  std::string error;                    // empty, or the one-line message of a start the chain
                                        // cannot run from (the caller stops the run with it)
  bool stopped = false;                 // stopped on request after a sweep, its state saved
};

// Progress of an analysis for an observer outside the sampler (a progress
// line on the terminal). tick is called after every sweep with the number of
// sweeps done and the total (burn-in plus iterations); it must not write to
// the run's console or result files.
struct ProgressHook {
  void (*tick)(void* context, int done, int total) = nullptr;
  void* context = nullptr;  // passed back to tick unchanged
};

// An analysis at a sweep boundary: what a checkpoint saves besides the
// families (which the caller holds).
struct SweepPoint {
  int sweep = 0;                        // sweeps done, their bookkeeping included
  const SamplerState* st = nullptr;     // the chain
  const Posterior* post = nullptr;      // the posterior sums so far
  const numerics::Rng* rng = nullptr;   // the generators
  const MixingAids* aids = nullptr;     // the mixing aids; null when the analysis runs none
  const CovariateModel* cov = nullptr;  // the covariate effects; null when the model has none
};

// Checkpoints of an analysis. save is called at a sweep boundary once the
// result files the analysis writes to are flushed; it returns an empty string
// or why the checkpoint could not be written. Saving draws nothing and changes
// no state of the run.
struct CheckpointHook {
  int every = 0;         // save after every every-th sweep of the analysis; 0 never so
  int everySeconds = 0;  // save at the first sweep end this many seconds of running time
                         // after the last save or the analysis's start; 0 never so
  const volatile std::sig_atomic_t* stop = nullptr;  // nonzero: save and stop after the
                                                     // current sweep
  std::string (*save)(void* context, const SweepPoint& point) = nullptr;
  void* context = nullptr;  // passed back to save unchanged
};

// The state an analysis resumes from: a checkpoint's chain, posterior and
// mixing aids after `sweep` sweeps. The caller restores the families, the
// covariate effects and the generators.
struct ResumePoint {
  int sweep = 0;    // sweeps done
  SamplerState st;  // the chain
  Posterior post;   // the posterior sums
  MixingAids aids;  // the mixing aids' state, when the analysis runs them
};

// Runs one analysis of type aType in meta-run meta, reading and
// writing files in dir and ticking progress on out. The families start from
// the means, variances and imputed genotypes the previous analysis left.
// progress, when given, observes the sweeps. cov, when given, holds the
// covariate effects: drawn every sweep, starting from (and leaving) its beta,
// and saved in the chain file. checkpoints, when given, saves the analysis on
// schedule and on request (then the result says stopped). resume, when given,
// continues from a saved state instead of starting the chain: the chain file
// and the Monte-Carlo error file are then only appended to (the caller has
// cut them back to the lengths of that state).
AnalysisResult runAnalysis(const AnalysisSettings& set, AnalysisType aType, int meta,
                           const GenomeMap& genome, const Pedigree& ped,
                           std::vector<FamilyData>& fams, numerics::Rng& rng, std::ostream& out,
                           const std::filesystem::path& dir, const ProgressHook* progress = nullptr,
                           CovariateModel* cov = nullptr,
                           const CheckpointHook* checkpoints = nullptr,
                           ResumePoint* resume = nullptr);

}  // namespace engine
