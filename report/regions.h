// QTL regions: stretches of a chromosome whose posterior QTL density clearly
// exceeds the prior density.
//
// The rule. The posterior density of a bin is the posterior mean number of
// QTL in the bin divided by its width (QTL per cM). It is smoothed by the mean
// over the bin and its neighbours on the same chromosome (two at the ends).
// A region is a maximal run of bins whose smoothed density exceeds the prior
// density (the prior mean number of QTL over the genome length) and that
// holds at least one bin whose smoothed density is at least twice the prior
// density. Regions never cross a chromosome end.
#pragma once

#include <vector>

namespace report {

// Bins first .. end-1 of one chromosome.
struct Span {
  int first = 0;
  int end = 0;
};

// Three-bin moving mean (two bins at the ends).
std::vector<double> smoothDensity(const std::vector<double>& density);

// Regions of one chromosome from the raw posterior densities of its bins.
std::vector<Span> findRegions(const std::vector<double>& density, double priorDensity);

}  // namespace report
