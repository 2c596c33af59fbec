// The starting analysis settings of an imported data set: a Metropolis-
// Hastings run of the multi-allelic QTL analysis whose bounds and change
// radii follow from the observed trait means and variances of the families.
//
// With m the largest family mean, v the largest family sample variance and
// s = sqrt(v), all on the trait's own scale:
//   upper bound of family means     m + 5 s     radius  s / 4
//   upper bound of family variances 2 v         radius  v / 10
//   upper bound of a QTL's allele standard deviation 2 s, radius s / 2
//   radius of allele values         s / 10
//   starting variance of the putative QTL  v / 10
// Each radius is far below 100 times the width of its range, so the
// engine's range checks pass. On simulated F2 families these radii give
// acceptance rates of about 0.4 to 0.6 for the walks.
#pragma once

#include "engine/data/settings.h"
#include "rqtl/dataset.h"

namespace rqtl {

// Run lengths of the starting settings.
struct RunLengths {
  int nMeta = 1;      // meta-runs
  int burnIn = 2000;  // burn-in iterations, a multiple of thin with burnIn / thin >= 10
  int nIter = 20000;  // iterations after burn-in, a multiple of thin
  int thin = 10;      // iterations per saved sample
  int seed = 289186;  // seed of the engine's random numbers
};

// Observed trait summary of one family.
struct FamilyTraitStats {
  int nObs = 0;       // observed values
  double mean = 0.0;  // mean of the observed values
  double var = 0.0;   // sample variance (divisor nObs - 1)
};

FamilyTraitStats familyTraitStats(const DataSet& data, int family);

// Settings naming the files "genome.txt", "f1.txt", "markers.txt",
// "pheno.txt" and "pedigree.txt"; one putative QTL with as many alleles as
// founders in the middle of chromosome 1; the number of QTL sampled under a
// Poisson prior of mean 2; missing marker genotypes sampled when there are
// any; the chain file saved. REQUIRES: every family has at least two
// observed, not all equal trait values (buildDataSet checks it).
engine::AnalysisSettings startSettings(const DataSet& data, const RunLengths& run);

}  // namespace rqtl
