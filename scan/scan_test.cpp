// The scan on simulated multi-family data, and the properties of its
// permutations and of the founder model's algebra.
#include "scan/scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/e2e/scenario.h"
#include "scan/permute.h"
#include "simulator/brackwen.h"

namespace scan {
namespace {

namespace fs = std::filesystem;

// Four founders, six F2 families of 80 (every pair), chromosomes of 120 and
// 100 cM, one QTL on chromosome 2 at 63 cM with a distinct allele per founder.
ScanData simulated(const char* cross = "F2", int crossType = 4) {
  e2e::Scenario sc;
  sc.cross = cross;
  sc.crossType = crossType;
  sc.qtl = {{2, 63.0, 4, 0.0, {-0.8, -0.3, 0.3, 0.8}, {0, 1, 2, 3}}};
  sc.missingEvery = 13;
  const fs::path dir = e2e::freshDir(std::string("scan_sim_") + cross);
  e2e::writeSimulation(dir, sc);
  e2e::writeAnalysis(dir, sc);
  std::istringstream in("y\n");
  std::ostringstream out;
  EXPECT_EQ(simulator::runBrackwen(in, out, dir), 0) << out.str();
  ScanData data;
  EXPECT_EQ(readScanData(dir, data), "");
  fs::remove_all(dir);
  return data;
}

TEST(Scan, BothModelsFindTheSimulatedQtlAndTheFounderModelOrdersItsAlleles) {
  const ScanData data = simulated();
  ASSERT_EQ(data.fams.size(), 6u);
  for (Model m : {Model::family, Model::founder}) {
    SCOPED_TRACE(m == Model::family ? "family" : "founder");
    ScanOptions opt;
    opt.model = m;
    opt.nPerm = 200;
    opt.jobs = 2;
    const ScanResult r = scanData(data, opt);
    ASSERT_EQ(r.peaks.size(), 1u);  // chromosome 1 stays below the threshold
    const Peak& p = r.peaks[0];
    EXPECT_EQ(p.chr, 1);
    EXPECT_LE(p.lowCM, 63.0);
    EXPECT_GE(p.highCM, 63.0);
    EXPECT_LT(p.highCM - p.lowCM, 30.0);
    if (m == Model::founder) {
      // Effects per allele copy, summing to zero, ordered as the simulated values.
      ASSERT_EQ(p.effects.size(), 4u);
      double sum = 0;
      for (double e : p.effects) sum += e;
      EXPECT_NEAR(sum, 0.0, 1e-9);
      EXPECT_TRUE(std::is_sorted(p.effects.begin(), p.effects.end()));
      EXPECT_NEAR(p.effects[3] - p.effects[0], 1.6, 0.4);
    }
  }
}

TEST(Scan, PermutationMaximaDoNotDependOnTheThreadsAndFollowTheSeed) {
  const ScanData data = simulated();
  const std::vector<Position> pos = scanPositions(data.genome, 5.0);
  const std::vector<double> yc = centredTraits(data);
  for (Model m : {Model::family, Model::founder}) {
    SCOPED_TRACE(m == Model::family ? "family" : "founder");
    const ScanDesign d = buildDesign(data, pos, m, 1e-4);
    const std::vector<double> one = permutationMaxima(d, yc, 7, 21, 1);
    EXPECT_EQ(permutationMaxima(d, yc, 7, 21, 3), one);
    EXPECT_NE(permutationMaxima(d, yc, 8, 21, 1), one);
    // The first permutations of a longer run are the same permutations.
    const std::vector<double> more = permutationMaxima(d, yc, 7, 30, 2);
    EXPECT_TRUE(std::equal(one.begin(), one.end(), more.begin()));
    // Each maximum is that of its own shuffle, scanned one trait vector at a
    // time as the observed traits are.
    std::vector<double> scratch(2 * data.nPar);
    for (int k : {0, 9, 20}) {
      std::vector<double> y = yc;
      PermStream s = permStream(7, k);
      shuffleWithinFamilies(s, d.famStart, y.data());
      double best = -INFINITY;
      for (int j = 0; j < d.nPos; ++j)
        best = std::max(best, lodOf(d, rssReduction(d, j, y.data(), scratch.data())));
      EXPECT_EQ(one[k], best) << k;
    }
  }
}

TEST(Scan, ShufflingKeepsEveryValueInItsFamily) {
  const std::vector<int> famStart{0, 5, 5, 12};
  std::vector<double> y(12);
  for (int i = 0; i < 12; ++i) y[i] = i;
  PermStream s = permStream(1, 0);
  shuffleWithinFamilies(s, famStart, y.data());
  EXPECT_NE(y, std::vector<double>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  std::sort(y.begin(), y.begin() + 5);
  std::sort(y.begin() + 5, y.end());
  EXPECT_EQ(y, std::vector<double>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(Scan, OneBackCrossFamilyGivesTheSameLodInBothModels) {
  // With one family of a two-genotype cross both models fit one column (the
  // founder dose is linear in the genotype probability); the founder effects
  // are half the family's effect each way.
  ScanData data = simulated("BC1", 2);
  data.fams.resize(1);
  ScanOptions opt;
  opt.nPerm = 0;
  opt.stepCM = 10;
  const ScanResult fam = scanData(data, opt);
  opt.model = Model::founder;
  const ScanResult fou = scanData(data, opt);
  ASSERT_EQ(fam.lod.size(), fou.lod.size());
  for (std::size_t j = 0; j < fam.lod.size(); ++j) EXPECT_NEAR(fam.lod[j], fou.lod[j], 1e-9);
  ASSERT_FALSE(fam.peaks.empty());
  const Peak& p = fou.peaks.back();
  const double familyEffect = fam.peaks.back().effects[0];
  const int a = data.fams[0].parent1, b = data.fams[0].parent2;
  EXPECT_NEAR(p.effects[b] - p.effects[a], familyEffect, 1e-9);
  EXPECT_NEAR(p.effects[a] + p.effects[b], 0.0, 1e-9);
  for (int q = 0; q < data.nPar; ++q) {
    if (q != a && q != b) {
      EXPECT_EQ(p.effects[q], 0.0);  // founders of no family
    }
  }
}

TEST(Scan, QuantileInterpolatesBetweenOrderStatistics) {
  EXPECT_DOUBLE_EQ(quantile({4, 1, 3, 2, 5}, 0.95), 4.8);
  EXPECT_DOUBLE_EQ(quantile({4, 1, 3, 2, 5}, 0.5), 3.0);
  EXPECT_DOUBLE_EQ(quantile({2}, 0.9), 2.0);
}

}  // namespace
}  // namespace scan
