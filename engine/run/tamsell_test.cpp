// The engine run end to end on a small data set in a scratch directory.
#include "engine/run/tamsell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/run/console.h"
#include "formats/acceptrate.h"
#include "formats/mcerrfile.h"
#include "formats/settings_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fixed-model run of one meta-run with every analysis type off (the tests
// switch on what they need), on the small data set below.
std::string smallRunSettings() {
  // Starts from the shared settings record and overrides only what the tests depend on. Two
  // chromosomes of 20 and 10 cM at a bin width of 5 give the bin columns 2.5 to 17.5 and 2.5 to
  // 7.5 that the result headers below expect. The burn-in of 100 is a multiple of the thin of 10
  // and passes the console checks.
  formats::AnalysisSettings s = testfixture::analysisSettingsRecord();
  s.maxFamMean = 100;
  s.maxFamVar = 100;
  s.qtlModel = 'f';
  s.varQtlNum = 'n';
  s.chrLen = {20, 10};
  s.nMarkPerChr = {2, 2};
  s.nQtlPerChr = {1, 0};
  s.qDist = {10};
  s.nAl = {3};
  s.qtlVar = {0.1};
  s.overdisperse = 'n';
  s.saveMix = 'n';
  s.aTypeOn = {0, 0, 0};
  s.nMeta = 1;
  s.burnIn = 100;
  s.nIter = 100;
  s.thin = 10;
  s.radQPos = 10;
  s.binRes = 5;
  s.seed = 1;
  return testfixture::analysisSettingsText(s);
}

// Three founders, two F2 families of 6 and 5 progeny, markers 2 + 2.
const std::map<std::string, std::string> kData = {
    {"pedigree.txt",
     "Type_of_inbred_cross          F2\n\n"
     "Number_Of_mapping_families    2\n"
     "Number_Of_founder_pParents    3\n\n"
     "Family_1_structures       6     0     1\n"
     "Family_2_structures       5     1     2\n"},
    {"genome.txt",
     "   1   1   1M__1    0\n   2   1   1M__2   10\n   3   2   2M__1    0\n   4   2   2M__2    "
     "5\n\n -999\n"},
    {"f1.txt", "M1 12 23\nM2 11 21\nM3 13 22\nM4 21 31\n"},
    {"markers.txt",
     "M1\n  11  12  22  12  11  -1\n  22  23  33  23  22\n"
     "M2\n  11  11  11  11  11  11\n  22  21  11  12  22\n"
     "M3\n  11  13  33  13  11  33\n  22  22  22  22  22\n"
     "M4\n  22  21  11  12  22  11\n  33  31  11  13  33\n"},
    {"pheno.txt", "1.5 2.5 999 3.0 2.0 1.0\n4.0 5.5 5.0 6.0 4.5\n"},
};

// The exact console text printed before anything is read. Several tests compare whole outputs
// against it, so any change to the banner must be matched here.
const char* kBanner =
    "\n\n                 WELCOME TO USING TAMSELL VERSION1.08\n\n"
    "          ===================================================\n\n\n";

// The expected input summary, one line per family, worked from pheno.txt. Family 1's 999 is not
// counted, leaving five values with mean 10/5 = 2. Their squared deviations sum to 2.5, and 2.5/4
// prints as 0.62. Family 2 (4 to 6) has mean 25/5 = 5 and the same 0.62.
const char* kFamilies =
    "\n\n\nInput data from file for MCMC analysis............\n"
    "\n  ==>Family__0  nMark= 3  nInd_5  ymean= 2  yvari= 0.62"
    "\n  ==>Family__1  nMark= 3  nInd_5  ymean= 5  yvari= 0.62";

// Printed last after every fatal error, so the failure tests match their message as the text just
// before it.
const char* kQuit = "\n  Quit the program now? ";

// Replaces the value part of the first line starting with label ("" removes it).
std::string withLine(std::string text, const std::string& label, const std::string& value) {
  // The label is searched anywhere in the text, not only at a line start, so it must be unique.
  // The value may hold newlines, which inserts extra lines. An empty value blanks the line's text
  // but keeps its newline.
  std::size_t at = text.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  std::size_t end = text.find('\n', at);
  return text.replace(at, end - at, value.empty() ? "" : label + " " + value);
}

// Read in binary so the comparisons see the result files byte for byte.
std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test edits its own copy of the input files and settings, then calls run. The last run's
// console output stays in out for the assertions.
struct Tamsell : ::testing::Test {
  fs::path dir;
  std::map<std::string, std::string> files = kData;
  std::vector<std::string> blockers;  // directories standing where a result file goes
  std::string out;

  void SetUp() override {
    files["multAl_in.txt"] = smallRunSettings();
    // The process id and the test name keep parallel test processes and different tests out of
    // each other's folders. The remove_all below clears what a crashed earlier run left.
    dir = fs::temp_directory_path() /
          ("e1_tamsell_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Names in the working folder, and the names of the input files.
  std::set<std::string> folderNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
  }
  // Compared with folderNames to show that a run wrote nothing to the folder.
  std::set<std::string> inputNames() const {
    std::set<std::string> names;
    for (const auto& [name, text] : files) names.insert(name);
    return names;
  }

  void setting(const std::string& label, const std::string& value) {
    // Edits only the in-memory settings text; it reaches the engine at the next run.
    files["multAl_in.txt"] = withLine(files["multAl_in.txt"], label, value);
  }

  // Writes the files into a fresh directory and runs the engine with input.
  int run(const std::string& input) {
    // Empties the folder but keeps it, so each run sees only this test's inputs and blockers, with
    // no result files from an earlier run.
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    // The temporary stream is closed at the end of the statement, so each file is complete before
    // the engine reads it.
    for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
    // A directory under a result file's name makes creating that file fail.
    for (const std::string& name : blockers) fs::create_directories(dir / name);
    std::istringstream in(input);
    std::ostringstream o;
    // Default options: no batch mode, no progress meter and no checkpoints.
    const int status = runTamsell(in, o, dir);
    out = o.str();
    return status;
  }
};

// With every analysis off, the run still writes the result headers. Its console shows only the
// banner, the families, the start line and the end prompt, which the "y" answers.
TEST_F(Tamsell, ReadsTheDataAndWritesTheResultHeaders) {
  ASSERT_EQ(run("y\n"), 0) << out;
  EXPECT_EQ(out, std::string(kBanner) + kFamilies +
                     "\n\n\n\nMCMC analysis begins............"
                     "\nMCMC iterations done. End the program now (y/n)? ");
  EXPECT_EQ(fileText(dir / "acceptRate.txt"),
            "       aType      likeMu     qtl_Num      al_Num     al_Conf     qtl_Pos      al_Val"
            "   fam_Means     qtl_Var     res_Var\n");
  EXPECT_EQ(fileText(dir / "qtI100_01.txt"), " aType    2.5cM    7.5cM   12.5cM   17.5cM\n");
  EXPECT_EQ(fileText(dir / "qtI100_02.txt"), " aType    2.5cM    7.5cM\n");
  EXPECT_FALSE(fs::exists(dir / "qtlVar_01.txt"));  // fixed effects: no variance files
  // No mean file is made because saveMix is 'n'.
  EXPECT_FALSE(fs::exists(dir / "MCerr_00.txt"));
}

// The QTL model value carries two extra lines, the entries the random model needs. Two meta-runs
// of types 0 and 1 must give four acceptance rows in meta-run order: 0, 1, 0, 1.
TEST_F(Tamsell, EveryMetaRunRunsEveryEnabledType) {
  setting("QTL_model_(r/f:_random_Vs_fixed)",
          "r\n__if'random'_Maximum_QTL_Variance 2\n"
          "__if'random'_Change_rad_of_QTL_Var 0.1");
  setting("Type_of_analysis_(e_g___1_1_0)", "1 1 0");
  setting("Number_of_meta_iterations", "2");
  setting("Save_100th_MCMC_means->MCerrFile(y/n)", "y");
  setting("Number_Of_iterations_per_Save", "1");
  ASSERT_EQ(run("y\n"), 0) << out;
  std::istringstream lines(fileText(dir / "acceptRate.txt"));
  std::string line;
  std::vector<std::string> types;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) types.push_back(line.substr(0, 12));
  EXPECT_EQ(types, (std::vector<std::string>{"           0", "           1", "           0",
                                             "           1"}));
  EXPECT_EQ(fileText(dir / "qtlVar_02.txt").substr(0, 15), " aType    2.5cM");
  EXPECT_TRUE(fs::exists(dir / "MCerr_00.txt"));
  EXPECT_TRUE(fs::exists(dir / "MCerr_01.txt"));
  EXPECT_NE(out.find("\nMCMC analysis begins............\naType= 0  "), std::string::npos);
  EXPECT_NE(out.find("\naType= 1  "), std::string::npos);
}

// One trait far off its family's values makes the late samples' likelihood
// exceed the burn-in mean by more than exp can hold; the summaries stay
// finite.
TEST_F(Tamsell, ATraitOutlierLeavesTheLikelihoodSummariesFinite) {
  // Family 1's third value, 100, lies far from the others, all near 10.
  files["pheno.txt"] = "10.1 9.8 100 10.3 9.9 10.0\n10.0 10.5 9.5 10.2 9.7\n";
  setting("Type_of_analysis_(e_g___1_1_0)", "1 1 0");
  setting("Save_100th_MCMC_means->MCerrFile(y/n)", "y");
  setting("Number_of_total_iterations", "1000");
  ASSERT_EQ(run("y\n"), 0) << out;
  for (const char* name : {"acceptRate.txt", "MCerr_00.txt"}) {
    const std::string text = fileText(dir / name);
    EXPECT_EQ(text.find("inf"), std::string::npos) << name << "\n" << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << name << "\n" << text;
  }
  std::istringstream accept(fileText(dir / "acceptRate.txt"));
  std::vector<formats::AcceptRateRow> rows;
  // The readers return an error message, which must be empty for the files to count as parsed.
  ASSERT_EQ(formats::readAcceptRate(accept, rows), "");
  // One meta-run with two types gives two rows and two analyses.
  ASSERT_EQ(rows.size(), 2u);
  std::istringstream mcErr(fileText(dir / "MCerr_00.txt"));
  std::vector<formats::McErrAnalysis> analyses;
  ASSERT_EQ(formats::readMcErrFile(mcErr, analyses), "");
  ASSERT_EQ(analyses.size(), 2u);
  EXPECT_EQ(analyses[0].blocks.size(), 100u);
}

// Family 2 (48 to 52) has mean 50 and variance 10/4 = 2.5. Both it and family 1's 0.62 exceed the
// bound 0.5, so each family line is followed by a caution, and the run still ends with status 0.
TEST_F(Tamsell, FamilyVariancesBeyondTheirBoundAreClamped) {
  files["pheno.txt"] = "1.5 2.5 999 3.0 2.0 1.0\n49 51 50 48 52\n";
  setting("__if'1'_Max_bound_of_family_vars", "0.5");
  ASSERT_EQ(run("y"), 0) << out;
  EXPECT_NE(out.find("ymean= 2  yvari= 0.62\n  CAUTION: Family variance exceeded the maximum: 0.5"
                     "\n  ==>Family__1"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("ymean= 50  yvari= 2.5\n  CAUTION: Family variance exceeded the maximum: 0.5"
                     "\n\n\n\n"),
            std::string::npos)
      << out;
}

// Under Metropolis-Hastings a family mean can only walk in (0, bound]: an
// observed mean outside it stops the run before the chains start.
TEST_F(Tamsell, FamilyMeansOutsideTheirRangeAreRefused) {
  struct Case {
    const char* pheno;
    const char* mean;
  };
  // The default bound is 100, from smallRunSettings. Only 50 lies inside. The others are -150, 0
  // (the lower end is open) and 101 (above the bound).
  const Case cases[] = {
      {"49 51 50 48 52\n", "50"},
      {"-149 -151 -150 -148 -152\n", "-150"},
      {"-1 1 -2 2 0\n", "0"},
      {"99 103 101 100 102\n", "101"},
  };
  for (const Case& c : cases) {
    files["pheno.txt"] = std::string("1.5 2.5 999 3.0 2.0 1.0\n") + c.pheno;
    // Only the case with mean 50 may finish; every other case must stop with the range message.
    const bool inside = std::string(c.mean) == "50";
    EXPECT_EQ(run("y"), inside ? 0 : 1) << c.pheno << out;
    if (inside) continue;
    const std::string message =
        std::string("  Error in file pheno.txt: the observed trait mean of Family_2 is ") + c.mean +
        ", outside the family means' range (0, 100] (__if'1'_Max_bound_of_family_means); shift or "
        "rescale the trait\n";
    EXPECT_NE(out.find(message), std::string::npos) << out;
  }
}

TEST_F(Tamsell, GibbsSamplingKeepsTheDefaultBounds) {
  // Family 2's mean of 150 is over the bound. The M-H-only entries are blanked, so the run depends
  // on the default bound of 100, which is named in a caution rather than a fatal error.
  files["pheno.txt"] = "1.5 2.5 999 3.0 2.0 1.0\n149 151 150 148 152\n";
  setting("Type_of_MCMC(1_M-H/2_Gibbs_sampling)", "2");
  for (const char* label :
       {"__if'1'_Chng_rad_of_allele_values", "__if'1'_Max_bound_of_family_means",
        "__if'1'_Chng_rad_of_family_means", "__if'1'_Max_bound_of_family_vars",
        "__if'1'_Chng_radius_of_family_vars"})
    setting(label, "");
  ASSERT_EQ(run("y"), 0) << out;
  EXPECT_NE(out.find("\n  CAUTION: Family mean exceeded the maximum: 100\n"), std::string::npos)
      << out;
}

TEST_F(Tamsell, RunLengthsReenteredAtTheConsole) {
  struct Case {
    int burnIn, thin;
    const char* input;
    int status;
  };
  // Expected prompt texts; each one reads the replacement values from the console input.
  const char* notDivisible = "\nburnIn not divisible by thin.  re-enter burnIn: ";
  const char* tooSmall =
      "\nWarning: 'BurnIn' too small or 'thin' too large!\nPlease re-enter: burnIn, thin ";
  const std::string typed = "the values typed at the console";
  // 20 and 10 pass the divisibility check but still get the second prompt, whose typed values are
  // 100 and 10. In the last case the typed thin of 0 is fatal. "" and "ninety" reach the end of
  // input or a word where a number should be.
  const Case cases[] = {
      // 100 is not a multiple of 3; 99 passes both checks.
      {100, 3, "99 y", 0},
      {20, 10, "100 10 y", 0},
      // Both prompts, then the re-entered values are too short a burn-in.
      {25, 10, "20 15 10 y", 1},
      {100, 3, "", 1},
      {100, 3, "ninety", 1},
      {20, 10, "100 0 y", 1},
  };
  for (const Case& c : cases) {
    setting("Number_of_burnIn_iterations", std::to_string(c.burnIn));
    setting("Number_Of_iterations_per_Save", std::to_string(c.thin));
    EXPECT_EQ(run(c.input), c.status) << c.input << "\n" << out;
  }
  // The exact dialogue of the first two cases.
  setting("Number_of_burnIn_iterations", "100");
  setting("Number_Of_iterations_per_Save", "3");
  run("99 y");
  // Only the part before the family summary is compared. The prompt is followed by one newline
  // before the run goes on.
  EXPECT_EQ(out.substr(0, out.find("\n\n\nInput")), std::string(kBanner) + notDivisible + "\n");
  setting("Number_of_burnIn_iterations", "25");
  setting("Number_Of_iterations_per_Save", "10");
  run("20 15 10 y");
  // After a console answer, the error names the console, not the parameter file, as the source of
  // the values.
  EXPECT_EQ(out, std::string(kBanner) + notDivisible + "\n" + tooSmall + "\n  Error in " + typed +
                     ": the burn-in (15) must be at least twice the iterations per save (10)\n" +
                     kQuit);
  run("");
  EXPECT_EQ(out, std::string(kBanner) + notDivisible +
                     "\n  Error: the burn-in and the iterations per save typed at the console must "
                     "be whole numbers\n" +
                     kQuit);
}

TEST_F(Tamsell, BadInputStopsWithOneMessage) {
  struct Case {
    const char* name;
    std::function<void(Tamsell&)> change;
    const char* message;
  };
  // The label and file name are string literals, so the closures can keep the bare pointers.
  auto remove = [](const char* file) { return [file](Tamsell& t) { t.files.erase(file); }; };
  auto set = [](const char* label, const char* value) {
    return [label, value](Tamsell& t) { t.setting(label, value); };
  };
  // Each message must be the last line before the quit prompt. The line numbers refer to the
  // settings text that smallRunSettings produces, or to the pedigree.
  const Case cases[] = {
      {"no parameter file", remove("multAl_in.txt"),
       "  The input file is not found: multAl_in.txt"},
      {"no pedigree", remove("pedigree.txt"), "  The pedigree file is not found: pedigree.txt"},
      {"no genome", remove("genome.txt"), "  The genome file is not found: genome.txt"},
      {"no traits", remove("pheno.txt"), "  The trait file is not found: pheno.txt"},
      {"no progeny markers", remove("markers.txt"),
       "  The progeny marker file is not found: markers.txt"},
      {"no F1 markers", remove("f1.txt"), "  The F1 marker file is not found: f1.txt"},
      {"truncated parameter file",
       [](Tamsell& t) {
         // Cuts the parameter file just before the burn-in entry.
         std::string& s = t.files["multAl_in.txt"];
         s = s.substr(0, s.find("Number_of_burnIn_iterations"));
       },
       "  Error in file multAl_in.txt: the file ends before \"Number_of_burnIn_iterations\""},
      {"word for a number", set("Number_of_total_iterations", "many"),
       "  Error in file multAl_in.txt, line 39: \"Number_of_total_iterations\" must be a whole "
       "number, found \"many\""},
      {"31 putative QTL", set("__Putative_QTLs_on_each_chr", "16 15"),
       "  Error in file multAl_in.txt, line 25: at most 30 putative QTL are allowed in all, found "
       "more"},
      {"parent index of nPar",
       [](Tamsell& t) {
         // With three founders the parent indices run 0 .. 2, so 3 is out of range.
         t.files["pedigree.txt"] =
             withLine(t.files["pedigree.txt"], "Family_2_structures", "5 1 3");
       },
       "  Error in file pedigree.txt, line 7: parent2 of Family_2 must be 0 .. 2, found 3"},
      {"fewer genome lines",
       [](Tamsell& t) {
         t.files["genome.txt"] =
             "   1   1   1M__1    0\n   2   1   1M__2   10\n   3   2   2M__1    0\n";
       },
       "  Error in file genome.txt: the file ends before the marker number of marker line 4"},
      {"chromosome order", set("__Number_of_mrks_per_chr", "1 3"),
       "  Error in file genome.txt, line 2: chromosome 1 of the parameter file has 1 markers, but "
       "the file has more on chromosome 1"},
      {"one observed trait",
       [](Tamsell& t) { t.files["pheno.txt"] = "1.5 2.5 999 3.0 2.0 1.0\n4.0 999 999 999 999\n"; },
       "  Error in file pheno.txt: Family_2 has 1 observed trait values; at least two are needed"},
      {"unknown extension entry",
       [](Tamsell& t) { t.files["multAl_in.txt"] += "Burn_in_extra  5\n"; },
       "  Error in file multAl_in.txt, line 47: the entry \"Burn_in_extra\" is not a known "
       "setting"},
  };
  for (const Case& c : cases) {
    // Resets the inputs, so no earlier case's change remains.
    files = kData;
    files["multAl_in.txt"] = smallRunSettings();
    c.change(*this);
    EXPECT_EQ(run("y"), 1) << c.name;
    const std::string tail = std::string("\n") + c.message + "\n" + kQuit;
    ASSERT_GE(out.size(), tail.size()) << c.name;
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << c.name << "\n" << out;
  }
}

// The secondary seed starts the chi-square draws of Gibbs sampling from
// itself: the run repeats with the same seed (either sign) and differs from
// the unseeded run.
TEST_F(Tamsell, SecondarySeedStartsTheGibbsChiSquareDraws) {
  // Same Gibbs setup as the bounds test above, with only type 0 and separate family variances.
  setting("Type_of_MCMC(1_M-H/2_Gibbs_sampling)", "2");
  for (const char* label :
       {"__if'1'_Chng_rad_of_allele_values", "__if'1'_Max_bound_of_family_means",
        "__if'1'_Chng_rad_of_family_means", "__if'1'_Max_bound_of_family_vars",
        "__if'1'_Chng_radius_of_family_vars"})
    setting(label, "");
  setting("Type_of_analysis_(e_g___1_1_0)", "1 0 0");
  setting("Single_family_variance_(y/n)", "n");
  const std::string base = files["multAl_in.txt"];
  // Appends one extra entry line to the same base settings, runs, and returns the acceptance rows,
  // whose values reflect the draws.
  auto likeMu = [&](const std::string& entry) {
    files["multAl_in.txt"] = base + entry;
    EXPECT_EQ(run("y"), 0) << out;
    return fileText(dir / "acceptRate.txt");
  };
  const std::string unseeded = likeMu("");
  const std::string seeded = likeMu("Secondary_seed  77\n");
  EXPECT_NE(seeded, unseeded);
  // Seeds 77 and -77 must give the same rows, and seed 78 different ones.
  EXPECT_EQ(likeMu("Secondary_seed  -77\n"), seeded);
  EXPECT_NE(likeMu("Secondary_seed  78\n"), seeded);
}

TEST_F(Tamsell, ResultFilesThatCannotBeCreatedStopTheRun) {
  // Blocks first the shared acceptance file, then the second chromosome's bin file.
  for (const char* name : {"acceptRate.txt", "qtI100_02.txt"}) {
    blockers = {name};
    EXPECT_EQ(run("y"), 1) << name;
    EXPECT_EQ(out.substr(out.find("\n  The result")),
              std::string("\n  The result file cannot be created: ") + name + "\n" + kQuit);
  }
}

TEST_F(Tamsell, AlleleNumbersAreCheckedForMultiAllelicAnalyses) {
  setting("__Priors_for_allele_number", "4");
  // Four alleles against the three of nAl pass while no multi-allelic analysis is on. Type 1 then
  // triggers the check.
  EXPECT_EQ(run("y"), 0) << out;  // no multi-allelic analysis enabled
  setting("Type_of_analysis_(e_g___1_1_0)", "0 1 0");
  EXPECT_EQ(run("y"), 1);
  EXPECT_NE(out.find("the allele number of QTL 1 must be a whole number 1 .. 3"),
            std::string::npos);
}

TEST_F(Tamsell, AStartNoProposalCanReachStopsTheRunBeforeAnythingIsWritten) {
  // A putative standard deviation of 1 lies beyond the maximum 0.1 by more
  // than the radius 0.1: the walk on it could never return into its range.
  setting("QTL_model_(r/f:_random_Vs_fixed)",
          "r\n__if'random'_Maximum_QTL_Variance 0.1\n"
          "__if'random'_Change_rad_of_QTL_Var 0.1");
  // A variance of 1 gives a standard deviation of 1. That is 0.9 above the maximum of 0.1, more
  // than one radius of 0.1.
  setting("__Priors_for_Additive_variance", "1");
  // Whichever QTL analysis starts from it, and even after an analysis
  // without QTL that would have run (and written its results) first.
  for (const char* types : {"0 0 1", "1 1 0", "1 0 1"}) {
    setting("Type_of_analysis_(e_g___1_1_0)", types);
    EXPECT_EQ(run("y"), 1) << types << "\n" << out;
    const std::string tail =
        "\n  Error: the standard deviation of putative QTL 1 (square root of its "
        "__Priors_for_Additive_variance) lies beyond __if'random'_Maximum_QTL_Variance by more "
        "than __if'random'_Change_rad_of_QTL_Var\n" +
        std::string(kQuit);
    // The output is only the banner and the error, with no family summary. The check therefore
    // comes before the data files are summarized, and the folder keeps only its inputs.
    EXPECT_EQ(out, kBanner + tail) << types;
    EXPECT_EQ(folderNames(), inputNames()) << types;
  }
  // Without a QTL analysis the putative QTL are never used.
  setting("Type_of_analysis_(e_g___1_1_0)", "1 0 0");
  // Type 0 alone does not use the putative QTL, so the same start does not stop it.
  EXPECT_EQ(run("y"), 0) << out;
}

// Sizes that no machine holds (here a family of 2^31-1 progeny, times its
// markers) are refused before anything is allocated for them, so a sanitizer
// build stops with the same message as a release build; nothing is read or
// written after the pedigree.
TEST_F(Tamsell, ADataSetTooLargeToHoldStopsBeforeAnythingIsWritten) {
  // 2147483647 is the largest 32-bit signed value. The run must stop right after the banner with
  // the memory message.
  files["pedigree.txt"] = withLine(files["pedigree.txt"], "Family_1_structures", "2147483647 0 1");
  EXPECT_EQ(run("y"), 1) << out;
  EXPECT_EQ(out, std::string(kBanner) +
                     "\n  There is not enough memory for a data set of this size.\n" + kQuit);
  EXPECT_EQ(folderNames(), inputNames());
}

TEST_F(Tamsell, EndOfInputNeverWaits) {
  // An empty input at the end prompt still finishes with status 0.
  EXPECT_EQ(run(""), 0);  // at the end prompt
  // The answers n and x do not end the run, so the output ends with repeated prompts.
  EXPECT_EQ(run("n x Y"), 0);
  const std::string prompt = "\nMCMC iterations done. End the program now (y/n)? ";
  EXPECT_EQ(out.substr(out.size() - 3 * prompt.size()), prompt + prompt + prompt);
  files.erase("genome.txt");
  // A missing genome file is fatal, and the quit prompt then meets the end of input.
  EXPECT_EQ(run(""), 1);  // at the quit prompt
  EXPECT_EQ(out.substr(out.size() - std::string(kQuit).size()), kQuit);
}

TEST(QuitPrompt, ReadsOneMoreCharacterAfterN) {
  // Each input is paired with what must remain to be read. After an n, one further character is
  // taken, whether or not a space comes first. A y takes only itself, after any leading spaces.
  // Empty input leaves nothing.
  for (const auto& [input, rest] : std::vector<std::pair<std::string, std::string>>{
           {"n q rest", "rest"}, {"  y rest", "rest"}, {"nq rest", "rest"}, {"", ""}}) {
    std::istringstream in(input);
    std::ostringstream out;
    quitPrompt(in, out);
    std::string next;
    in >> next;
    EXPECT_EQ(next, rest) << input;
    // The prompt is printed once whatever the answer.
    EXPECT_EQ(out.str(), "\n  Quit the program now? ");
  }
}

}  // namespace
}  // namespace engine
