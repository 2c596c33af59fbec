// Which founders carry the same allele, read from the founder values of the
// saved samples: within one sample, founders with equal values carry one
// allele (the chain file writes one value per founder, the value of the
// founder's allele). Equality within a sample does not depend on how the
// sampler labels its alleles, so the summaries are free of label switching.
#pragma once

#include <vector>

namespace report {

// Allele groups of one sample: founder p gets label l[p], labels numbered
// from 0 in order of first appearance, so equal partitions give equal vectors.
std::vector<int> partitionOf(const std::vector<double>& founderValues);

// The groups of a label vector, each listing its founders in increasing
// order, groups ordered by their smallest founder.
std::vector<std::vector<int>> groupsOf(const std::vector<int>& labels);

struct SharingSummary {
  int nSamples = 0;                        // samples summarised
  std::vector<std::vector<double>> pSame;  // [nPar][nPar] share of samples with equal values
  std::vector<double> nAlleles;            // [nPar + 1] share of samples with k distinct values
  std::vector<int> bestPartition;          // most frequent label vector (first seen on ties)
  double bestPartitionProb = 0;            // its share of the samples
};

// Summarises samples of founder values, one vector of nPar values each.
// REQUIRES: every sample holds nPar values.
SharingSummary summariseSharing(const std::vector<std::vector<double>>& samples, int nPar);

}  // namespace report
