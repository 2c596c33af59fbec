// The settings block: what the page and summary.json say about how the
// chains were run, read from the run folders' parameter files.
#include "report/settings_block.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "report/report.h"
#include "report/svg.h"
#include "report/testrun.h"
#include "report/writers.h"

namespace report {
namespace {

namespace fs = std::filesystem;

// Each case builds one simulated folder twice, first as written and then after editing its
// parameter file, so the edited report can be checked both for its settings and for notes equal to
// the unedited one.
TEST(SettingsBlock, SaysHowTheChainsWereRun) {
  struct Case {
    const char* name;
    int mcmcType;
    std::string appended;  // lines after the seed of the parameter file
    bool cutSeed;          // the file ends before the seed
    const char* sampler;
    bool mixingAids;
    int secondarySeed;
    const char* covariateFile;  // "" for none
    const char* shown;          // a piece of the page's settings block
  };
  // Metropolis-Hastings is expected for mcmcType 1 and Gibbs sampling for 2; the third case
  // appends the optional entries, and the fourth truncates the file before the seed.
  const Case cases[] = {
      {"plain", 1, "", false, "Metropolis-Hastings", false, 0, "", "burn-in 200, iterations 2000"},
      {"Gibbs", 2, "", false, "Gibbs sampling", false, 0, "", "Gibbs sampling, mixing aids off"},
      {"extension entries", 1, "Better_mixing_(y/n) y\nSecondary_seed 77\nCovariate_file c.txt\n",
       false, "Metropolis-Hastings", true, 77, "c.txt", "5151, secondary 77"},
      {"no seed", 1, "", true, "Metropolis-Hastings", false, 0, "", "not read"},
  };
  for (const Case& c : cases) {
    testing::RunSetup rs;
    rs.qtl = {{1, 30.0, 2, 0.3, {-0.5, 0.5}, {0, 0, 1, 1}}};
    rs.putativeChr = {1};
    rs.mcmcType = c.mcmcType;
    rs.nMeta = 1;
    const fs::path dir = testing::freshDir("settings");
    // An empty string from these helpers means success.
    ASSERT_EQ(testing::simulateAndAnalyse(dir, rs), "") << c.name;
    Report plain;
    ASSERT_EQ(buildReport({dir}, ReportOptions{}, plain), "") << c.name;
    std::string text = testing::readFile(dir / "multAl_in.txt");
    // Everything from the seed entry on is dropped; if the text were absent, find would return
    // npos and substr would keep the whole file.
    if (c.cutSeed) text = text.substr(0, text.find("Seed_for"));
    testing::writeFile(dir / "multAl_in.txt", text + c.appended);
    Report r;
    // This second build reads the edited parameter file.
    ASSERT_EQ(buildReport({dir}, ReportOptions{}, r), "") << c.name;
    // The settings change nothing but the block.
    EXPECT_EQ(r.notes, plain.notes) << c.name;
    const RunSettings& s = r.runSettings;
    ASSERT_TRUE(s.known) << c.name;
    EXPECT_EQ(s.sampler, c.sampler) << c.name;
    EXPECT_EQ(s.mixingAids, c.mixingAids) << c.name;
    EXPECT_EQ(s.crossType, "F2") << c.name;
    EXPECT_FALSE(s.variableQtlNumber) << c.name;
    EXPECT_TRUE(s.variableAlleleNumber) << c.name;
    EXPECT_EQ(s.burnIn, 200) << c.name;
    EXPECT_EQ(s.iterations, 2000) << c.name;
    EXPECT_EQ(s.thinning, 10) << c.name;
    EXPECT_EQ(s.metaRuns, 1) << c.name;
    EXPECT_EQ(s.analysisTypes, std::vector<int>{1}) << c.name;
    EXPECT_EQ(s.covariateFile, c.covariateFile) << c.name;
    ASSERT_EQ(s.seeds.size(), 1u) << c.name;
    EXPECT_EQ(s.seeds[0].known, !c.cutSeed) << c.name;
    // 5151 is the seed the default setup runs with; with the seed cut, the seed keeps its default
    // 0.
    EXPECT_EQ(s.seeds[0].seed, c.cutSeed ? 0 : 5151) << c.name;
    EXPECT_EQ(s.seeds[0].secondarySeed, c.secondarySeed) << c.name;
    const std::string html = settingsHtml(r);
    EXPECT_NE(html.find(c.shown), std::string::npos) << c.name << "\n" << html;
    const nlohmann::json j = nlohmann::json::parse(summaryJson(r));
    EXPECT_EQ(j["run_settings"]["sampler"], c.sampler) << c.name;
    EXPECT_EQ(j["run_settings"]["mixing_aids"], c.mixingAids) << c.name;
    // summary.json writes the seed as null exactly when it could not be read.
    EXPECT_EQ(j["run_settings"]["seeds"][0]["seed"].is_null(), c.cutSeed) << c.name;
    fs::remove_all(dir);
  }
}

// Two folders that differ only in engine seed show that seeds are kept per folder and in the order
// given.
TEST(SettingsBlock, ListsTheSeedOfEveryFolder) {
  testing::RunSetup rs;
  rs.qtl = {{1, 30.0, 2, 0.3, {-0.5, 0.5}, {0, 0, 1, 1}}};
  rs.putativeChr = {1};
  rs.nMeta = 1;
  const fs::path a = testing::freshDir("seeds_a"), b = testing::freshDir("seeds_b");
  ASSERT_EQ(testing::simulateAndAnalyse(a, rs), "");
  rs.engineSeed = 6262;
  ASSERT_EQ(testing::simulateAndAnalyse(b, rs), "");
  Report r;
  ASSERT_EQ(buildReport({a, b}, ReportOptions{}, r), "");
  ASSERT_EQ(r.runSettings.seeds.size(), 2u);
  EXPECT_EQ(r.runSettings.seeds[0].seed, 5151);
  EXPECT_EQ(r.runSettings.seeds[1].seed, 6262);
  EXPECT_EQ(r.runSettings.seeds[1].folder, b.string());
  const std::string html = reportHtml(r);
  // The page escapes the folder path before its ": seed" text, so the search escapes it too.
  EXPECT_NE(html.find(htmlEscape(b.string()) + ": 6262"), std::string::npos);
  EXPECT_NE(html.find("<h2>Glossary</h2>"), std::string::npos);
  fs::remove_all(a);
  fs::remove_all(b);
}

}  // namespace
}  // namespace report
