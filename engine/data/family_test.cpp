/*
 * Tests the family reader on a small F2 data set. TwoFamilies parses a pedigree, a genome and
 * trait and marker texts into one shared FamilySource; each test then calls readFamily (and
 * releaseFamilyCodes) against it. The tests check the kept progeny, informative markers, genotype
 * coding per cross type, the missing-genotype index and the console line. Other tests feed
 * malformed texts to the parsers and absent files to readFamily.
 */
#include "engine/data/family.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/genome.h"
#include "engine/data/pedigree.h"

namespace engine {
namespace {

TEST(GenotypeCoding, ByCrossType) {
  // F1 code 12: parent1 carries allele 1, parent2 allele 2.
  struct Case {
    int g;
    const char* byCross;  // geno for DHL, BC1, BC2, F2, RIL
  };
  const Case cases[] = {
      {-1, "88888"},  // missing
      {12, "81118"},  // heterozygous: impossible in lines
      {21, "81118"},  // heterozygous, alleles in the other order
      {22, "28222"},  // homozygous for parent2's allele
      {11, "00800"},  // homozygous for parent1's allele
      {33, "00800"},  // homozygous for another allele
  };
  // The loop casts 1 .. 5 to CrossType in the order the byCross strings list them.
  for (const Case& c : cases)
    for (int cross = 1; cross <= 5; ++cross)
      EXPECT_EQ(codeGenotype(static_cast<CrossType>(cross), 12, c.g), c.byCross[cross - 1])
          << c.g << " cross " << cross;
}

// Two families of a three-founder pedigree on two chromosomes (2 + 1 markers).
struct TwoFamilies : ::testing::Test {
  Pedigree ped;
  GenomeMap genome;
  FamilySource src;
  const FamilyFileNames names{"pheno.txt", "markers.txt", "f1.txt"};

  void SetUp() override {
    ASSERT_TRUE(parsePedigree("t F2 n 2 p 3 a 4 0 1 b 3 1 2", "pedigree.txt", ped).ok());
    AnalysisSettings set;
    set.nChr = 2;
    set.nMarkPerChr = {2, 1};
    set.chrLen = {100, 50};
    setGenomeLayout(set, genome);
    // Markers A and B lie on the first chromosome at 0 and 10 cM, and C on the second at 20 cM.
    ASSERT_TRUE(parseGenome("1 1 A 0\n2 1 B 10\n3 2 C 20\n", "genome.txt", genome).ok());
    // Marker 1 is homozygous in family 2's F1, marker 2 in family 1's.
    const char* f1 = "M1 12 33\nM2 11 23\nM3 21 13\n";
    // The traits and progeny rows assume two families of four and three progeny, in trait-file
    // order.
    const char* progeny =
        "M1 11 12 22 -1   11 11 11\n"
        "M2 11 11 11 11   22 23 33\n"
        "M3 22 11 12 11   11 33 13\n";
    ASSERT_TRUE(parseTraits("1.0 999 3.0 5.0   2 4 6.5", "pheno.txt", ped, src).ok());
    ASSERT_TRUE(parseMarkers(f1, "f1.txt", progeny, "markers.txt", 3, ped, src).ok());
  }

  // The codes of marker row m, a missing one in the data as 'x' (its flag
  // must come with code '8' and only with it, and be in the index).
  std::string geno(const FamilyData& fam, int m) {
    std::string row;
    const std::size_t words = (static_cast<std::size_t>(fam.nMark) + 63) / 64;
    EXPECT_EQ(fam.missBits.size(), words * fam.nInd);
    for (int i = 0; i < fam.nInd; ++i) {
      const char g = fam.geno[m][i];
      EXPECT_EQ(missingInData(g), genoCode(g) == kMissingGeno);
      // Checks the index layout: progeny i's words start at i * words, and marker m is bit m % 64
      // of word m / 64.
      EXPECT_EQ(missingInData(g), ((fam.missBits[i * words + m / 64] >> (m % 64)) & 1) != 0);
      row += missingInData(g) ? 'x' : g;
    }
    return row;
  }
};

TEST_F(TwoFamilies, DropsUninformativeMarkersAndMissingTraits) {
  std::ostringstream out;
  FamilyData fam;
  Status s = readFamily(CrossType::F2, genome, ped, 0, names, ".", src, fam, out);
  ASSERT_TRUE(s.ok()) << s.message;
  // Family 1 keeps progeny 1, 3 and 4 (traits 1, 3, 5), giving mean 3 and variance 4. It keeps
  // markers M1 and M3, one on each chromosome.
  EXPECT_EQ(out.str(), "\n  ==>Family__0  nMark= 2  nInd_3  ymean= 3  yvari= 4");
  EXPECT_EQ(fam.nMark, 2);
  EXPECT_EQ(fam.markChr, (std::vector<int>{0, 1}));
  EXPECT_EQ(fam.markPos, (std::vector<double>{0, 20}));
  EXPECT_EQ(fam.nMarkPerChr, (std::vector<int>{1, 1}));
  EXPECT_EQ(fam.markFirst, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(fam.y, (std::vector<double>{1, 3, 5}));
  // The progeny with the missing trait (second) is gone from every row.
  EXPECT_EQ(geno(fam, 0), "02x");
  // M3's F1 is 21, so parent2's allele is 1: code 22 gives '0', 12 gives '1' and 11 gives '2'.
  EXPECT_EQ(geno(fam, 1), "012");

  std::ostringstream out2;
  FamilyData fam2;
  ASSERT_TRUE(readFamily(CrossType::F2, genome, ped, 1, names, ".", src, fam2, out2).ok());
  // Traits 2, 4, 6.5 have mean 4.1667 and variance 5.083, both printed truncated to two decimals.
  EXPECT_EQ(out2.str(), "\n  ==>Family__1  nMark= 2  nInd_3  ymean= 4.16  yvari= 5.08");
  EXPECT_EQ(fam2.markChr, (std::vector<int>{0, 1}));
  EXPECT_EQ(fam2.markPos, (std::vector<double>{10, 20}));
  // Family 2 keeps M2 (F1 23) and M3 (F1 13): codes 22, 23, 33 give "012", and codes 11, 33, 13
  // give "021".
  EXPECT_EQ(geno(fam2, 0), "012");
  EXPECT_EQ(geno(fam2, 1), "021");
}

TEST_F(TwoFamilies, ImpossibleGenotypesBecomeMissingInABackCross) {
  std::ostringstream out;
  FamilyData fam;
  ASSERT_TRUE(readFamily(CrossType::BC1, genome, ped, 0, names, ".", src, fam, out).ok());
  // BC1 cannot produce parent2's homozygote, so code 22 is flagged missing alongside the truly
  // missing -1.
  EXPECT_EQ(geno(fam, 0), "0xx");  // 22 is homozygous for parent2's allele
}

TEST_F(TwoFamilies, ReleasedCodesFreeOneFamilyAndAreNeverReadAgain) {
  std::ostringstream out;
  FamilyData fam;
  ASSERT_TRUE(readFamily(CrossType::F2, genome, ped, 0, names, ".", src, fam, out).ok());
  releaseFamilyCodes(src, 0);
  // Zero capacity shows the memory was freed, not just emptied.
  EXPECT_EQ(src.progCode[0].capacity(), 0u);
  // Family 2, marker index 2 (M3), progeny index 2 still reads 13.
  EXPECT_EQ(progenyCode(src, ped, 1, 2, 2), 13);  // the other family's codes stay
  EXPECT_EQ(readFamily(CrossType::F2, genome, ped, 0, names, ".", src, fam, out).message,
            "  The marker codes of Family_1 were released before use");
  EXPECT_TRUE(readFamily(CrossType::F2, genome, ped, 1, names, ".", src, fam, out).ok());
}

TEST_F(TwoFamilies, FamiliesTooSmallToStartAreRejected) {
  struct Case {
    const char* traits;
    const char* message;
  };
  const Case cases[] = {
      {"1 999 999 999  2 4 6",
       "  Error in file pheno.txt: Family_1 has 1 observed trait values; at least two are needed"},
      {"2 2 999 2  2 4 6",
       "  Error in file pheno.txt: the observed trait values of Family_1 are all equal; their "
       "variance is zero"},
      // finite values whose variance overflows
      {"1 999 1e300 -1e300  2 4 6",
       "  Error in file pheno.txt: the trait values of Family_1 are too large for a mean and a "
       "variance (progeny 3 holds 1e+300)"},
  };
  for (const Case& c : cases) {
    // A copy keeps the parsed markers while only the traits are replaced.
    FamilySource s2 = src;
    ASSERT_TRUE(parseTraits(c.traits, "pheno.txt", ped, s2).ok());
    std::ostringstream out;
    FamilyData fam;
    EXPECT_EQ(readFamily(CrossType::F2, genome, ped, 0, names, ".", s2, fam, out).message,
              c.message);
  }
}

TEST_F(TwoFamilies, MalformedMarkerFiles) {
  struct Case {
    const char* f1;
    const char* progeny;
    const char* message;
  };
  const Case cases[] = {
      {"M1 12 33\nM2 11 23\n", "M1 1 1 1 1 1 1 1 M2 1 1 1 1 1 1 1 M3 1 1 1 1 1 1 1",
       "  Error in file f1.txt: the file ends before the label of marker 3"},
      {"M1 12 133\n", "",
       "  Error in file f1.txt, line 1: the F1 code of Family_2 at marker 1 must be 0 .. 99"},
      {"M1 12 33\nM2 11 23\nM3 21 13\n", "M1 11 12 22 -2 11 11 11",
       "  Error in file markers.txt, line 1: the genotype of progeny 4 of Family_1 at marker 1 "
       "must be -1 .. 99"},
      {"M1 12 33\nM2 11 23\nM3 21 13\n", "M1 11 x2 22 -1 11 11",
       "  Error in file markers.txt, line 1: the genotype of progeny 2 of Family_1 at marker 1 "
       "must be a whole number, found \"x2\""},
      {"M1 12 33\nM2 11 23\nM3 21 13\n", "M1 11 12 22 -1 11 11",
       "  Error in file markers.txt: the file ends before the genotype of progeny 3 of Family_2 at "
       "marker 1"},
  };
  for (const Case& c : cases) {
    FamilySource s2;
    ASSERT_TRUE(parseTraits("1.0 999 3.0 5.0   2 4 6.5", "pheno.txt", ped, s2).ok());
    EXPECT_EQ(parseMarkers(c.f1, "f1.txt", c.progeny, "markers.txt", 3, ped, s2).message,
              c.message);
  }
  FamilySource s4;
  EXPECT_EQ(parseTraits("1.0 999 3.0 5.0  2 y 6", "pheno.txt", ped, s4).message,
            "  Error in file pheno.txt, line 1: the trait value of progeny 2 of Family_2 must be a "
            "number, found \"y\"");
  FamilySource s3;
  EXPECT_EQ(
      parseTraits("1.0 999 3.0 5.0  2 4", "pheno.txt", ped, s3).message,
      "  Error in file pheno.txt: the file ends before the trait value of progeny 3 of Family_2");
}

TEST_F(TwoFamilies, MissingFilesAreReportedInReadingOrder) {
  // The process id keeps concurrent test runs out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("e1_family_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    std::vector<const char*> present;
    const char* output;
    const char* message;
  };
  // The trait file is missing in the first case, so nothing is printed; in the others the console
  // line is already out when a marker file is found missing, the progeny file being looked for
  // before the F1 file.
  const Case cases[] = {
      {{"markers.txt", "f1.txt"}, "", "  The trait file is not found: pheno.txt"},
      {{"pheno.txt", "f1.txt"},
       "\n  ==>Family__0",
       "  The progeny marker file is not found: markers.txt"},
      {{"pheno.txt", "markers.txt"},
       "\n  ==>Family__0",
       "  The F1 marker file is not found: f1.txt"},
  };
  for (const Case& c : cases) {
    for (const char* name : {"pheno.txt", "markers.txt", "f1.txt"})
      std::filesystem::remove(dir / name);
    // The placeholder text parses as the seven traits; no marker file is parsed, because each case
    // with traits lacks one marker file and fails on opening.
    for (const char* name : c.present) std::ofstream(dir / name) << "1 2 3 4 5 6 7\n";
    // A fresh source makes readFamily look for every file on disk.
    FamilySource empty;
    std::ostringstream out;
    FamilyData fam;
    EXPECT_EQ(readFamily(CrossType::F2, genome, ped, 0, names, dir, empty, fam, out).message,
              c.message);
    EXPECT_EQ(out.str(), c.output);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
