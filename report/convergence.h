// Convergence diagnostics of MCMC chains: rank-normalised split R-hat and the
// bulk and tail effective sample sizes, as Vehtari, Gelman, Simpson, Carpenter
// and Buerkner (2021, Bayesian Analysis 16:667) define them.
//
// A set of chains is a list of draw sequences of one scalar. Chains of
// unequal length are cut to the shortest. Every function returns NaN when the
// value is undefined: fewer than 4 draws per chain (2 per half-chain), a draw
// that is not finite, or draws that are all equal.
#pragma once

#include <vector>

namespace report {

using Chains = std::vector<std::vector<double>>;

// Each chain cut into its first and second half (the middle draw of an odd
// length is dropped), after cutting every chain to the shortest length.
Chains splitChains(const Chains& chains);

// Draws replaced by normal scores of their ranks among all draws:
// z = Phi^-1((r - 3/8) / (S + 1/4)), r the average rank (ties share it), S the
// number of draws.
Chains rankNormalise(const Chains& chains);

// Classic potential scale reduction sqrt(((N-1)/N W + B/N) / W) of the chains
// as given (no splitting): W the mean within-chain variance, B/N the variance
// of the chain means. REQUIRES: at least two chains.
double rhatBasic(const Chains& chains);

// Effective sample size of the chains as given (no splitting), from the
// autocorrelations combined over chains, truncated by Geyer's initial
// positive sequence and made monotone; at most S log10 S.
double essBasic(const Chains& chains);

// max(R-hat of the rank-normalised split chains, R-hat of the rank-normalised
// split chains of |draw - median|).
double splitRhat(const Chains& chains);

// Effective sample size of the rank-normalised split chains.
double essBulk(const Chains& chains);

// The smaller effective sample size of the indicators draw <= q05 and
// draw <= q95 (split chains), q the pooled 5% and 95% quantiles.
double essTail(const Chains& chains);

}  // namespace report
