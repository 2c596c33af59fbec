// Convergence diagnostics that look at the chains one by one: each listed
// region's position as a chain of its own, and each chain's posterior of the
// number of QTL when the chains disagree on it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "report/convergence.h"
#include "report/report.h"

namespace report {

// The region's position series cut into its chains (lengths: samples per
// chain, in pooled order), samples without a QTL of the region left out.
Chains regionPositionChains(const Region& g, const std::vector<std::size_t>& chainLengths);

// The shares of samples with k = 0, 1, ... QTL in one chain's series of
// QTL numbers; the vector is as long as the largest k plus one.
std::vector<double> numberShares(const std::vector<double>& nQtl);

// Whether the chains disagree on the number of QTL: its convergence row has
// an R-hat at or above the limit.
bool chainsDisagreeOnNumber(const Report& r);

// The per-chain posteriors side by side, as text and as an HTML table (both
// empty when r.chainNumbers is).
std::string chainNumbersText(const Report& r);
std::string chainNumbersHtml(const Report& r);

}  // namespace report
