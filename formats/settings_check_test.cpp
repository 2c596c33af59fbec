/*
 * Checks that checkAnalysisSettings refuses exactly what the engine's reader refuses. Each case
 * changes one field of a fresh fixture record, then runs both the check and a write-and-reread of
 * the record through the engine's reading steps, and compares the first problem's label, line and
 * message. Further tests show that every problem is returned in entry order, that lists not
 * matching their counts give a problem, and that the data-file facts (founders, batch burn-in,
 * family means) are applied. The last test shows that familyTraitMeans leaves missing values out.
 */
#include "formats/settings_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

#include "formats/settings_fixture.h"
#include "formats/tokens.h"

namespace formats {
namespace {

// The engine's first refusal of the file a writer makes of set: the reader's
// entry checks, then the run lengths; empty when it takes the file.
std::string engineRefusal(const AnalysisSettings& set) {
  // The record goes through the writer first, so the engine reads the same run-file text the front
  // end would write, not the record itself.
  TokenReader tok(kSettingsFile, settingsText(set, SettingsFileKind::run));
  AnalysisSettings back;
  std::ostringstream out;
  // The head's console output goes to a local stream and is dropped. Each stage runs only when the
  // one before it succeeded, so the refusal returned is the first stage's message.
  if (Status s = readSettingsHead(tok, back, out); !s.ok()) return s.message;
  if (Status s = readSettingsBody(tok, back); !s.ok()) return s.message;
  return checkRunLengths(back, std::string("file ") + kSettingsFile).message;
}

std::string withoutLine(const std::string& message) {
  return std::regex_replace(message, std::regex(", line [0-9]+:"), ":");
}

// Whatever the engine refuses, the check refuses first with the same words
// and the entry's label; what the engine takes, the check takes.
TEST(CheckAnalysisSettings, RefusesExactlyWhatTheEngineRefuses) {
  struct Case {
    const char* name;
    std::function<void(AnalysisSettings&)> change;
    const char* label;  // of the first problem; nullptr: none
  };
  // Each case changes the fixture in one way. The fixture's own values are two chromosomes of 150
  // and 120 cM, one QTL each, 10000 iterations and a save every 10.
  const Case cases[] = {
      {"as written", [](AnalysisSettings&) {}, nullptr},
      {"cross type", [](AnalysisSettings& s) { s.crossType = static_cast<CrossType>(6); },
       kLabelCrossType},
      {"family-mean bound", [](AnalysisSettings& s) { s.maxFamMean = 0; }, kLabelMaxFamMean},
      {"family-mean radius 0", [](AnalysisSettings& s) { s.radFamMean = 0; }, kLabelRadFamMean},
      {"family-mean radius wide", [](AnalysisSettings& s) { s.radFamMean = 2001; },
       kLabelRadFamMean},
      {"family-variance radius", [](AnalysisSettings& s) { s.radFamVar = 201; }, kLabelRadFamVar},
      {"QTL-variance radius", [](AnalysisSettings& s) { s.radQtlVar = -0.1; }, kLabelRadQtlVar},
      {"QTL-variance radius, fixed effects",
       [](AnalysisSettings& s) {
         s.qtlModel = 'f';
         s.radQtlVar = -0.1;
       },
       nullptr},
      {"Poisson mean", [](AnalysisSettings& s) { s.qtlNumMean = 0; }, kLabelPoissonMean},
      {"chromosome length", [](AnalysisSettings& s) { s.chrLen[1] = 200000; }, kLabelChrLen},
      {"QTL beyond its chromosome", [](AnalysisSettings& s) { s.qDist[1] = 121; }, kLabelQtlPos},
      {"QTL variance", [](AnalysisSettings& s) { s.qtlVar[0] = -1; }, kLabelQtlVar},
      {"meta-runs", [](AnalysisSettings& s) { s.nMeta = 0; }, kLabelNMeta},
      {"sweeps", [](AnalysisSettings& s) { s.burnIn = 2147483000; }, kLabelNIter},
      {"thinning above the iterations",
       [](AnalysisSettings& s) {
         s.nIter = 1000;
         s.thin = 100000;
       },
       kLabelNIter},
      {"bin width 0", [](AnalysisSettings& s) { s.binRes = 0; }, kLabelBinRes},
      {"bin width x iterations",
       [](AnalysisSettings& s) {
         // The expected label is the iteration count's, even though the bin width is changed too.
         s.binRes = 1;
         s.nIter = 50;
         s.thin = 1;
       },
       kLabelNIter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case keeps one case's changes out of the next.
    AnalysisSettings set = testfixture::analysisSettingsRecord();
    c.change(set);
    const std::vector<SettingsProblem> problems = checkAnalysisSettings(set);
    const std::string refusal = engineRefusal(set);
    if (c.label == nullptr) {
      // The message is streamed only when the expectation fails, so front() is reached only on a
      // non-empty vector.
      EXPECT_TRUE(problems.empty()) << problems.front().message;
      EXPECT_EQ(refusal, "");
      continue;
    }
    // An ASSERT failure here returns from the whole test and skips the remaining cases; it also
    // guards the front() calls below.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front().label, c.label);
    EXPECT_EQ(problems.front().line, 0);
    // Only the first problem is compared, because the engine stops at its first refusal.
    EXPECT_EQ(problems.front().message, withoutLine(refusal));
  }
}

TEST(CheckAnalysisSettings, ReturnsEveryProblem) {
  AnalysisSettings set = testfixture::analysisSettingsRecord();
  set.radFamMean = 0;
  set.qtlVar[1] = -2;
  set.nMeta = 0;
  // Three faults in different entries give three problems, in the file's entry order.
  const std::vector<SettingsProblem> problems = checkAnalysisSettings(set);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].label, kLabelRadFamMean);
  EXPECT_EQ(problems[1].label, kLabelQtlVar);
  // Index 1 of qtlVar is reported as QTL 2, and the value is printed as written.
  EXPECT_EQ(problems[1].message,
            "  Error in file multAl_in.txt: the additive variance of QTL 2 must be at least 0, "
            "found -2");
  EXPECT_EQ(problems[2].label, kLabelNMeta);
}

TEST(CheckAnalysisSettings, ListsThatDoNotMatchTheirCountsAreAProblemNotACrash) {
  AnalysisSettings set = testfixture::analysisSettingsRecord();
  // The fixture's per-QTL lists hold two elements each, so a count of 3 disagrees with them. The
  // mismatch is reported once, under the label of the per-chromosome QTL counts.
  set.nQTL = 3;
  const std::vector<SettingsProblem> problems = checkAnalysisSettings(set);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].label, kLabelQtlPerChr);
}

// The facts of the data files: the founders bound the allele numbers, the
// burn-in conditions hold without a console, and under Metropolis-Hastings
// every family's observed mean lies in (0, maxFamMean].
TEST(CheckAnalysisSettings, ChecksWhatTheDataFilesTell) {
  struct Case {
    const char* name;
    bool gibbs;
    SettingsData data;
    const char* label;  // of the only problem; nullptr: none
    const char* message;
  };
  const Case cases[] = {
      {"nothing known", false, {}, nullptr, ""},
      {"four founders", false, {4, {}, false}, nullptr, ""},
      {"three founders",
       false,
       {3, {}, false},
       kLabelAlleleNum,
       "  Error in file multAl_in.txt: the allele number of QTL 1 must be a whole number 1 .. 3 "
       "(the number of founder parents), found 4"},
      {"batch burn-in", false, {0, {}, true}, nullptr, ""},
      {"means inside", false, {0, {0.5, 20}, false}, nullptr, ""},
      {"mean below",
       false,
       {0, {3, -1.5}, false},
       kLabelMaxFamMean,
       "  Error in file pheno.txt: the observed trait mean of Family_2 is -1.5, outside the "
       "family means' range (0, 20] (__if'1'_Max_bound_of_family_means); shift or rescale the "
       "trait"},
      {"mean above",
       false,
       {0, {20.5}, false},
       kLabelMaxFamMean,
       "  Error in file pheno.txt: the observed trait mean of Family_1 is 20.5, outside the "
       "family means' range (0, 20] (__if'1'_Max_bound_of_family_means); shift or rescale the "
       "trait"},
      {"Gibbs has no bound", true, {0, {-1.5}, false}, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisSettings set = testfixture::analysisSettingsRecord();
    if (c.gibbs) set.mcmcType = McmcType::gibbs;
    const std::vector<SettingsProblem> problems = checkAnalysisSettings(set, c.data);
    if (c.label == nullptr) {
      EXPECT_TRUE(problems.empty()) << problems.front().message;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].label, c.label);
    EXPECT_EQ(problems[0].message, c.message);
  }

  // The burn-in case sits outside the table because it needs a changed record, not only different
  // data.
  AnalysisSettings set = testfixture::analysisSettingsRecord();
  set.burnIn = 95;
  const std::vector<SettingsProblem> batch = checkAnalysisSettings(set, {0, {}, true});
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0].label, kLabelBurnIn);
  // The default SettingsData has batch false, so the same burn-in is no problem.
  EXPECT_TRUE(checkAnalysisSettings(set).empty());  // a console asks again
}

TEST(FamilyTraitMeans, LeaveMissingValuesOut) {
  // In the first family, 999 is left out: (1 + 2) / 2 = 1.5. The second family gives (4 + 6) / 2 =
  // 5.
  EXPECT_EQ(familyTraitMeans({3, 2}, {1, 999, 2, 4, 6}), (std::vector<double>{1.5, 5}));
}

}  // namespace
}  // namespace formats
