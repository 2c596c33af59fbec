/*
 * Checks the reader of the analysis parameter file against the shared fixture text, editing one
 * entry at a time. withLine rewrites or deletes a labelled line, and readAll runs the reading
 * steps in order: head, body, run-length check, then seed, stopping at the first failed Status.
 * The head step may print cautions to a stream. Tests compare the filled AnalysisSettings, that
 * printed text, and the exact error message, including the file line it names. checkRunLengths and
 * checkAlleleNumbers are also called directly on hand-built settings.
 */
#include "formats/analysis_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "formats/settings_fixture.h"

namespace formats {
namespace {

// Each test edits its own copy of this text, so one case's changes never reach another.
const std::string& kExample = testfixture::kAnalysisSettings;

// Replaces the value part of the first line starting with label.
std::string withLine(std::string text, const std::string& label, const std::string& value) {
  // find takes the first occurrence of the label, so a label that also appears inside an earlier
  // line would be matched there.
  std::size_t at = text.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  // If the matched line is the last one and has no newline, find gives npos, and replace then
  // takes everything to the end of the text.
  std::size_t end = text.find('\n', at);
  // An empty value removes the label and value but keeps the line end, so the line count of the
  // file is unchanged.
  return text.replace(at, end - at, value.empty() ? "" : label + " " + value);
}

// What readAll returns: the status of the first failed step, or of the last step run; the settings
// filled so far; and whatever the head reader printed.
struct Read {
  Status status;
  AnalysisSettings set;
  std::string out;
};

Read readAll(const std::string& text) {
  Read r;
  std::ostringstream out;
  TokenReader tok(kSettingsFile, text);
  r.status = readSettingsHead(tok, r.set, out);
  if (r.status.ok()) r.status = readSettingsBody(tok, r.set);
  // The run-length check runs before the seed is read, so a run-length error hides any problem
  // with the seed entry.
  if (r.status.ok()) r.status = checkRunLengths(r.set, "file multAl_in.txt");
  if (r.status.ok()) r.status = readSeed(tok, r.set);
  // The printed text is kept even when a step fails, so cautions printed before an error can still
  // be checked.
  r.out = out.str();
  return r;
}

// Reads the unedited fixture and checks one entry of each kind: file names, enums, reals, letters,
// per-chromosome and per-QTL lists, analysis switches and the seed.
TEST(SettingsReader, ReadsTheFrontEndLayout) {
  Read r = readAll(kExample);
  ASSERT_TRUE(r.status.ok()) << r.status.message;
  const AnalysisSettings& s = r.set;
  EXPECT_EQ(s.genomeFile, "genome.txt");
  EXPECT_EQ(s.pedigreeFile, "pedigree.txt");
  EXPECT_EQ(s.crossType, CrossType::F2);
  EXPECT_EQ(s.maxFamMean, 20.0);
  EXPECT_EQ(s.maxFamVar, 2.0);
  EXPECT_EQ(s.qtlModel, 'r');
  EXPECT_EQ(s.maxQtlVar, 2.0);
  EXPECT_EQ(s.qtlNumMean, 2.0);
  EXPECT_EQ(s.varAlNum, 'n');
  EXPECT_EQ(s.alNumMean, 4.0);  // default, not read
  EXPECT_EQ(s.nChr, 2);
  EXPECT_EQ(s.nQTL, 2);
  // qtlChr is 0-based. qGenPos adds the lengths of the preceding chromosomes to qDist, so 75.5 on
  // chromosome 2 after a 150 cM first chromosome gives 225.5.
  EXPECT_EQ(s.qtlChr, (std::vector<int>{0, 1}));
  EXPECT_EQ(s.qDist, (std::vector<double>{50, 75.5}));
  EXPECT_EQ(s.qGenPos, (std::vector<double>{50, 225.5}));
  // sigQ holds standard deviations, the square root of each QTL's additive variance (0.2 for the
  // first QTL here).
  EXPECT_EQ(s.sigQ[0], std::sqrt(0.2));
  EXPECT_EQ(s.saveMix, 'y');
  EXPECT_EQ(s.aTypeOn, (std::array<int, 3>{0, 1, 0}));
  EXPECT_EQ(s.nIter, 10000);
  EXPECT_EQ(s.binRes, 2);
  EXPECT_EQ(s.seed, 289186);
  EXPECT_EQ(r.out, "");
}

// With Gibbs sampling and a uniform prior, every conditional entry can be removed; each field
// keeps its AnalysisSettings default and the reader still reaches the seed, so nothing was read
// from the wrong line.
TEST(SettingsReader, OptionalEntriesAbsentKeepDefaults) {
  // Gibbs sampling: no walk radii or bounds, even with random effects;
  // a uniform QTL-number prior has no mean.
  std::string text = kExample;
  text = withLine(text, "Type_of_MCMC(1_M-H/2_Gibbs_sampling)", "2");
  for (const char* label :
       {"__if'1'_Chng_rad_of_allele_values", "__if'1'_Max_bound_of_family_means",
        "__if'1'_Chng_rad_of_family_means", "__if'1'_Max_bound_of_family_vars",
        "__if'1'_Chng_radius_of_family_vars", "__if'random'_Maximum_QTL_Variance",
        "__if'random'_Change_rad_of_QTL_Var", "__if'Poisson'_Give_Poisson_mean"})
    text = withLine(text, label, "");
  // The prior letter is given in upper case here; the check below expects it stored as 'u'.
  text = withLine(text, "__if'y'_Prior_type_(p=Pois/u=Unif)", "U");
  Read r = readAll(text);
  ASSERT_TRUE(r.status.ok()) << r.status.message;
  EXPECT_EQ(r.set.mcmcType, McmcType::gibbs);
  EXPECT_EQ(r.set.maxFamMean, 100.0);
  EXPECT_EQ(r.set.maxFamVar, 100.0);
  EXPECT_EQ(r.set.radAlVal, 0.1);
  EXPECT_EQ(r.set.maxQtlVar, 100.0);
  EXPECT_EQ(r.set.qtlNumPrior, 'u');
  EXPECT_EQ(r.set.qtlNumMean, 6.0);
  EXPECT_EQ(r.set.seed, 289186);
}

// Upper-case letters are lowered before they are stored and before the reader tests them, so 'R'
// still leads to the random-model entries.
TEST(SettingsReader, LettersAreStoredInLowerCase) {
  std::string text = withLine(kExample, "QTL_model_(r/f:_random_Vs_fixed)", "R");
  text = withLine(text, "Single_family_variance_(y/n)", "Y");
  text = withLine(text, "Save_Markov_chain_values->MixFile(y/n)", "N");
  Read r = readAll(text);
  ASSERT_TRUE(r.status.ok()) << r.status.message;
  EXPECT_EQ(r.set.qtlModel, 'r');
  EXPECT_EQ(r.set.maxQtlVar, 2.0);  // read under "R" as under "r"
  EXPECT_EQ(r.set.singleVar, 'y');
  EXPECT_EQ(r.set.saveMix, 'n');
}

// Making the allele number variable while the fixture's QTL number is variable inserts the allele
// prior lines. The reader consumes them, keeps the Poisson mean 3, prints a caution and sets
// varAlNum back to 'n'.
TEST(SettingsReader, BothNumbersVariableReadsThePriorThenFixesAlleles) {
  // Three lines replace one, so every later entry sits two lines lower than in the fixture.
  std::string text = withLine(kExample, "Variable_Allele_number_(y/n)",
                              "y\n__if'y'_Prior_type_(p=Pois/u=Unif) p\n"
                              "__if'Poisson'_Give_Poisson_mean 3");
  Read r = readAll(text);
  ASSERT_TRUE(r.status.ok()) << r.status.message;
  EXPECT_EQ(r.set.varAlNum, 'n');
  EXPECT_EQ(r.set.alNumMean, 3.0);
  EXPECT_EQ(r.set.nChr, 2);  // later entries are not shifted
  EXPECT_EQ(r.out,
            "\n  CAUTION: Variable QTL number and variable allele number exclude each other; the "
            "allele number is fixed.");

  // With a fixed QTL number the allele number stays variable, silently.
  text = withLine(text, "Variable_QTL_number_(y/n)", "n");
  // Matching the label together with its padding and value picks the fixture's QTL prior lines
  // rather than the allele prior lines inserted above, which share the label.
  text = withLine(text, "__if'y'_Prior_type_(p=Pois/u=Unif)       p", "");
  text = withLine(text, "__if'Poisson'_Give_Poisson_mean          2", "");
  r = readAll(text);
  ASSERT_TRUE(r.status.ok()) << r.status.message;
  EXPECT_EQ(r.set.varAlNum, 'y');
  EXPECT_EQ(r.out, "");
}

// Each message names the file and, for single-entry checks, the line of the entry, the rule and
// the value found. Checks that compare two entries, such as total iterations against iterations
// per save, give no line.
TEST(SettingsReader, MalformedFilesNameTheProblem) {
  struct Case {
    const char* label;
    const char* value;  // replaces the entry's value; "" removes the line
    const char* message;
  };
  // Reals are printed back in general format, so 1e300 shows as 1e+300. Radius limits are 100
  // times the matching bound: a family-mean bound of 20 allows a radius of at most 2000.
  const Case cases[] = {
      {"Number_Of_Chromosomes", "two",
       "  Error in file multAl_in.txt, line 26: \"Number_Of_Chromosomes\" must be a whole number, "
       "found \"two\""},
      {"__Putative_QTLs_on_each_chr", "16 15",
       "  Error in file multAl_in.txt, line 29: at most 30 putative QTL are allowed in all, found "
       "more"},
      {"__Priors_for_QTL_Position", "50 120.5",
       "  Error in file multAl_in.txt, line 30: the position of QTL 2 must lie within 0 .. 120 "
       "(chromosome 2), found 120.5"},
      {"Type_of_inbred_crosses", "6",
       "  Error in file multAl_in.txt, line 7: \"Type_of_inbred_crosses\" must be 1 .. 5, found 6"},
      {"Type_of_MCMC(1_M-H/2_Gibbs_sampling)", "3",
       "  Error in file multAl_in.txt, line 9: \"Type_of_MCMC(1_M-H/2_Gibbs_sampling)\" must be 1 "
       "or 2, found 3"},
      {"__if'1'_Max_bound_of_family_vars", "0",
       "  Error in file multAl_in.txt, line 13: \"__if'1'_Max_bound_of_family_vars\" must be above "
       "0, found 0"},
      {"__Length_of__Chromosomes", "150 0",
       "  Error in file multAl_in.txt, line 27: the length of chromosome 2 must be above 0, found "
       "0"},
      {"__Priors_for_Additive_variance", "0.2 -0.1",
       "  Error in file multAl_in.txt, line 32: the additive variance of QTL 2 must be at least 0, "
       "found -0.1"},
      {"Overdisperse_starting_MCMC(y/n)", "yes",
       "  Error in file multAl_in.txt, line 34: \"Overdisperse_starting_MCMC(y/n)\" must be a "
       "single letter, found \"yes\""},
      {"Number_Of_iterations_per_Save", "0",
       "  Error in file multAl_in.txt, line 44: \"Number_Of_iterations_per_Save\" must be at least "
       "1, found 0"},
      {"Map_resolution_(bin_in_cM)", "0",
       "  Error in file multAl_in.txt, line 47: \"Map_resolution_(bin_in_cM)\" must be at least 1, "
       "found 0"},
      {"Number_of_total_iterations", "5",
       "  Error in file multAl_in.txt: the total iterations (5) must be at least the iterations "
       "per save (10)"},
      // Limits that keep every loop finite and every count in range.
      {"__if'1'_Chng_rad_of_family_means", "1e300",
       "  Error in file multAl_in.txt, line 12: \"__if'1'_Chng_rad_of_family_means\" must be "
       "above 0 and at most 2000 (100 times \"__if'1'_Max_bound_of_family_means\"), found 1e+300"},
      {"__if'1'_Chng_radius_of_family_vars", "0",
       "  Error in file multAl_in.txt, line 14: \"__if'1'_Chng_radius_of_family_vars\" must be "
       "above 0 and at most 200 (100 times \"__if'1'_Max_bound_of_family_vars\"), found 0"},
      {"__if'random'_Change_rad_of_QTL_Var", "1e6",
       "  Error in file multAl_in.txt, line 18: \"__if'random'_Change_rad_of_QTL_Var\" must be "
       "above 0 and at most 200 (100 times \"__if'random'_Maximum_QTL_Variance\"), found 1e+06"},
      {"__if'random'_Maximum_QTL_Variance", "-1",
       "  Error in file multAl_in.txt, line 17: \"__if'random'_Maximum_QTL_Variance\" must be "
       "above 0, found -1"},
      {"__if'Poisson'_Give_Poisson_mean", "0",
       "  Error in file multAl_in.txt, line 22: \"__if'Poisson'_Give_Poisson_mean\" must be above "
       "0, found 0"},
      {"__Length_of__Chromosomes", "150 1e7",
       "  Error in file multAl_in.txt, line 27: the length of chromosome 2 must be at most 100000 "
       "cM, found 1e+07"},
      {"Number_of_meta_iterations", "0",
       "  Error in file multAl_in.txt, line 41: \"Number_of_meta_iterations\" must be 1 .. 10000, "
       "found 0"},
      {"Number_of_total_iterations", "2147483647",
       "  Error in file multAl_in.txt, line 43: \"Number_of_total_iterations\" plus "
       "\"Number_of_burnIn_iterations\" must be at most 2147483647, found 2147483647 + 100"},
      {"Seed_for_generating_random_numbers", "",
       "  Error in file multAl_in.txt: the file ends before "
       "\"Seed_for_generating_random_numbers\""},
      {"Seed_for_generating_random_numbers", "12.5",
       "  Error in file multAl_in.txt, line 49: \"Seed_for_generating_random_numbers\" must be a "
       "whole number, found \"12.5\""},
  };
  // Every case starts from the untouched fixture, so exactly one rule is broken each time.
  for (const Case& c : cases) {
    Read r = readAll(withLine(kExample, c.label, c.value));
    EXPECT_EQ(r.status.message, c.message) << c.label << " " << c.value;
  }
  // Putative QTL listed out of order on their chromosome.
  std::string text = withLine(kExample, "__Putative_QTLs_on_each_chr", "2 0");
  text = withLine(text, "__Priors_for_QTL_Position", "75 50");
  EXPECT_EQ(
      readAll(text).status.message,
      "  Error in file multAl_in.txt, line 30: the putative QTL of chromosome 1 must be listed "
      "by increasing position");
}

// The bin check is skipped when only the no-QTL analysis is on. With a QTL analysis, binRes times
// nIter must reach 100, so 1 x 50 fails. The Monte-Carlo error file needs nIter of at least 100
// times thin: 999 fails and 1000 passes with thin 10.
TEST(SettingsReader, RunLengthChecks) {
  AnalysisSettings set;
  set.thin = 10;
  set.nIter = 50;
  set.binRes = 1;
  set.aTypeOn = {1, 0, 0};
  EXPECT_TRUE(checkRunLengths(set, "x").ok());  // no QTL analysis: the bins are unused
  set.aTypeOn = {0, 0, 1};
  EXPECT_EQ(
      checkRunLengths(set, "x").message,
      "  Error in x: the bin width times the total iterations must be at least 100, found 50");
  set.nIter = 999;
  set.saveMCerr = 'y';
  EXPECT_EQ(checkRunLengths(set, "x").message,
            "  Error in x: the Monte-Carlo error file needs at least 100 x 10 total iterations, "
            "found 999");
  set.nIter = 1000;
  EXPECT_TRUE(checkRunLengths(set, "x").ok());
}

// checkAlleleNumbers applies only when the multi-allelic switch (the middle one) is on. Each nAl
// must be whole and lie in 1 .. the founder count passed in, so 4.5 and 5 both fail with 4
// founders.
TEST(SettingsReader, AlleleNumbersOfAMultiAllelicAnalysis) {
  AnalysisSettings set;
  set.nQTL = 2;
  set.nAl = {4, 4.5};
  set.aTypeOn = {1, 0, 1};
  EXPECT_TRUE(checkAlleleNumbers(set, 4).ok());  // not checked without type 1
  set.aTypeOn = {0, 1, 0};
  EXPECT_EQ(
      checkAlleleNumbers(set, 4).message,
      "  Error in file multAl_in.txt: the allele number of QTL 2 must be a whole number 1 .. 4 "
      "(the number of founder parents), found 4.5");
  set.nAl = {5, 1};
  EXPECT_FALSE(checkAlleleNumbers(set, 4).ok());
  set.nAl = {4, 1};
  EXPECT_TRUE(checkAlleleNumbers(set, 4).ok());
}

}  // namespace
}  // namespace formats
