// The sampler finds simulated QTL: the simulator writes a data set with known
// QTL, the engine analyses it in the same directory, and the posterior QTL
// intensity of the result files must peak where the QTL were put. Fixed
// seeds make every run the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/e2e/scenario.h"

namespace {

namespace fs = std::filesystem;

using e2e::Scenario;

// The intensities of the analysis line of chromosome k's intensity file.
std::vector<double> intensities(const fs::path& dir, int k, int aType) {
  std::ostringstream name;
  name << "qtI100_" << k / 10 << k % 10 << ".txt";
  std::istringstream lines(e2e::readFile(dir / name.str()));
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    int t;
    if (!(f >> t) || t != aType) continue;
    std::vector<double> v;
    double x;
    while (f >> x) v.push_back(x);
    return v;
  }
  return {};
}

class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = e2e::freshDir("recovery_" + std::string(info->name()));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Simulates, analyses, and returns the engine's console output.
  std::string run(const Scenario& sc) {
    std::string console;
    EXPECT_EQ(e2e::simulateAndAnalyse(dir_, sc, &console), "");
    return console;
  }

  fs::path dir_;
};

// Posterior expected number of QTL in the bins within 10 cM of pos.
double massNear(const std::vector<double>& I, double pos, int binRes) {
  double m = 0.0;
  for (std::size_t j = 0; j < I.size(); ++j) {
    const double centre = (j + 0.5) * binRes;
    if (centre >= pos - 10.0 && centre <= pos + 10.0) m += I[j] * binRes / 100.0;
  }
  return m;
}

TEST_F(Recovery, OneStrongQtlPeaksWithinTenCentimorgans) {
  // One QTL of four alleles explaining about 60% of the variance; the chain
  // starts with its single putative QTL on the other chromosome.
  Scenario sc;
  sc.qtl = {{1, 37.0, 4, 0.6, {}, {}}};
  sc.putativeChr = {2};
  const std::string console = run(sc);
  EXPECT_EQ(console.find("NOT AGREED"), std::string::npos);
  const std::vector<double> I1 = intensities(dir_, 1, 1);
  const std::vector<double> I2 = intensities(dir_, 2, 1);
  ASSERT_EQ(I1.size(), 60u);
  ASSERT_EQ(I2.size(), 50u);
  int best = 0;
  for (int j = 1; j < 60; ++j)
    if (I1[j] > I1[best]) best = j;
  for (double x : I2) EXPECT_LE(x, I1[best]);
  EXPECT_NEAR((best + 0.5) * 2.0, 37.0, 10.0);
  EXPECT_GT(massNear(I1, 37.0, 2), 0.8);
}

TEST_F(Recovery, TwoQtlOnDifferentChromosomesBothShow) {
  // Two QTL on chromosomes 1 and 3, none on chromosome 2. Metropolis-Hastings
  // starts from one putative QTL on the empty chromosome and must find both
  // by births and moves; the Gibbs sampler starts from one putative QTL in
  // the middle of each QTL's chromosome, 12 and 15 cM away.
  struct Case {
    const char* name;
    int mcmcType;
    std::vector<int> putativeChr;
  };
  const Case cases[] = {{"Metropolis-Hastings", 1, {2}}, {"Gibbs", 2, {1, 3}}};
  for (const Case& c : cases) {
    Scenario sc;
    sc.chrLen = {100.0, 100.0, 80.0};
    sc.nMark = {11, 11, 9};
    sc.qtl = {{1, 62.0, 3, 0.4, {}, {}}, {3, 25.0, 4, 0.4, {}, {}}};
    sc.simSeed = -77;
    sc.mcmcType = c.mcmcType;
    sc.types = "0 0 1";
    sc.putativeChr = c.putativeChr;
    sc.engineSeed = 4242;
    const std::string console = run(sc);
    EXPECT_EQ(console.find("NOT AGREED"), std::string::npos) << c.name;
    const std::vector<double> I1 = intensities(dir_, 1, 2);
    const std::vector<double> I2 = intensities(dir_, 2, 2);
    const std::vector<double> I3 = intensities(dir_, 3, 2);
    EXPECT_GT(massNear(I1, 62.0, 2), 0.5) << c.name;
    EXPECT_GT(massNear(I3, 25.0, 2), 0.5) << c.name;
    double empty = 0.0;
    for (double x : I2) empty += x * 2.0 / 100.0;
    EXPECT_LT(empty, 0.5) << c.name;
  }
}

TEST_F(Recovery, CachedLikelihoodsHoldForEveryCrossTypeAndSampler) {
  // Short chains on simulated data with missing marker genotypes; the
  // closing check of the QTL-number move must never complain.
  struct Case {
    const char* cross;
    int crossType;
    int mcmcType;
    char singleVar;
    char varQtlNum;
    char varAlNum;
  };
  const Case cases[] = {
      {"DHL", 1, 1, 'y', 'y', 'n'}, {"BC1", 2, 2, 'n', 'y', 'n'}, {"BC2", 3, 1, 'n', 'n', 'y'},
      {"F2", 4, 2, 'y', 'n', 'y'},  {"F2", 4, 1, 'n', 'n', 'n'},
  };
  for (const Case& c : cases) {
    Scenario sc;
    sc.qtl = {{1, 37.0, 3, 0.3, {}, {}}};
    sc.families = {{40, 0, 1}, {40, 1, 2}, {40, 2, 3}, {40, 3, 0}};
    sc.cross = c.cross;
    sc.crossType = c.crossType;
    sc.mcmcType = c.mcmcType;
    sc.singleVar = c.singleVar;
    sc.varQtlNum = c.varQtlNum;
    sc.varAlNum = c.varAlNum;
    sc.missingEvery = 9;
    sc.putativeChr = {1, 2};
    sc.putativeNAl = 3;
    sc.burnIn = 100;
    sc.nIter = 200;
    const std::string console = run(sc);
    EXPECT_EQ(console.find("NOT AGREED"), std::string::npos) << c.cross << " " << c.mcmcType;
    EXPECT_EQ(console.find("Warning"), std::string::npos) << c.cross << " " << c.mcmcType;
    EXPECT_FALSE(intensities(dir_, 1, 1).empty()) << c.cross << " " << c.mcmcType;
  }
}

}  // namespace
