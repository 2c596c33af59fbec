#include "report/varexplained.h"

#include <gtest/gtest.h>

#include <cmath>

namespace report {
namespace {

TEST(VarianceExplained, FollowsEachCrossTypesGenotypeSpread) {
  // Founders 0 and 1 differ by 2 in allele value; the genotypic values of the
  // progeny are 2 a1, a1 + a2 and 2 a2 for g = 0, 1, 2.
  const std::vector<double> alVal{-1, 1, 1};
  struct Case {
    formats::CrossType cross;
    double geneticVariance;  // of the genotypic values among the progeny
  };
  const Case cases[] = {{formats::CrossType::DHL, 4.0},  // +-2 with equal shares
                        {formats::CrossType::RIL, 4.0},
                        {formats::CrossType::F2, 2.0},   // -2, 0, 2 as 1 : 2 : 1
                        {formats::CrossType::BC1, 1.0},  // -2, 0 as 1 : 1
                        {formats::CrossType::BC2, 1.0}};
  for (const Case& c : cases) {
    PopulationDesign d;
    d.genotypeSpread = genotypeSpread(c.cross);
    d.families = {{0, 1, 30}};
    d.phenotypicVariance = 8;
    EXPECT_DOUBLE_EQ(varianceExplained(alVal, d), c.geneticVariance / 8)
        << static_cast<int>(c.cross);
  }
  // Pooled over families by their observed progeny: founders 1 and 2 share
  // an allele, so the second family has no QTL variance.
  PopulationDesign d{0.5, {{0, 1, 30}, {1, 2, 10}}, 4};
  EXPECT_DOUBLE_EQ(varianceExplained(alVal, d), (30 * 2.0 + 10 * 0.0) / 40 / 4);
  d.families.push_back({0, 3, 5});  // a founder the values do not hold
  EXPECT_TRUE(std::isnan(varianceExplained(alVal, d)));
  EXPECT_TRUE(std::isnan(varianceExplained(alVal, PopulationDesign{0.5, {{0, 1, 3}}, 0})));
}

TEST(PooledTraitVariance, IsTheWithinFamilyVarianceOfTheObservedValues) {
  // Family 1: 1, 3, missing (mean 2, ss 2); family 2: 10, 14, 12 (mean 12,
  // ss 8): (2 + 8) / (1 + 2). Between-family differences do not count.
  std::vector<FamilyDesign> fams(2);
  EXPECT_DOUBLE_EQ(pooledTraitVariance({1, 3, 999, 10, 14, 12}, {3, 3}, 999, fams), 10.0 / 3);
  EXPECT_EQ(fams[0].weight, 2);
  EXPECT_EQ(fams[1].weight, 3);
  std::vector<FamilyDesign> one(1);
  EXPECT_EQ(pooledTraitVariance({5, 999}, {2}, 999, one), 0.0);
}

}  // namespace
}  // namespace report
