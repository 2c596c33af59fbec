#include "engine/driver/driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/driver/posterior.h"
#include "engine/driver/testworld.h"
#include "numerics/textfmt.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TestWorld;

// A fresh scratch directory per test.
fs::path scratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() /
                 ("engine_driver_" + std::string(info->name()) + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

int countLines(const std::string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// burnIn 100, thin 10, nIter 10000: ten burn-in ticks printing the meta-run,
// nine samples feeding the offset, 1000 saved samples from it = 100 to
// 10090, and a tick every 500 post-burn-in iterations printing s / thin.
TEST(Driver, TickAndSampleSchedule) {
  int burnTicks = 0, offsetSamples = 0, saved = 0, firstSaved = -1, lastSaved = -1;
  for (int it = 0; it < 10100; ++it) {
    if (isBurnInSample(it, 100, 10)) {
      ++burnTicks;
      if (it > 0) ++offsetSamples;
    }
    if (isSavedSample(it, 100, 10)) {
      ++saved;
      if (firstSaved < 0) firstSaved = it;
      lastSaved = it;
    }
  }
  EXPECT_EQ(burnTicks, 10);
  EXPECT_EQ(offsetSamples, 9);
  EXPECT_EQ(saved, 1000);
  EXPECT_EQ(firstSaved, 100);
  EXPECT_EQ(lastSaved, 10090);

  TestWorld w;
  w.set.burnIn = 100;
  w.set.thin = 10;
  w.set.nIter = 10000;
  w.set.saveMix = 'n';
  w.set.saveMCerr = 'n';
  numerics::Rng rng;
  rng.seed = -5;
  std::ostringstream out;
  const fs::path dir = scratchDir();
  const AnalysisResult r = runAnalysis(w.set, kNoQtl, 3, w.genome, w.ped, w.fams, rng, out, dir);
  std::string want;
  for (int k = 0; k < 10; ++k) want += "    3";
  for (int s = 0; s < 10000; s += 500) want += numerics::rjust(s / 10, 5);
  EXPECT_EQ(out.str(), want);
  // Type 0 under Metropolis-Hastings runs only the family moves.
  for (int k : {2, 3, 4, 5, 6, 7}) EXPECT_EQ(r.acc[k], 0.0) << k;
  EXPECT_GT(r.acc[0], 0.0);
  EXPECT_GT(r.acc[1], 0.0);
  EXPECT_TRUE(std::isfinite(r.likeMu));
  // The chain file exists and stays empty when not asked for.
  EXPECT_TRUE(fs::exists(dir / "mix_03M0.txt"));
  EXPECT_EQ(slurp(dir / "mix_03M0.txt"), "");
  EXPECT_FALSE(fs::exists(dir / "qtI100_01.txt"));
  fs::remove_all(dir);
}

// A type-1 analysis writes its chain rows, 100 Monte-Carlo blocks and one
// line per chromosome's intensity and variance file.
TEST(Driver, ResultFilesOfAQtlAnalysis) {
  for (McmcType mcmc : {McmcType::metropolisHastings, McmcType::gibbs}) {
    TestWorld w;
    w.set.mcmcType = mcmc;
    numerics::Rng rng;
    rng.seed = -9;
    std::ostringstream out;
    const fs::path dir = scratchDir();
    const AnalysisResult r =
        runAnalysis(w.set, kMultiAllelic, 0, w.genome, w.ped, w.fams, rng, out, dir);
    EXPECT_EQ(r.error, "");
    // The allele-number move stays off with a fixed allele number; the
    // configuration move runs in every iteration; the Gibbs draws count nothing.
    EXPECT_EQ(r.acc[5], 0.0);
    EXPECT_GT(r.acc[6], 0.0);
    for (int k : {0, 1, 2, 3}) EXPECT_EQ(r.acc[k] > 0.0, mcmc == McmcType::metropolisHastings) << k;
    const std::string mix = slurp(dir / "mix_00M1.txt");
    // Header, then one row per QTL for each of the 100 saved samples.
    EXPECT_EQ(countLines(mix), 1 + 100 * 2);
    EXPECT_EQ(mix.substr(0, 8), "    logL");
    const std::string mc = slurp(dir / "MCerr_00.txt");
    // Blank line, banner, blank, labels, blank; then 100 blocks of two lines.
    EXPECT_EQ(countLines(mc), 5 + 100 * 2);
    for (int c = 1; c <= 2; ++c) {
      const std::string name = c == 1 ? "01.txt" : "02.txt";
      const std::string line = slurp(dir / ("qtI100_" + name));
      EXPECT_EQ(countLines(line), 1);
      EXPECT_EQ(line.size(), 6u + 9u * (c == 1 ? 30u : 20u) + 1u);
      EXPECT_EQ(line.substr(0, 6), "     1");
      EXPECT_EQ(slurp(dir / ("qtlVar_" + name)).size(), line.size());
    }
    EXPECT_EQ(out.str().find("WARNING"), std::string::npos);
    fs::remove_all(dir);
  }
}

// A file that cannot be appended to is reported once, naming it, and the
// run goes on to write the other files.
TEST(Driver, FailedAppendWarnsOnceAndGoesOn) {
  TestWorld w;
  const fs::path dir = scratchDir();
  fs::create_directories(dir / "qtI100_01.txt");  // a directory: cannot be opened
  fs::create_directories(dir / "MCerr_00.txt");
  numerics::Rng rng;
  rng.seed = -2;
  std::ostringstream out;
  runAnalysis(w.set, kFounderAlleles, 0, w.genome, w.ped, w.fams, rng, out, dir);
  const std::string text = out.str();
  for (const char* name : {"qtI100_01.txt", "MCerr_00.txt"}) {
    const std::string warning = std::string("\n  WARNING: a line could not be written to ") + name;
    const auto at = text.find(warning);
    EXPECT_NE(at, std::string::npos) << name;
    EXPECT_EQ(text.find(warning, at + 1), std::string::npos) << name;
  }
  EXPECT_EQ(countLines(slurp(dir / "qtI100_02.txt")), 1);
  EXPECT_GT(countLines(slurp(dir / "mix_00M2.txt")), 100);
  fs::remove_all(dir);
}

TEST(Driver, UnreachableStartStopsTheAnalysis) {
  TestWorld w;
  w.set.sigQ = {0.5, 2.5};  // beyond the maximum 2.0 by more than the radius
  const fs::path dir = scratchDir();
  numerics::Rng rng;
  rng.seed = -2;
  std::ostringstream out;
  const AnalysisResult r =
      runAnalysis(w.set, kMultiAllelic, 0, w.genome, w.ped, w.fams, rng, out, dir);
  EXPECT_NE(r.error.find("__if'random'_Maximum_QTL_Variance"), std::string::npos);
  EXPECT_EQ(out.str(), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
