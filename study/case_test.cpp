/*
 * Tests the study case reader and the truth reader on copies of the example case folder in a
 * temporary directory, with single edits to its files. The tests also cover partitionOf, the
 * replicate seeds and folder name, and the round trip of a replicate result through its JSON text.
 */
#include "study/case.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "study/replicate.h"

namespace study {
namespace {

namespace fs = std::filesystem;

const fs::path kExample = STUDY_EXAMPLE_DIR;

// Reads the whole file as bytes; a missing file yields an empty string.
std::string slurp(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Creates or overwrites the file with text.
void put(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Replaces only the first occurrence. A missing piece fails the test and returns the text
// unchanged, so the later check reports it too.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class CaseFolder : public ::testing::Test {
 protected:
  // The folder name holds the test name and process id, so runs do not share folders. Leftovers
  // are removed before the three example files are copied in.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("study_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* name : {"simuAl_in.txt", "multAl_in.txt", "pedigree.txt"})
      fs::copy_file(kExample / name, dir_ / name);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST(PartitionOf, GroupsFoundersByAlleleInOrderOfTheirSmallestFounder) {
  const struct {
    std::vector<int> allele;
    std::vector<std::vector<int>> groups;
  } cases[] = {
      {{0, 1, 2, 3}, {{0}, {1}, {2}, {3}}},
      {{1, 1, 1, 1}, {{0, 1, 2, 3}}},
      {{2, 0, 0, 1}, {{0}, {1, 2}, {3}}},
      {{1, 0, 1, 0}, {{0, 2}, {1, 3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(partitionOf(c.allele), c.groups);
}

// The example names no allele or covariate files, so the pedigree is the only input.
TEST_F(CaseFolder, ReadsTheExampleDesign) {
  StudyCase c;
  // readCase is called again only to print its message on failure.
  ASSERT_TRUE(readCase(dir_, c).ok()) << readCase(dir_, c).message;
  EXPECT_EQ(c.nPar, 4);
  EXPECT_EQ(c.sim.nQtlTot, 2);
  EXPECT_EQ(c.inputs, std::vector<std::string>{"pedigree.txt"});
}

TEST_F(CaseFolder, RefusesSettingsThatDoNotFitTogether) {
  const std::string analysis = slurp(kExample / "multAl_in.txt");
  const std::string simulation = slurp(kExample / "simuAl_in.txt");
  const struct {
    const char* file;
    std::string text;
    const char* message;  // a piece of the message
  } cases[] = {
      {"multAl_in.txt", replaced(analysis, "pheno.txt", "other.txt"),
       "trait file of multAl_in.txt (other.txt) is not the one simuAl_in.txt names (pheno.txt)"},
      {"multAl_in.txt", replaced(analysis, "->MixFile(y/n)   y", "->MixFile(y/n)   n"),
       "save the Markov chain"},
      {"multAl_in.txt", replaced(analysis, "1  1  0", "1  0  0"), "QTL analysis"},
      {"simuAl_in.txt",
       replaced(simulation, "Input_Allele_value_from_file?   n",
                "Input_Allele_value_from_file?   y\n__IF'y'=>Allele_value_file:    values.txt"),
       "values.txt named by the case is missing"},
      {"simuAl_in.txt", replaced(simulation, "pheno.txt", "tamsell.txt"),
       "tamsell.txt named by the case has the name of a file that each replicate folder keeps"},
  };
  for (const auto& c : cases) {
    // SetUp rebuilds a fresh copy, so each case differs from the example in one file only.
    SetUp();
    put(dir_ / c.file, c.text);
    StudyCase sc;
    const formats::Status s = readCase(dir_, sc);
    EXPECT_NE(s.message.find(c.message), std::string::npos) << s.message;
  }
}

// The QTL counts per chromosome become 0, 1, 1, so QTL 1 lies on chromosome 2 at 30 cM and QTL 2
// on chromosome 3 at 7.5 cM.
TEST_F(CaseFolder, TruthComesFromTheSettingsAndTheSimulatorsLogs) {
  // One QTL with three alleles on chromosome 2, one with one allele on 3.
  put(dir_ / "simuAl_in.txt",
      replaced(replaced(replaced(slurp(kExample / "simuAl_in.txt"),
                                 "Number_of_QTLs_per_chr          1     1     0",
                                 "Number_of_QTLs_per_chr          0     1     1"),
                        "Chromo_position_of_QTL         45    62",
                        "Chromo_position_of_QTL         30   7.5"),
               "Number_of_alleles_at_QTL        4     2",
               "Number_of_alleles_at_QTL        3     1"));
  // QTL 1 has three allele values (0.5, -0.25, 1.5); QTL 2 has one (0.75).
  put(dir_ / "logAV.txt",
      "QTL_01_Al_01 0.5\nQTL_01_Al_02 -0.25\nQTL_01_Al_03 1.5\n\n"
      "QTL_02_Al_01 0.75\n");
  // One line per founder giving its allele index, from 0, at each QTL; the first column gives QTL
  // 1 the alleles 2, 0, 0, 1.
  put(dir_ / "logPAV.txt", "Par_01 2 0\nPar_02 0 0\nPar_03 0 0\nPar_04 1 0\n");
  std::vector<TrueQtl> truth;
  ASSERT_TRUE(readTruth(dir_, 4, truth).ok()) << readTruth(dir_, 4, truth).message;
  ASSERT_EQ(truth.size(), 2u);
  EXPECT_EQ(truth[0].chromosome, 2);
  EXPECT_EQ(truth[0].positionCM, 30);
  EXPECT_EQ(truth[0].allele, (std::vector<int>{2, 0, 0, 1}));
  // Founder 1 carries allele 2 (value 1.5) and founder 4 carries allele 1 (value -0.25).
  EXPECT_EQ(truth[0].effect, (std::vector<double>{1.5, 0.5, 0.5, -0.25}));
  EXPECT_EQ(truth[1].chromosome, 3);
  EXPECT_EQ(truth[1].positionCM, 7.5);
  // One allele at QTL 2 puts all four founders in one group.
  EXPECT_EQ(partitionOf(truth[1].allele), (std::vector<std::vector<int>>{{0, 1, 2, 3}}));

  // Allele 3 does not exist for a QTL with three alleles, so reading fails.
  put(dir_ / "logPAV.txt", "Par_01 3 0\nPar_02 0 0\nPar_03 0 0\nPar_04 1 0\n");
  EXPECT_NE(readTruth(dir_, 4, truth).message, "");  // an allele the QTL does not have
}

TEST(ReplicateSeeds, DifferPerReplicateAndBetweenSimulationAndAnalysis) {
  StudyCase c;
  c.sim.seed = -20;
  c.set.seed = 289186;
  EXPECT_NE(simulationSeed(c, 1), simulationSeed(c, 2));
  EXPECT_NE(analysisSeed(c, 1), analysisSeed(c, 2));
  EXPECT_NE(simulationSeed(c, 1), analysisSeed(c, 1));
  EXPECT_EQ(simulationSeed(c, 7), simulationSeed(c, 7));
  EXPECT_LT(simulationSeed(c, 3), 0);  // a negative seed starts the generator afresh
  // The replicate number is padded to four digits.
  EXPECT_EQ(replicateFolder("out", 12).string(), "out/rep_0012");
}

TEST(ReplicateResultFile, ReadsBackWhatItWrote) {
  ReplicateResult r;
  r.replicate = 3;
  r.simulationSeed = -5;
  r.analysisSeed = -7;
  TrueQtl q;
  q.chromosome = 2;
  q.positionCM = 12.5;
  q.variance = 0.3;
  q.allele = {0, 1, 1};
  q.effect = {0.25, -0.5, -0.5};
  r.truth = {q};
  r.nQtlMode = 1;
  Call b;
  b.chromosome = 2;
  b.positionCM = 13.25;
  b.lowCM = NAN;  // unknown ends are kept as unknown
  b.highCM = 20;
  b.strength = 0.9;
  b.partition = {{0}, {1, 2}};
  r.bayes = {b};
  r.threshold5 = 3.5;
  ReplicateResult back;
  ASSERT_TRUE(parseResult(resultJson(r), back).ok());
  // Equal JSON text shows every field came back.
  EXPECT_EQ(resultJson(back), resultJson(r));
  EXPECT_TRUE(std::isnan(back.bayes[0].lowCM));
  // A result with only its replicate number is refused.
  EXPECT_NE(parseResult("{\"replicate\": 1}", back).message, "");
}

}  // namespace
}  // namespace study
