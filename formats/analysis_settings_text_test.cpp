// The writer of the analysis parameter file and of its default file, read
// back by the reader of each.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "formats/analysis_settings.h"
#include "formats/settings_fixture.h"
#include "numerics/comma_locale.h"

namespace formats {
namespace {

// Two chromosomes and three QTL, every value apart from its default so that
// a value read from the wrong entry shows.
AnalysisSettings sample() {
  AnalysisSettings s;
  s.genomeFile = "genome.txt";
  s.f1MarkerFile = "f1.txt";
  s.progenyMarkerFile = "markers.txt";
  s.traitFile = "pheno.txt";
  s.pedigreeFile = "pedigree.txt";
  s.crossType = CrossType::BC2;
  s.mcmcType = McmcType::metropolisHastings;
  s.radAlVal = 0.25;
  s.maxFamMean = 30;
  s.radFamMean = 0.75;
  s.maxFamVar = 3;
  s.radFamVar = 0.2;
  s.qtlModel = 'r';
  s.maxQtlVar = 5;
  s.radQtlVar = 0.3;
  s.qtlNumMean = 3.5;
  s.alNumMean = 5;
  s.nChr = 2;
  s.chrLen = {150, 120.5};
  s.nMarkPerChr = {16, 12};
  s.nQtlPerChr = {1, 2};
  s.nQTL = 3;
  s.qtlChr = {0, 1, 1};
  s.qDist = {50, 10, 75.5};
  s.qGenPos = {50, 160, 225.5};
  s.nAl = {4, 3, 2};
  s.qtlVar = {0.2, 0.1, 0.4};
  for (double v : s.qtlVar) s.sigQ.push_back(std::sqrt(v));
  s.overdisperse = 'n';
  s.singleVar = 'n';
  s.missingMarkers = 'y';
  s.saveMix = 'n';
  s.saveMCerr = 'n';
  s.aTypeOn = {1, 1, 0};
  s.nMeta = 3;
  s.burnIn = 200;
  s.nIter = 5000;
  s.thin = 5;
  s.radQPos = 40;
  s.binRes = 3;
  s.seed = 123457;
  return s;
}

struct Read {
  Status status;
  AnalysisSettings set;
  std::string console;
  bool trailing = false;  // tokens after the seed
};

Read readText(const std::string& text, SettingsFileKind kind) {
  Read r;
  TokenReader tok(kind == SettingsFileKind::run ? kSettingsFile : kDefaultSettingsFile, text);
  if (kind == SettingsFileKind::defaults) {
    r.status = readDefaultSettings(tok, r.set);
  } else {
    std::ostringstream out;
    r.status = readSettingsHead(tok, r.set, out);
    if (r.status.ok()) r.status = readSettingsBody(tok, r.set);
    if (r.status.ok()) r.status = readSeed(tok, r.set);
    r.console = out.str();
  }
  std::string_view rest;
  r.trailing = tok.next(rest);
  return r;
}

// Every combination of the conditional entries, in both files: the text
// read back gives the same settings (what is not written keeps its default)
// and, written again, the same text.
TEST(SettingsWriter, EveryCombinationOfConditionalEntriesRoundTrips) {
  const AnalysisSettings defaults;
  for (SettingsFileKind kind : {SettingsFileKind::run, SettingsFileKind::defaults})
    for (McmcType mcmc : {McmcType::metropolisHastings, McmcType::gibbs})
      for (char model : {'r', 'f'})
        for (const char* qtl : {"n", "yp", "yu"})
          for (const char* al : {"n", "yp", "yu"}) {
            const bool run = kind == SettingsFileKind::run;
            AnalysisSettings set = sample();
            set.mcmcType = mcmc;
            set.qtlModel = model;
            set.varQtlNum = qtl[0];
            if (qtl[0] == 'y') set.qtlNumPrior = qtl[1];
            set.varAlNum = al[0];
            if (al[0] == 'y') set.alNumPrior = al[1];
            const std::string name = std::string(run ? "txt" : "def") + " MCMC " +
                                     std::to_string(static_cast<int>(mcmc)) + " model " + model +
                                     " QTL " + qtl + " alleles " + al;
            const std::string text = settingsText(set, kind);
            const Read r = readText(text, kind);
            ASSERT_TRUE(r.status.ok()) << name << ": " << r.status.message;
            EXPECT_FALSE(r.trailing) << name;
            const AnalysisSettings& b = r.set;

            const bool mh = mcmc == McmcType::metropolisHastings;
            EXPECT_EQ(b.mcmcType, mcmc) << name;
            EXPECT_EQ(b.radAlVal, mh ? set.radAlVal : defaults.radAlVal) << name;
            EXPECT_EQ(b.maxFamMean, mh ? set.maxFamMean : defaults.maxFamMean) << name;
            EXPECT_EQ(b.radFamVar, mh ? set.radFamVar : defaults.radFamVar) << name;
            EXPECT_EQ(b.qtlModel, model) << name;
            const bool qVar = mh && model == 'r';
            EXPECT_EQ(b.maxQtlVar, qVar ? set.maxQtlVar : defaults.maxQtlVar) << name;
            EXPECT_EQ(b.radQtlVar, qVar ? set.radQtlVar : defaults.radQtlVar) << name;
            EXPECT_EQ(b.varQtlNum, qtl[0]) << name;
            EXPECT_EQ(b.qtlNumPrior, set.qtlNumPrior) << name;
            const bool qtlPois = std::string(qtl) == "yp";
            EXPECT_EQ(b.qtlNumMean, qtlPois ? set.qtlNumMean : defaults.qtlNumMean) << name;
            // Both numbers variable: the engine's reader fixes the allele
            // number after its prior; the default file keeps both.
            const bool fixedByEngine = run && qtl[0] == 'y' && al[0] == 'y';
            EXPECT_EQ(b.varAlNum, fixedByEngine ? 'n' : al[0]) << name;
            EXPECT_EQ(r.console.empty(), !fixedByEngine) << name;
            EXPECT_EQ(b.alNumPrior, set.alNumPrior) << name;
            const bool alPois = std::string(al) == "yp";
            EXPECT_EQ(b.alNumMean, alPois ? set.alNumMean : defaults.alNumMean) << name;

            EXPECT_EQ(b.genomeFile, set.genomeFile) << name;
            EXPECT_EQ(b.pedigreeFile, set.pedigreeFile) << name;
            EXPECT_EQ(b.crossType, set.crossType) << name;
            EXPECT_EQ(b.chrLen, set.chrLen) << name;
            EXPECT_EQ(b.nMarkPerChr, set.nMarkPerChr) << name;
            EXPECT_EQ(b.nQtlPerChr, set.nQtlPerChr) << name;
            EXPECT_EQ(b.nQTL, set.nQTL) << name;
            EXPECT_EQ(b.qtlChr, set.qtlChr) << name;
            EXPECT_EQ(b.qDist, set.qDist) << name;
            EXPECT_EQ(b.qGenPos, set.qGenPos) << name;
            EXPECT_EQ(b.nAl, set.nAl) << name;
            EXPECT_EQ(b.qtlVar, set.qtlVar) << name;
            EXPECT_EQ(b.sigQ, set.sigQ) << name;
            EXPECT_EQ(b.overdisperse, set.overdisperse) << name;
            EXPECT_EQ(b.singleVar, set.singleVar) << name;
            EXPECT_EQ(b.missingMarkers, set.missingMarkers) << name;
            EXPECT_EQ(b.saveMix, set.saveMix) << name;
            EXPECT_EQ(b.aTypeOn, set.aTypeOn) << name;
            EXPECT_EQ(b.nMeta, set.nMeta) << name;
            EXPECT_EQ(b.burnIn, set.burnIn) << name;
            EXPECT_EQ(b.nIter, set.nIter) << name;
            EXPECT_EQ(b.thin, set.thin) << name;
            EXPECT_EQ(b.radQPos, set.radQPos) << name;
            EXPECT_EQ(b.binRes, set.binRes) << name;
            EXPECT_EQ(b.seed, set.seed) << name;
            if (!fixedByEngine) {
              EXPECT_EQ(settingsText(b, kind), text) << name;
            }
          }
}

// A desktop session with a decimal comma writes and reads the same bytes as
// the console programs: both files, written under the comma locale, equal the
// text written before it and read back to the same settings.
TEST(SettingsWriter, TextAndReadingIgnoreTheLocale) {
  const AnalysisSettings set = sample();
  const std::string run = settingsText(set, SettingsFileKind::run);
  const std::string defaults = settingsText(set, SettingsFileKind::defaults);
  ASSERT_NE(run.find("120.5"), std::string::npos);
  const numerics::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << numerics::CommaLocale::kMissing;
  EXPECT_EQ(settingsText(set, SettingsFileKind::run), run);
  EXPECT_EQ(settingsText(set, SettingsFileKind::defaults), defaults);
  for (SettingsFileKind kind : {SettingsFileKind::run, SettingsFileKind::defaults}) {
    const Read r = readText(kind == SettingsFileKind::run ? run : defaults, kind);
    ASSERT_TRUE(r.status.ok()) << r.status.message;
    EXPECT_EQ(r.set.chrLen, set.chrLen);
    EXPECT_EQ(r.set.qtlVar, set.qtlVar);
    EXPECT_EQ(r.set.radFamMean, set.radFamMean);
  }
}

// The shared test fixture is the writer's own text: tests that build their
// settings from its record write files in the same layout.
TEST(SettingsWriter, WritesTheSharedFixtureBackByteForByte) {
  EXPECT_EQ(testfixture::analysisSettingsText(testfixture::analysisSettingsRecord()),
            testfixture::kAnalysisSettings);
}

TEST(SettingsWriter, DefaultFileDiffersInTwoEntries) {
  const AnalysisSettings set = sample();
  const std::string txt = settingsText(set, SettingsFileKind::run);
  const std::string def = settingsText(set, SettingsFileKind::defaults);
  EXPECT_NE(txt.find("Variable_QTL_number_(y/n)                y\n"), std::string::npos);
  EXPECT_NE(def.find("Variable_qtl_number_(y/n)                y\n"), std::string::npos);
  EXPECT_NE(def.find("__Priors_for_Additive_variance         0.2   0.1   0.4\n"
                     "__Which_chromosome_it_is_on              1     2     2\n"
                     "\n"
                     "Overdisperse"),
            std::string::npos);
  EXPECT_EQ(txt.find("__Which_chromosome_it_is_on"), std::string::npos);
  // Whole allele numbers stay integers however large; other reals keep six digits.
  AnalysisSettings wide = set;
  wide.nAl = {4, 1000000, 2.5};
  wide.qDist = {50, 10, 75.123456};
  const std::string t = settingsText(wide, SettingsFileKind::run);
  EXPECT_NE(t.find("__Priors_for_allele_number               4 1000000   2.5\n"),
            std::string::npos);
  EXPECT_NE(t.find("__Priors_for_QTL_Position               50    10 75.1235\n"),
            std::string::npos);
}

// The default file holds what the dialog saved, so its reader applies the
// conditions but not the engine's range checks; it still refuses what it
// cannot read.
TEST(SettingsWriter, DefaultFileReaderSkipsRangeChecksButNotStructure) {
  struct Case {
    const char* from;  // replaced in the default file's text
    const char* to;
    bool defOk;        // the default reader accepts the result
    const char* what;  // found in the message when refused
  };
  const Case cases[] = {
      {"Type_of_inbred_crosses                   3", "Type_of_inbred_crosses 7", true, ""},
      {"__if'1'_Chng_rad_of_family_means         0.75", "__if'1'_Chng_rad_of_family_means 1e9",
       true, ""},
      {"Number_of_meta_iterations                3", "Number_of_meta_iterations 0", true, ""},
      {"Map_resolution_(bin_in_cM)               3", "Map_resolution_(bin_in_cM) 0", true, ""},
      {"__Length_of__Chromosomes               150 120.5", "__Length_of__Chromosomes 150 -1", true,
       ""},
      {"__Which_chromosome_it_is_on              1     2     2",
       "__Which_chromosome_it_is_on 1 2 3", false, "the chromosome of QTL 3 must be 1 .. 2"},
      {"__Putative_QTLs_on_each_chr              1     2", "__Putative_QTLs_on_each_chr 1 -2",
       false, "must be at least 0"},
      {"Seed_for_generating_random_numbers       123457", "", false, "the file ends before"},
  };
  const std::string def = settingsText(sample(), SettingsFileKind::defaults);
  for (const Case& c : cases) {
    std::string text = def;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    const Read r = readText(text, SettingsFileKind::defaults);
    EXPECT_EQ(r.status.ok(), c.defOk) << c.to << ": " << r.status.message;
    EXPECT_NE(r.status.message.find(c.what), std::string::npos) << c.to << ": " << r.status.message;
  }
  // Any sampler value but 1 reads as Gibbs sampling, without the walk entries.
  AnalysisSettings gibbs = sample();
  gibbs.mcmcType = McmcType::gibbs;
  std::string text = settingsText(gibbs, SettingsFileKind::defaults);
  text.replace(text.find("Type_of_MCMC(1_M-H/2_Gibbs_sampling)     2"), 42,
               "Type_of_MCMC(1_M-H/2_Gibbs_sampling)     9");
  const Read r = readText(text, SettingsFileKind::defaults);
  ASSERT_TRUE(r.status.ok()) << r.status.message;
  EXPECT_EQ(r.set.mcmcType, McmcType::gibbs);
  EXPECT_EQ(r.set.seed, 123457);
}

}  // namespace
}  // namespace formats
