// End-to-end runs of the engine on a small F2 data set, every result file
// compared byte for byte with the stored one. A change of a single draw or
// digit anywhere in the sampler shows here.
//
// To store new expected files on purpose (after a deliberate change of the
// sampler), run the test with UPDATE_GOLDEN=1 in the environment and review
// the differences before committing them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/run/tamsell.h"
#include "formats/acceptrate.h"
#include "formats/binfile.h"
#include "formats/chainfile.h"
#include "formats/mcerrfile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(ENGINE_TESTDATA_DIR) / "golden";

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every regular file of a directory, by name.
std::map<std::string, std::string> filesOf(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) files[e.path().filename().string()] = slurp(e.path());
  }
  return files;
}

// Runs the engine on the data set with the run's parameter file and returns
// the result files it wrote.
std::map<std::string, std::string> runEngine(const std::string& run) {
  const fs::path dir =
      fs::temp_directory_path() / ("engine_golden_" + run + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::set<std::string> inputs;
  for (const auto& e : fs::directory_iterator(kGolden / "data")) {
    fs::copy_file(e.path(), dir / e.path().filename());
    inputs.insert(e.path().filename().string());
  }
  fs::copy_file(kGolden / run / "multAl_in.txt", dir / "multAl_in.txt");
  inputs.insert("multAl_in.txt");
  std::istringstream in("y\n");
  std::ostringstream out;
  const int status = runTamsell(in, out, dir);
  EXPECT_EQ(status, 0) << run << ":\n" << out.str();
  std::map<std::string, std::string> results = filesOf(dir);
  for (const std::string& name : inputs) results.erase(name);
  fs::remove_all(dir);
  return results;
}

class GoldenRun : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenRun, ResultFilesMatchByteForByte) {
  const std::string run = GetParam();
  const std::map<std::string, std::string> got = runEngine(run);
  const fs::path expectedDir = kGolden / run / "expected";
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    fs::remove_all(expectedDir);
    fs::create_directories(expectedDir);
    for (const auto& [name, text] : got) {
      std::ofstream(expectedDir / name, std::ios::binary) << text;
    }
    GTEST_SKIP() << "stored " << got.size() << " expected files for " << run;
  }
  ASSERT_TRUE(fs::exists(expectedDir)) << "no expected files; run with UPDATE_GOLDEN=1";
  const std::map<std::string, std::string> want = filesOf(expectedDir);
  std::set<std::string> names;
  for (const auto& kv : want) names.insert(kv.first);
  for (const auto& kv : got) names.insert(kv.first);
  for (const std::string& name : names) {
    const auto g = got.find(name);
    const auto w = want.find(name);
    ASSERT_NE(g, got.end()) << run << ": " << name << " was not written";
    ASSERT_NE(w, want.end()) << run << ": unexpected file " << name;
    EXPECT_TRUE(g->second == w->second) << run << ": " << name << " differs";
  }
}

// The readers of the result files accept every file the engine wrote, and
// find the lines it wrote in them.
TEST_P(GoldenRun, StoredFilesReadBackThroughTheFormatReaders) {
  const std::string run = GetParam();
  for (const auto& [name, text] : filesOf(kGolden / run / "expected")) {
    SCOPED_TRACE(run + "/" + name);
    std::istringstream in(text);
    if (name == "acceptRate.txt") {
      std::vector<formats::AcceptRateRow> rows;
      EXPECT_EQ(formats::readAcceptRate(in, rows), "");
      EXPECT_FALSE(rows.empty());
    } else if (name.rfind("MCerr_", 0) == 0) {
      std::vector<formats::McErrAnalysis> analyses;
      EXPECT_EQ(formats::readMcErrFile(in, analyses), "");
      ASSERT_FALSE(analyses.empty());
      EXPECT_FALSE(analyses.front().blocks.empty());
    } else if (name.rfind("mix_", 0) == 0) {
      ChainFile chain;
      EXPECT_EQ(readChainFile(in, chain), "");
      EXPECT_FALSE(chain.samples.empty());
    } else {
      formats::BinRows rows;
      EXPECT_EQ(formats::readBinRows(in, rows), "");
      EXPECT_EQ(rows.values.empty(), run.rfind("type0", 0) == 0);  // lines of QTL analyses only
    }
  }
}

// Type 0 under Metropolis-Hastings (two meta-runs, one variance per family),
// type 0 under Gibbs sampling (one shared variance), types 1 and 2 under
// Metropolis-Hastings (random model, variable allele number, imputed
// markers), type 1 under Gibbs sampling (fixed model, variable QTL number).
INSTANTIATE_TEST_SUITE_P(Engine, GoldenRun,
                         ::testing::Values("type0_mh", "type0_gibbs", "qtl_mh", "qtl_gibbs"));

}  // namespace
}  // namespace engine
