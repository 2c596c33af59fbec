// Covariate effects estimated with the QTL: block and numeric effects added
// to simulated traits are recovered inside their posterior intervals by both
// samplers, and the QTL is still found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/e2e/scenario.h"
#include "formats/chainfile.h"
#include "simulator/brackwen.h"

namespace {

namespace fs = std::filesystem;

using e2e::Scenario;

// The design: a block of three levels (north first, so the reference), a
// numeric weight, every 25th weight missing.
const char* const kBlocks[] = {"north", "mid", "south"};
constexpr double kMid = 1.0;     // effect of block mid against north
constexpr double kSouth = -0.8;  // effect of block south against north
constexpr double kWeight = 0.3;  // effect of one unit of weight
constexpr int kMissingEvery = 25;

int blockOf(int f, int i) {
  return (i * 7 + f) % 3;
}
double weightOf(int f, int i) {
  return ((i * 37 + f * 11) % 17) / 4.0;
}

// Adds the covariate effects to the simulated traits and writes cov.txt;
// returns the number of progeny whose weight is missing.
int addCovariates(const fs::path& dir, const Scenario& sc) {
  std::istringstream in(e2e::readFile(dir / "pheno.txt"));
  std::ostringstream traits;
  traits.precision(12);
  std::string cov = "# block and weight of every progeny\nblock\tweight\n";
  int k = 0, missing = 0;
  for (std::size_t f = 0; f < sc.families.size(); ++f) {
    for (int i = 0; i < sc.families[f][0]; ++i, ++k) {
      double y = 0.0;
      in >> y;
      const int b = blockOf(static_cast<int>(f), i);
      const double w = weightOf(static_cast<int>(f), i);
      y += (b == 1 ? kMid : b == 2 ? kSouth : 0.0) + kWeight * w;
      traits << y << (i % 10 == 9 ? "\n" : " ");
      std::ostringstream row;
      row << kBlocks[b] << '\t';
      if ((k + 1) % kMissingEvery == 0) {
        row << "NA";
        ++missing;
      } else {
        row << w;
      }
      cov += row.str() + "\n";
    }
    traits << "\n";
  }
  e2e::writeFile(dir / "pheno.txt", traits.str());
  e2e::writeFile(dir / "cov.txt", cov);
  return missing;
}

struct Interval {
  double mean, low, high;
};

Interval interval(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  double sum = 0.0;
  for (double x : v) sum += x;
  const std::size_t n = v.size();
  return {sum / static_cast<double>(n), v[n / 40], v[n - 1 - n / 40]};
}

TEST(Covariates, EffectsAreRecoveredWithTheQtlByBothSamplers) {
  for (int mcmcType : {1, 2}) {
    SCOPED_TRACE(mcmcType == 1 ? "Metropolis-Hastings" : "Gibbs");
    const fs::path dir = e2e::freshDir("covariates_" + std::to_string(mcmcType));
    Scenario sc;
    sc.simSeed = -32;
    sc.qtl = {{1, 37.0, 4, 0.6, {}, {}}};
    // Metropolis-Hastings finds the QTL from a start on the other chromosome;
    // the Gibbs sampler starts on its chromosome, as in the recovery tests.
    sc.putativeChr = {mcmcType == 1 ? 2 : 1};
    sc.mcmcType = mcmcType;
    sc.saveMix = 'y';
    e2e::writeSimulation(dir, sc);
    std::istringstream simIn("y\n");
    std::ostringstream simOut;
    ASSERT_EQ(simulator::runBrackwen(simIn, simOut, dir), 0) << simOut.str();
    const int missing = addCovariates(dir, sc);
    e2e::writeAnalysis(dir, sc);
    e2e::writeFile(dir / "multAl_in.txt",
                   e2e::readFile(dir / "multAl_in.txt") + "Covariate_file cov.txt\n");
    std::istringstream in("y\n");
    std::ostringstream out;
    ASSERT_EQ(engine::runTamsell(in, out, dir), 0) << out.str();
    EXPECT_NE(out.str().find("Covariates: 3 effects; " + std::to_string(missing) + " progeny"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("NOT AGREED"), std::string::npos);

    std::istringstream mix(e2e::readFile(dir / "mix_00M1.txt"));
    ChainFile chain;
    ASSERT_EQ(readChainFile(mix, chain), "");
    ASSERT_EQ(chain.covLabels, (std::vector<std::string>{"block:mid", "block:south", "weight"}));
    const double truth[] = {kMid, kSouth, kWeight};
    for (std::size_t t = 0; t < 3; ++t) {
      std::vector<double> draws;
      for (const std::vector<double>& b : chain.beta) draws.push_back(b[t]);
      const Interval iv = interval(draws);
      EXPECT_LE(iv.low, truth[t]) << chain.covLabels[t];
      EXPECT_GE(iv.high, truth[t]) << chain.covLabels[t];
      EXPECT_LT(iv.high - iv.low, 0.6) << chain.covLabels[t];
    }
    // The QTL is still found: most samples hold one on chromosome 1 near 37 cM.
    int near = 0;
    for (const ChainSample& s : chain.samples)
      for (const ChainQtl& q : s.qtl)
        if (q.chr == 1 && std::fabs(q.pos - 37.0) <= 10.0) {
          ++near;
          break;
        }
    EXPECT_GT(near, static_cast<int>(chain.samples.size()) * 6 / 10);
    fs::remove_all(dir);
  }
}

}  // namespace
