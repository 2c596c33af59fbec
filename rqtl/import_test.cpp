// Imported files read in the engine like simulated ones: the settings read
// back field by field, the data files decode to the genotypes of the csv, and
// the engine runs on them for every cross type.
#include "rqtl/import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/family.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "engine/run/tamsell.h"
#include "formats/analysis_settings.h"
#include "formats/tokens.h"
#include "rqtl/engine_files.h"

namespace rqtl {
namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary folder, named by the test and the process id, so parallel
// runs and different tests never share files.
class Import : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("ormandel_import_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    // Any folder left over from an earlier run is removed first, so each test starts with an empty
    // "out" folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes an input file into the test folder and returns its path, which is ready to have
  // ":P1:P2" appended for a family argument.
  std::string file(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  // Reads a file from the output folder. A file that does not exist yields an empty string.
  std::string contents(const std::string& name) {
    std::ifstream in(dir_ / "out" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every request uses trait column "y" and short run lengths, so the engine runs in these tests
  // finish quickly.
  ImportRequest request(int crossType, std::vector<std::string> families) {
    ImportRequest req;
    req.families = std::move(families);
    req.crossType = crossType;
    req.trait = "y";
    req.outDir = dir_ / "out";
    req.run = RunLengths{1, 100, 200, 10, 77};
    return req;
  }

  fs::path dir_;
};

// Two chromosomes of two markers; ten individuals with every genotype code,
// a missing genotype and a missing trait.
const char* const kCross =
    "id,y,m1,m2,m3,m4\n"
    ",,1,1,2,2\n"
    ",,0,20,0,15\n"
    "1,10.1,A,A,B,H\n2,11.3,H,H,A,A\n3,9.4,B,B,-,B\n4,NA,A,H,H,H\n5,12.0,B,H,A,B\n"
    "6,10.8,H,A,B,A\n7,9.9,A,B,H,H\n8,11.1,B,NA,A,B\n9,10.4,H,H,B,A\n10,10.9,A,A,H,H\n";

TEST_F(Import, SettingsReadBackAsWritten) {
  DataSet data;
  std::vector<std::string> w;
  CsvTable t;
  Cross c;
  ASSERT_EQ(parseCsv(kCross, t), "");
  ASSERT_EQ(readCross(t, "c.csv", CodeOptions{}, c), "");
  // The family's founders are 2 and 0, so the data set has three founders, which explains the
  // allele count of 3 checked below.
  ASSERT_EQ(buildDataSet({c}, {FamilyArg{"c.csv", 2, 0}}, kF2, "y", CodeOptions{}, data, w), "");
  const engine::AnalysisSettings set = startSettings(data, RunLengths{});

  formats::TokenReader tok("multAl_in.txt", settingsText(set));
  engine::AnalysisSettings back;
  std::ostringstream out;
  ASSERT_TRUE(formats::readSettingsHead(tok, back, out).ok());
  ASSERT_TRUE(formats::readSettingsBody(tok, back).ok());
  ASSERT_TRUE(formats::readSeed(tok, back).ok());
  // The run lengths and allele numbers read back must also pass the engine's own checks, not just
  // parse.
  EXPECT_TRUE(formats::checkRunLengths(back, "multAl_in.txt").ok());
  EXPECT_TRUE(formats::checkAlleleNumbers(back, data.nPar).ok());
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(back.crossType, formats::CrossType::F2);
  EXPECT_EQ(back.mcmcType, formats::McmcType::metropolisHastings);
  EXPECT_EQ(back.chrLen, (std::vector<double>{20, 15}));
  EXPECT_EQ(back.nMarkPerChr, (std::vector<int>{2, 2}));
  EXPECT_EQ(back.qDist, std::vector<double>{10});
  EXPECT_EQ(back.nAl, std::vector<double>{3});  // founders 0, 1 and 2
  EXPECT_EQ(back.missingMarkers, 'y');
  EXPECT_EQ(back.saveMix, 'y');
  EXPECT_EQ(back.aTypeOn, (std::array<int, 3>{0, 1, 0}));
  // The burn-in must be a whole number of thinning intervals and span at least ten of them.
  EXPECT_EQ(back.burnIn % back.thin, 0);
  EXPECT_GE(back.burnIn / back.thin, 10);
  // Bounds and radii from the observed mean m and variance v of the family.
  const FamilyTraitStats st = familyTraitStats(data, 0);
  const double sd = std::sqrt(st.var);
  EXPECT_NEAR(back.maxFamMean, st.mean + 5 * sd, 1e-4);
  EXPECT_NEAR(back.radFamMean, sd / 4, 1e-5);
  EXPECT_NEAR(back.maxFamVar, 2 * st.var, 1e-4);
  EXPECT_NEAR(back.radFamVar, st.var / 10, 1e-5);
  EXPECT_NEAR(back.maxQtlVar, 2 * sd, 1e-4);
  EXPECT_NEAR(back.radQtlVar, sd / 2, 1e-5);
  EXPECT_NEAR(back.radAlVal, sd / 10, 1e-5);
  EXPECT_NEAR(back.sigQ[0] * back.sigQ[0], st.var / 10, 1e-5);
}

TEST_F(Import, DataFilesDecodeInTheEngineToTheCsvGenotypes) {
  // A, H, B are '0', '1', '2' (copies of parent 2's allele); missing is '8'.
  ImportRequest req = request(kF2, {file("c.csv", kCross) + ":1:0"});
  std::vector<std::string> report;
  ASSERT_EQ(runImport(req, report), "");

  engine::Pedigree ped;
  ASSERT_TRUE(engine::parsePedigree(contents("pedigree.txt"), "pedigree.txt", ped).ok());
  EXPECT_EQ(ped.nFam, 1);
  EXPECT_EQ(ped.nPar, 2);
  EXPECT_EQ(ped.famSize, std::vector<int>{10});
  EXPECT_EQ(ped.parent1, std::vector<int>{1});
  formats::TokenReader tok("multAl_in.txt", contents("multAl_in.txt"));
  engine::AnalysisSettings set;
  std::ostringstream out;
  ASSERT_TRUE(formats::readSettingsHead(tok, set, out).ok());
  ASSERT_TRUE(formats::readSettingsBody(tok, set).ok());
  engine::GenomeMap genome;
  engine::setGenomeLayout(set, genome);
  ASSERT_TRUE(engine::parseGenome(contents("genome.txt"), "genome.txt", genome).ok());
  EXPECT_EQ(genome.markName, (std::vector<std::string>{"m1", "m2", "m3", "m4"}));
  EXPECT_EQ(genome.markPos, (std::vector<double>{0, 20, 0, 15}));
  engine::FamilySource src;
  engine::FamilyData fam;
  const engine::FamilyFileNames names{"pheno.txt", "markers.txt", "f1.txt"};
  ASSERT_TRUE(
      engine::readFamily(formats::CrossType::F2, genome, ped, 0, names, dir_ / "out", src, fam, out)
          .ok());
  EXPECT_EQ(fam.nMark, 4);
  ASSERT_EQ(fam.nInd, 9);  // individual 4 has no trait
  // Each string is one marker's codes across the nine individuals that have a trait, with
  // individual 4 left out. For marker 1, A H B B H A B H A gives "012210210", and the "NA"
  // genotype of individual 8 on marker 2 gives '8'.
  const char* expected[] = {"012210210", "012102810", "208021021", "102201201"};
  for (int m = 0; m < 4; ++m) {
    std::string row;
    for (int i = 0; i < fam.nInd; ++i) row += engine::genoCode(fam.geno[m][i]);
    EXPECT_EQ(row, expected[m]) << "marker " << m + 1;
  }
  EXPECT_EQ(fam.y[0], 10.1);
  // Position 3 is individual 5, because individual 4, which has no trait, was dropped.
  EXPECT_EQ(fam.y[3], 12.0);
}

TEST_F(Import, EngineRunsOnEveryCrossType) {
  // Both families read the same csv and share founder 1, so every cross type runs with three
  // founders and two families.
  for (int type = kDHL; type <= kRIL; ++type) {
    // The output folder is cleared so that the files from the previous cross type do not make the
    // import refuse to overwrite.
    fs::remove_all(dir_ / "out");
    std::vector<std::string> report;
    ASSERT_EQ(
        runImport(request(type, {file("a.csv", kCross) + ":0:1", file("b.csv", kCross) + ":1:2"}),
                  report),
        "")
        << type;
    std::istringstream in("y\n");
    std::ostringstream out;
    EXPECT_EQ(engine::runTamsell(in, out, dir_ / "out"), 0) << type << out.str();
    // These checks only confirm that the engine wrote the mix file and the chromosome 2 intensity
    // file; their contents are not checked.
    EXPECT_TRUE(fs::exists(dir_ / "out" / "mix_00M1.txt")) << type;
    EXPECT_TRUE(fs::exists(dir_ / "out" / "qtI100_02.txt")) << type;
  }
}

TEST_F(Import, ExistingFilesAreKeptUnlessOverwriteIsAsked) {
  const std::string csv = file("c.csv", kCross) + ":0:1";
  // A file already present in the output folder makes the whole import refuse to write.
  std::ofstream(dir_ / "out" / "pheno.txt") << "mine\n";
  std::vector<std::string> report;
  const std::string e = runImport(request(kF2, {csv}), report);
  EXPECT_NE(e.find("pheno.txt exists already; nothing was written"), std::string::npos) << e;
  EXPECT_EQ(contents("pheno.txt"), "mine\n");
  // genome.txt comes before pheno.txt in the write order, yet it is still missing, which shows the
  // check happens before any write.
  EXPECT_FALSE(fs::exists(dir_ / "out" / "genome.txt"));

  ImportRequest req = request(kF2, {csv});
  req.overwrite = true;
  // The same report vector is reused, so this run's lines are appended after the earlier ones.
  EXPECT_EQ(runImport(req, report), "");
  EXPECT_NE(contents("pheno.txt"), "mine\n");
}

// The covariate file that a settings text names, read as the engine reads it.
std::string covariateEntry(const std::string& settings) {
  // The settings sections are read in the engine's order: head, body, seed, then extensions, which
  // is where the covariate file entry lives.
  formats::TokenReader tok("multAl_in.txt", settings);
  engine::AnalysisSettings back;
  std::ostringstream out;
  EXPECT_TRUE(formats::readSettingsHead(tok, back, out).ok());
  EXPECT_TRUE(formats::readSettingsBody(tok, back).ok());
  EXPECT_TRUE(formats::readSeed(tok, back).ok());
  EXPECT_TRUE(formats::readSettingsExtensions(tok, back).ok());
  return back.ext.covariateFile;
}

// Phenotype columns as covariates: one row per individual of every family in
// trait-file order, missing values as NA, and the settings entry naming the file.
TEST_F(Import, CovariateColumnsGoToTheCovariateFile) {
  // "b 1" must become the single token "b_1", and the missing values "NA" and "-" must both be
  // written as NA.
  const std::string a = file("a.csv", "y,batch,sex,m1\n,,,1\n1,b 1,f,A\n2,NA,m,B\n3,b2,-,H\n");
  const std::string b = file("b.csv", "y,batch,sex,m1\n,,,1\n4,b2,m,A\n6,b1,f,B\n");
  ImportRequest req = request(kF2, {a + ":0:1", b + ":1:2"});
  req.covar = {"sex", "batch"};
  std::vector<std::string> report;
  ASSERT_EQ(runImport(req, report), "");
  // Family a's three rows come first, then family b's two, with the columns in the order given in
  // covar rather than the csv's order.
  EXPECT_EQ(contents("covariates.txt"), "sex batch\nf b_1\nm NA\nNA b2\nm b2\nf b1\n");
  const std::string settings = contents("multAl_in.txt");
  EXPECT_EQ(covariateEntry(settings), "covariates.txt");
  EXPECT_EQ(report.back(),
            "Wrote 2 covariate columns into covariates.txt (entry Covariate_file of "
            "multAl_in.txt)");

  fs::remove_all(dir_ / "out");
  req.covar = {"block"};
  // The unknown column is reported with the first family's file name, before anything is written.
  EXPECT_EQ(runImport(req, report), a + ": no phenotype column is named \"block\"");
  // The output folder was removed above and does not exist again, so writeImport was never called.
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

TEST_F(Import, BadInputWritesNothing) {
  std::vector<std::string> report;
  // An unreadable family file is reported by its path alone.
  EXPECT_EQ(runImport(request(kF2, {(dir_ / "none.csv").string() + ":0:1"}), report),
            (dir_ / "none.csv").string() + ": cannot be read");
  // Q is not a known genotype code, so readCross fails on this file.
  const std::string unknown = file("d.csv", "y,m1\n,1\n1,Q\n2,A\n") + ":0:1";
  EXPECT_NE(runImport(request(kF2, {unknown}), report).find("unknown code"), std::string::npos);
  // The output folder created by SetUp stays empty after both failures.
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

}  // namespace
}  // namespace rqtl
