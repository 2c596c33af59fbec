// A simulated data set goes through the analysis engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/run/tamsell.h"
#include "formats/settings_fixture.h"
#include "simulator/brackwen.h"
#include "simulator/test_fixtures.h"

namespace simulator {
namespace {

namespace fs = std::filesystem;

// Analysis settings for the simulated genome below, type 0 only.
std::string analysisSettings() {
  // Starts from the fixture record and overrides it for the simulated genome: two chromosomes of
  // 100 and 60 cM with 11 and 7 markers, 18 in all.
  formats::AnalysisSettings s = testfixture::analysisSettingsRecord();
  s.maxFamMean = 20;
  s.maxFamVar = 5;
  s.qtlModel = 'f';
  s.varQtlNum = 'n';
  s.chrLen = {100, 60};
  s.nMarkPerChr = {11, 7};
  // The analysis models one QTL with 3 alleles on chromosome 1 and none on chromosome 2, while the
  // simulation places one on each.
  s.nQtlPerChr = {1, 0};
  s.qDist = {50};
  s.nAl = {3};
  s.qtlVar = {0.2};
  s.overdisperse = 'n';
  s.singleVar = 'n';
  s.saveMix = 'n';
  s.aTypeOn = {1, 0, 0};
  s.nMeta = 1;
  // A short chain: 20 burn-in and 100 iterations, thinned by 2.
  s.burnIn = 20;
  s.nIter = 100;
  s.thin = 2;
  s.radQPos = 10;
  s.binRes = 2;
  s.seed = -5;
  return testfixture::analysisSettingsText(s);
}

TEST(BrackwenToEngine, SimulatedDataAreReadWithoutWarningAndAnalysed) {
  // A fixed folder under the temp directory, cleared first so leftovers from an earlier run cannot
  // affect the result.
  const fs::path dir = fs::temp_directory_path() / "brackwen_engine_end_to_end";
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::ParamSpec p;
  p.nChr = "2";
  p.len = {"100", "60"};
  p.marks = {"11", "7"};
  p.qtlCount = {"1", "1"};
  p.qtlPos = {"35", "60"};
  p.nAllele = {"3", "2"};
  p.qtlVar = {"0.3", "0.2"};
  std::ofstream(dir / "simuAl_in.txt") << testing::paramText(p);
  std::ofstream(dir / "pedigree.txt")
      << testing::pedigreeText("F2", 3, {{30, 0, 1}, {25, 1, 2}, {20, 2, 0}});
  std::ofstream(dir / "multAl_in.txt") << analysisSettings();

  // "y" answers the simulator's final key prompt.
  std::istringstream simIn("y");
  std::ostringstream simOut;
  ASSERT_EQ(runBrackwen(simIn, simOut, dir), 0) << simOut.str();

  std::istringstream in("y\n");
  std::ostringstream out;
  const int status = engine::runTamsell(in, out, dir);
  const std::string console = out.str();
  EXPECT_EQ(status, 0) << console;
  // "rror" matches both "Error" and "error".
  for (const char* bad : {"CAUTION", "WARNING", "Warning", "not found", "rror"}) {
    EXPECT_EQ(console.find(bad), std::string::npos) << bad << "\n" << console;
  }
  // Every founder differs at every marker, so each family keeps all 18.
  EXPECT_NE(console.find("  ==>Family__0  nMark= 18  nInd_30"), std::string::npos) << console;
  EXPECT_NE(console.find("  ==>Family__2  nMark= 18  nInd_20"), std::string::npos) << console;
  EXPECT_TRUE(fs::exists(dir / "acceptRate.txt"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace simulator
