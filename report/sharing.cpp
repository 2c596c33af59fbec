/*
 * Turns each saved sample's founder values into a label vector, then counts over all samples how
 * often each pair of founders shares a value, how many distinct values a sample holds, and which
 * partition occurs most often. partitionOf numbers labels by first appearance, so two samples with
 * the same grouping give equal vectors whatever their raw values. summariseSharing uses those
 * vectors as map keys, and groupsOf turns the chosen vector into founder lists.
 */
#include "report/sharing.h"

#include <algorithm>
#include <map>

namespace report {

// Values are compared with exact equality, which takes quadratic time in the founder count; for
// example {3, 1, 3, 2, 1} gives {0, 1, 0, 2, 1}.
std::vector<int> partitionOf(const std::vector<double>& founderValues) {
  const std::size_t n = founderValues.size();
  std::vector<int> labels(n, -1);
  int next = 0;
  for (std::size_t p = 0; p < n; ++p) {
    if (labels[p] >= 0) continue;
    labels[p] = next;
    for (std::size_t q = p + 1; q < n; ++q)
      if (labels[q] < 0 && founderValues[q] == founderValues[p]) labels[q] = next;
    ++next;
  }
  return labels;
}

std::vector<std::vector<int>> groupsOf(const std::vector<int>& labels) {
  std::vector<std::vector<int>> groups;
  for (std::size_t p = 0; p < labels.size(); ++p) {
    const std::size_t l = static_cast<std::size_t>(labels[p]);
    if (groups.size() <= l) groups.resize(l + 1);
    groups[l].push_back(static_cast<int>(p));
  }
  return groups;  // labels follow first appearance, so groups are ordered by smallest founder
}

SharingSummary summariseSharing(const std::vector<std::vector<double>>& samples, int nPar) {
  SharingSummary s;
  const std::size_t n = static_cast<std::size_t>(nPar);
  s.pSame.assign(n, std::vector<double>(n, 0.0));
  s.nAlleles.assign(n + 1, 0.0);
  s.nSamples = static_cast<int>(samples.size());
  if (samples.empty()) return s;
  std::map<std::vector<int>, int> counts;
  std::vector<std::vector<int>> order;  // partitions in order of first appearance
  for (const std::vector<double>& v : samples) {
    const std::vector<int> labels = partitionOf(v);
    int distinct = 0;
    // Labels run without gaps from 0, so the largest label plus one is the number of distinct
    // values.
    for (int l : labels) distinct = std::max(distinct, l + 1);
    s.nAlleles[static_cast<std::size_t>(distinct)] += 1;
    for (std::size_t a = 0; a < n; ++a)
      for (std::size_t b = 0; b < n; ++b)
        if (labels[a] == labels[b]) s.pSame[a][b] += 1;
    // The map counts each partition, and order keeps first appearance; the strict comparison below
    // then gives ties to the earliest partition.
    if (counts[labels]++ == 0) order.push_back(labels);
  }
  const double total = static_cast<double>(samples.size());
  for (std::vector<double>& row : s.pSame)
    for (double& x : row) x /= total;
  for (double& x : s.nAlleles) x /= total;
  int best = 0;
  for (const std::vector<int>& p : order)
    if (counts[p] > best) {
      best = counts[p];
      s.bestPartition = p;
    }
  s.bestPartitionProb = best / total;
  return s;
}

}  // namespace report
