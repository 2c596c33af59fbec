// Covariate effects in the report: the posterior of each effect the engine
// drew (one per numeric covariate, one per level of a categorical one against
// its reference), pooled over the chains, and its tables.
#pragma once

#include <string>
#include <vector>

struct ChainFile;

namespace report {

struct Report;

// Posterior of one covariate effect.
struct CovariateEffect {
  std::string covariate;    // the column's name in the covariate file
  std::string level;        // the level compared with the reference; "NA" for a number
  double mean = 0;          // posterior mean of the effect
  double sd = 0;            // posterior standard deviation (NaN with fewer than 2 draws)
  double low = 0;           // interval at the report's level
  double high = 0;          //
  double probPositive = 0;  // posterior probability that the effect is above 0
};

// The effects of the chain files (pooled; every file must name the same
// effects, files that do not are left out with a note) into r.covariates,
// and each effect's R-hat and effective sample sizes ("beta_NAME" or
// "beta_NAME:LEVEL") into r.convergence. Nothing when the files hold no
// covariate effects.
void addCovariateEffects(const std::vector<const ChainFile*>& files,
                         const std::vector<std::string>& labels, Report& r);

// covariates.tsv: covariate level effect_mean effect_low effect_high
// prob_positive; empty when the run had no covariates.
std::string covariateTable(const Report& r);

// The HTML section of the effects; empty when the run had no covariates.
std::string covariateHtml(const Report& r);

}  // namespace report
