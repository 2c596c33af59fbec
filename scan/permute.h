// Genome-wide significance by permutation: the traits are shuffled within
// each family (so the family means stay with their families), the whole
// genome is scanned again, and the largest LOD of each permutation is kept.
//
// Permutation k draws from its own stream, fixed by the analysis seed and k
// alone, so the maxima do not depend on how many threads share the work.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/design.h"

namespace scan {

// A small counter-based generator (splitmix64) for one permutation.
struct PermStream {
  std::uint64_t state = 0;
};

// The stream of permutation k (0-based) of an analysis with the given seed.
PermStream permStream(int seed, long long k);

// Uniform integer 0 .. bound-1 (bound >= 1), without bias.
std::uint64_t drawBelow(PermStream& s, std::uint64_t bound);

// Shuffles yc[famStart[f] .. famStart[f+1]) of every family in place
// (Fisher-Yates, families in order).
void shuffleWithinFamilies(PermStream& s, const std::vector<int>& famStart, double* yc);

// The largest LOD over all positions of each of nPerm permutations of the
// centred traits yc (the null residuals, nullResiduals), on jobs threads (at
// least 1). With covariates the covariate rows are permuted with the traits.
std::vector<double> permutationMaxima(const ScanDesign& d, const std::vector<double>& yc, int seed,
                                      int nPerm, int jobs);

// The q-quantile of values (R's default type 7: linear between order
// statistics). REQUIRES: values not empty, 0 <= q <= 1.
double quantile(std::vector<double> values, double q);

}  // namespace scan
