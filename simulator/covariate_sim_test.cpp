// Covariate effects in simulated traits.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/tokens.h"
#include "simulator/brackwen.h"
#include "simulator/test_fixtures.h"

namespace simulator {
namespace {

namespace fs = std::filesystem;
using testing::ParamSpec;

// One F2 family of 8 progeny, one per data row of kCovariates.
const std::string kPedigree = testing::pedigreeText("F2", 2, {{8, 0, 1}});
// A header line, then one row per progeny. blk takes the levels a, b and c; w is numeric with one
// NA.
const std::string kCovariates =
    "blk w\n"
    "a 1\n"
    "b 2\n"
    "c 3\n"
    "a NA\n"
    "b 5\n"
    "c 6\n"
    "a 7\n"
    "b 8\n";

ParamSpec params() {
  ParamSpec p;
  p.qtlCount = {"1"};
  p.qtlPos = {"45"};
  p.nAllele = {"2"};
  p.qtlVar = {"0.3"};
  return p;
}

// Runs the simulator in a fresh folder with extra lines after the QTL
// variances; returns its status, and the console and the traits through out.
int simulate(const std::string& name, const std::string& extra, std::string& console,
             std::vector<double>& traits) {
  // Each case gets its own named folder, cleared before the run and removed after it.
  const fs::path dir = fs::temp_directory_path() / ("brackwen_covariates_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  // extra is appended after the settings text, so its entries follow the QTL variances.
  std::ofstream(dir / "simuAl_in.txt") << testing::paramText(params()) << extra;
  std::ofstream(dir / "pedigree.txt") << kPedigree;
  std::ofstream(dir / "cov.txt") << kCovariates;
  std::istringstream in("y\n");
  std::ostringstream out;
  const int status = runBrackwen(in, out, dir);
  console = out.str();
  std::string text;
  traits.clear();
  if (formats::readFileText(dir / "pheno.txt", text)) {
    std::istringstream values(text);
    // pheno.txt is read as whitespace-separated numbers; when it is missing, traits stays empty.
    for (double v; values >> v;) traits.push_back(v);
  }
  fs::remove_all(dir);
  return status;
}

TEST(CovariateSimulation, TraitsTakeTheNamedEffects) {
  std::string console;
  std::vector<double> plain, withEffects;
  // Each trait difference must equal the effect within 0.0201. That holds only if both runs
  // otherwise produce the same traits.
  ASSERT_EQ(simulate("plain", "", console, plain), 0) << console;
  ASSERT_EQ(
      simulate("effects", "Covariate_file cov.txt\nCovariate_effects blk:c 2 w 0.5 blk:b -1\n",
               console, withEffects),
      0)
      << console;
  ASSERT_EQ(plain.size(), 8u);
  ASSERT_EQ(withEffects.size(), 8u);
  // w is centred on the mean of its values present, 32 / 7; NA adds nothing.
  const double w[] = {1, 2, 3, NAN, 5, 6, 7, 8};
  // Effects per row: blk:c gives 2 and blk:b gives −1. a is the first level, so it takes no effect
  // of its own.
  const double blk[] = {0, -1, 2, 0, -1, 2, 0, -1};
  for (int i = 0; i < 8; ++i) {
    const double effect = blk[i] + (std::isnan(w[i]) ? 0.0 : 0.5 * (w[i] - 32.0 / 7.0));
    EXPECT_NEAR(withEffects[i] - plain[i], effect, 0.0201) << i;
  }
}

TEST(CovariateSimulation, BadEntriesAreRefusedByName) {
  struct Case {
    const char* what;
    std::string extra;
    const char* message;
  };
  // Refusals: blk:a names the first level, height is no column, and effects are given without a
  // file. Others are a name without a value, inf as a value, w named twice, and a covariate file
  // that does not exist.
  const Case cases[] = {
      {"reference level", "Covariate_file cov.txt\nCovariate_effects blk:a 1\n",
       "the covariate effect blk:a names no covariate"},
      {"unknown name", "Covariate_file cov.txt\nCovariate_effects height 1\n",
       "the covariate effect height names no"},
      {"effects alone", "Covariate_effects w 1\n", "needs the entry \"Covariate_file\""},
      {"odd values", "Covariate_file cov.txt\nCovariate_effects w\n",
       "\"Covariate_effects\" needs pairs"},
      {"not a number", "Covariate_file cov.txt\nCovariate_effects w inf\n",
       "gives \"inf\" for w, not a finite number"},
      {"twice", "Covariate_file cov.txt\nCovariate_effects w 1 w 2\n", "names w twice"},
      {"missing file", "Covariate_file none.txt\n", "The covariate file is not found: none.txt"},
  };
  for (const Case& c : cases) {
    std::string console;
    std::vector<double> traits;
    EXPECT_EQ(simulate("bad", c.extra, console, traits), 1) << c.what;
    EXPECT_NE(console.find(c.message), std::string::npos) << c.what << "\n" << console;
  }
}

}  // namespace
}  // namespace simulator
