#include "report/sharing.h"

#include <gtest/gtest.h>

#include "report/regions.h"

namespace report {
namespace {

TEST(Sharing, EqualValuesWithinASampleMeanOneAllele) {
  // The second and third samples hold the same partition as the first under
  // other values (the sampler's labels switched); the fourth merges 2 and 3.
  const std::vector<std::vector<double>> samples{{0.5, 0.5, -0.2, -0.3},
                                                 {-1.0, -1.0, 0.7, 0.3},
                                                 {0.1, 0.1, 0.4, -0.5},
                                                 {0.2, 0.2, -0.2, -0.2}};
  const SharingSummary s = summariseSharing(samples, 4);
  EXPECT_EQ(s.nSamples, 4);
  EXPECT_DOUBLE_EQ(s.pSame[0][1], 1.0);
  EXPECT_DOUBLE_EQ(s.pSame[1][0], 1.0);
  EXPECT_DOUBLE_EQ(s.pSame[2][3], 0.25);
  EXPECT_DOUBLE_EQ(s.pSame[0][2], 0.0);
  EXPECT_DOUBLE_EQ(s.pSame[3][3], 1.0);
  EXPECT_DOUBLE_EQ(s.nAlleles[3], 0.75);
  EXPECT_DOUBLE_EQ(s.nAlleles[2], 0.25);
  EXPECT_EQ(s.bestPartition, (std::vector<int>{0, 0, 1, 2}));
  EXPECT_DOUBLE_EQ(s.bestPartitionProb, 0.75);
  EXPECT_EQ(groupsOf(s.bestPartition), (std::vector<std::vector<int>>{{0, 1}, {2}, {3}}));
}

TEST(Sharing, PartitionLabelsFollowFirstAppearance) {
  EXPECT_EQ(partitionOf({3, 1, 3, 2, 1}), (std::vector<int>{0, 1, 0, 2, 1}));
  EXPECT_EQ(groupsOf({0, 1, 0, 2, 1}), (std::vector<std::vector<int>>{{0, 2}, {1, 4}, {3}}));
  const SharingSummary none = summariseSharing({}, 3);
  EXPECT_EQ(none.nSamples, 0);
  EXPECT_TRUE(none.bestPartition.empty());
}

TEST(Regions, RunsAboveThePriorThatReachTwiceIt) {
  // Prior 0.01 per cM. Smoothed: 0, .02, .04, .04, .02, 0, .006, .012, .018,
  // .012, .006, 0. Bins 1-4 exceed the prior and reach twice it: a region.
  // Bins 7-9 exceed it but stay below twice it: no region.
  const std::vector<double> d{0, 0, 0.06, 0.06, 0, 0, 0, 0.018, 0.018, 0.018, 0, 0};
  const std::vector<Span> spans = findRegions(d, 0.01);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].first, 1);
  EXPECT_EQ(spans[0].end, 5);
  // A peak at the chromosome's end is smoothed over two bins and closes the
  // region at the last bin; two peaks with a dip below the prior stay apart.
  const std::vector<Span> ends = findRegions({0.05, 0.05, 0, 0, 0, 0, 0.06}, 0.01);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].first, 0);
  EXPECT_EQ(ends[0].end, 3);
  EXPECT_EQ(ends[1].first, 5);
  EXPECT_EQ(ends[1].end, 7);
  EXPECT_TRUE(findRegions({}, 0.01).empty());
}

}  // namespace
}  // namespace report
