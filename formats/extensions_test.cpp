// Extension entries after the fixed entries of both parameter files.
#include "formats/extensions.h"

#include <gtest/gtest.h>

#include "formats/analysis_settings.h"
#include "formats/simuparams.h"

namespace formats {
namespace {

// The seed line of an analysis file, then the text under test from line 2.
Status readAfterSeed(const std::string& tail, AnalysisSettings& set) {
  TokenReader tok(kSettingsFile, "Seed_for_generating_random_numbers  5\n" + tail);
  if (Status s = readSeed(tok, set); !s.ok()) return s;
  // The extension entries are read from what follows the seed.
  return readSettingsExtensions(tok, set);
}

TEST(AnalysisExtensions, EntriesAreMatchedByLabelInAnyOrder) {
  AnalysisSettings set;
  // An empty tail leaves every extension at its default: seed 0, no better mixing, no covariate
  // file.
  ASSERT_TRUE(readAfterSeed("", set).ok());
  EXPECT_EQ(set.ext.secondarySeed, 0);
  EXPECT_FALSE(set.ext.betterMixing);
  EXPECT_EQ(set.ext.covariateFile, "");

  // Blank lines are skipped, a tab separates like a blank, upper-case Y is accepted, and the order
  // differs from the writer's order.
  ASSERT_TRUE(readAfterSeed("\nCovariate_file  design.txt\n\nBetter_mixing_(y/n) Y\n"
                            "Secondary_seed\t-12\n",
                            set)
                  .ok());
  EXPECT_EQ(set.ext.secondarySeed, -12);
  EXPECT_TRUE(set.ext.betterMixing);
  EXPECT_EQ(set.ext.covariateFile, "design.txt");
}

TEST(AnalysisExtensions, FaultsNameTheFileTheLineAndTheLabel) {
  const struct {
    const char* tail;
    const char* message;
  } cases[] = {
      {"\nBurn_in 5\n",
       "  Error in file multAl_in.txt, line 3: the entry \"Burn_in\" is not a known setting"},
      {"Secondary_seed 1\nSecondary_seed 2\n",
       "  Error in file multAl_in.txt, line 3: the entry \"Secondary_seed\" is given more than "
       "once"},
      {"Secondary_seed\n",
       "  Error in file multAl_in.txt, line 2: the entry \"Secondary_seed\" takes one value, a "
       "whole number, found 0"},
      {"Secondary_seed 1 2\n",
       "  Error in file multAl_in.txt, line 2: the entry \"Secondary_seed\" takes one value, a "
       "whole number, found 2"},
      {"Secondary_seed 0\n",
       "  Error in file multAl_in.txt, line 2: the entry \"Secondary_seed\" must not be 0"},
      {"Secondary_seed 99999999999\n",
       "  Error in file multAl_in.txt, line 2: the entry \"Secondary_seed\" must be a whole "
       "number, found \"99999999999\""},
      {"Better_mixing_(y/n) yes\n",
       "  Error in file multAl_in.txt, line 2: the entry \"Better_mixing_(y/n)\" must be y or n, "
       "found \"yes\""},
  };
  for (const auto& c : cases) {
    AnalysisSettings set;
    EXPECT_EQ(readAfterSeed(c.tail, set).message, c.message) << c.tail;
  }
  // A surplus token on the seed's own line is an entry of its own.
  AnalysisSettings set;
  // The 7 on the seed's line is not part of the seed entry; it becomes the label of an entry of
  // its own.
  TokenReader tok(kSettingsFile, "Seed_for_generating_random_numbers  5  7\n");
  ASSERT_TRUE(readSeed(tok, set).ok());
  EXPECT_EQ(readSettingsExtensions(tok, set).message,
            "  Error in file multAl_in.txt, line 1: the entry \"7\" is not a known setting");
}

TEST(AnalysisExtensions, WrittenOnlyWhenTheyDifferFromTheirDefaults) {
  AnalysisExtensions ext;
  // A record at its defaults writes no lines, so files without extensions stay unchanged.
  EXPECT_EQ(settingsExtensionsText(ext), "");
  ext.secondarySeed = 42;
  ext.betterMixing = true;
  ext.covariateFile = "covar.txt";
  const std::string text = settingsExtensionsText(ext);
  // Labels are padded to a common column, and true is written as y.
  EXPECT_EQ(text,
            "Secondary_seed                           42\n"
            "Better_mixing_(y/n)                      y\n"
            "Covariate_file                           covar.txt\n");
  AnalysisSettings set;
  // The written text reads back to the same values.
  ASSERT_TRUE(readAfterSeed(text, set).ok());
  EXPECT_EQ(set.ext.secondarySeed, 42);
  EXPECT_TRUE(set.ext.betterMixing);
  EXPECT_EQ(set.ext.covariateFile, "covar.txt");
}

TEST(SimulationExtensions, AnyEntryIsRefusedByNameUntilOneIsDefined) {
  // Simulation style: the message lacks the "Error in file" prefix and ends with a period, and the
  // reader returns false with the text in r.error().
  TokenReader r(kSimuParamFileName, "\nCovariate_effects 1 2\n", MessageStyle::simulation);
  SimulationParams p;
  EXPECT_FALSE(readSimuExtensions(r, p));
  EXPECT_EQ(r.error(),
            "simuAl_in.txt, line 2: the entry \"Covariate_effects\" is not a known setting.");
  // Blank lines alone carry no entry, so reading succeeds.
  TokenReader empty(kSimuParamFileName, "\n\n", MessageStyle::simulation);
  EXPECT_TRUE(readSimuExtensions(empty, p));
}

}  // namespace
}  // namespace formats
