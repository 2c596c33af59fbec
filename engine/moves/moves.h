// The moves of one sweep of the sampler, in the order the driver runs them.
// Each works on the whole chain (see chain.h), draws from chain.rng, adds to
// its own acceptance counter only once burn-in is done, and allocates nothing.
#pragma once

#include "engine/moves/chain.h"

namespace engine {

// Missing marker genotypes redrawn from their flanking loci.
void UpdateMrk(Chain& chain);
// Reversible-jump birth and death of alleles (kAccAlNum).
void chngAlNum(Chain& chain);
// One founder moved between alleles in use (kAccConf).
void chngConf(Chain& chain);
// Metropolis-Hastings walk on each QTL's allele standard deviation (kAccQtlVar).
void updQVar(Chain& chain);
// Gibbs draw of each QTL's allele standard deviation.
void gibbsQVar(Chain& chain);
// Metropolis-Hastings walk on each allele value in use (kAccAlVal).
void updAlVal(Chain& chain);
// Gibbs draw of each allele value in use.
void gibbsAlVal(Chain& chain);
// Each QTL moved along the genome with its genotypes redrawn (kAccQtlPos).
void updQPos(Chain& chain);
// Mixing aids (chain.aids set): a Gibbs draw of every QTL genotype (or only
// of those of QTL sharing their marker interval with another QTL), and a
// local position step that keeps the genotypes.
void updQGeno(Chain& chain);
void updQGenoCrowded(Chain& chain);
void updQPosCarry(Chain& chain);
// Birth and death of QTL, then the check of the cached likelihoods (kAccQtlNum).
void chngQtlNum(Chain& chain);

// Family means and residual variances: Metropolis-Hastings walks ...
void updMeans(Chain& chain);  // kAccFamMean
void updfVar(Chain& chain);   // kAccResVar, the single shared variance
void updfVars(Chain& chain);  // kAccResVar, one variance per family
// ... and Gibbs draws.
void gibbsMeans(Chain& chain);
void gibbsfVar(Chain& chain);
void gibbsfVars(Chain& chain);

// Gibbs draw of the covariate effects (chain.cov) from their normal full
// conditional under a flat prior, then y and every cached likelihood
// refreshed. Run by both samplers when the model has covariates.
void drawCovariates(Chain& chain);

}  // namespace engine
