/*
 * Feeds small csv texts through parseCsv and readCross to check how rows, codes and options are
 * read, which inputs are refused and with what message, and how findTrait and traitValues pick and
 * convert a trait column. Each text is read under the file name c.csv, and every expected message
 * begins with that name.
 */
#include "rqtl/cross.h"

#include <gtest/gtest.h>

namespace rqtl {
namespace {

// Fails the test if the text does not parse as csv, then returns readCross's message.
std::string read(const std::string& text, Cross& cross, const CodeOptions& codes = {}) {
  CsvTable table;
  EXPECT_EQ(parseCsv(text, table), "");
  return readCross(table, "c.csv", codes, cross);
}

TEST(Cross, MapRowIsTakenWhenItsPhenotypeFieldsAreEmpty) {
  const std::string head = "id,yield,m1,m2\n,,1,2\n";
  Cross withMap, withoutMap;
  ASSERT_EQ(read(head + ",,0,12.5\n1,10,A,B\n", withMap), "");
  EXPECT_TRUE(withMap.hasMap);
  EXPECT_EQ(withMap.nInd(), 1);
  EXPECT_EQ(withMap.markers[1].pos, 12.5);
  EXPECT_EQ(withMap.indLine, std::vector<int>{4});

  // The blank line between the two individuals is skipped, not counted as an individual.
  ASSERT_EQ(read(head + "1,10,A,B\n\n2,11,H,H\n", withoutMap), "");
  EXPECT_FALSE(withoutMap.hasMap);
  EXPECT_EQ(withoutMap.nInd(), 2);
  EXPECT_EQ(withoutMap.phenoNames, (std::vector<std::string>{"id", "yield"}));
  EXPECT_EQ(withoutMap.markers[0].chr, "1");
  EXPECT_EQ(withoutMap.markers[1].chr, "2");
}

TEST(Cross, GenotypeAndMissingCodesFollowTheOptions) {
  Cross c;
  // geno holds individual 1's five markers, then individual 2's; the empty field, "-" and "NA" all
  // read as missing.
  ASSERT_EQ(read("y,m1,m2,m3,m4,m5\n,1,1,1,1,1\n1,A,H,B,-,NA\n2,,A,A,A,A\n", c), "");
  const std::vector<signed char> expected{kGenoAA,      kGenoAB,      kGenoBB, kGenoMissing,
                                          kGenoMissing, kGenoMissing, kGenoAA, kGenoAA,
                                          kGenoAA,      kGenoAA};
  EXPECT_EQ(c.geno, expected);

  CodeOptions codes;
  codes.naStrings = {"?"};
  codes.genotypes = {"AA", "AB", "BB", "notBB", "notAA"};
  // "?" is the only missing-value string in this case.
  ASSERT_EQ(read("y,m1,m2,m3,m4\n,1,1,1,1\n1,AA,AB,BB,?\n", c, codes), "");
  EXPECT_EQ(c.geno, (std::vector<signed char>{kGenoAA, kGenoAB, kGenoBB, kGenoMissing}));
  // With other missing codes, "-" is no longer a missing value.
  EXPECT_NE(read("y,m1\n,1\n1,-\n", c, codes), "");
}

// Real R/qtl files: dominant codes in any of their forms are missing and
// counted; the markers of chromosome X are not read at all, whatever codes
// they hold.
TEST(Cross, DominantCodesAreMissingAndXMarkersAreNotRead) {
  Cross c;
  // m1 to m4 hold the dominant forms D, C, "not CC" and "Not-BB", which gives nDominant 4. Column
  // x1 is on X, so it stays missing for both individuals even though "AA" and "zz" are not codes
  // in use.
  ASSERT_EQ(
      read("y,m1,m2,m3,m4,m5,x1\n,1,1,1,1,1,X\n1,D,C,not CC,Not-BB,A,AA\n2,A,A,A,A,A,zz\n", c), "");
  EXPECT_EQ(c.nDominant, 4);
  EXPECT_EQ(c.geno, (std::vector<signed char>{kGenoMissing, kGenoMissing, kGenoMissing,
                                              kGenoMissing, kGenoAA, kGenoMissing, kGenoAA, kGenoAA,
                                              kGenoAA, kGenoAA, kGenoAA, kGenoMissing}));
  for (const char* f : {"not CC", "not-AA", "NOT BB", "D", "C"})
    EXPECT_TRUE(isDominantCode(f, CodeOptions{})) << f;
  for (const char* f : {"not", "notCC", "not C C", "A", "nothing"})
    EXPECT_FALSE(isDominantCode(f, CodeOptions{})) << f;
}

TEST(Cross, CodeOptionsAreSplitAndChecked) {
  EXPECT_EQ(splitList("-,NA"), (std::vector<std::string>{"-", "NA"}));
  // A trailing comma keeps an empty last item.
  EXPECT_EQ(splitList("NA,"), (std::vector<std::string>{"NA", ""}));
  EXPECT_EQ(splitList(""), std::vector<std::string>{});
  struct Case {
    std::array<std::string, 5> genotypes;
    const char* message;
  };
  const Case cases[] = {
      {{"A", "H", "B", "D", "C"}, ""},
      {{"AA", "AB", "BB", "notBB", "notAA"}, ""},
      {{"A", "A", "B", "D", "C"}, "genotype code \"A\" is given twice"},
      {{"A", "", "B", "D", "C"}, "genotype code 2 is empty"},
      {{"A", "H", "B", "-", "C"}, "genotype code \"-\" is also a missing value"},
  };
  for (const Case& c : cases) {
    CodeOptions codes;
    codes.genotypes = c.genotypes;
    EXPECT_EQ(checkCodes(codes), c.message) << c.genotypes[1];
  }
}

TEST(Cross, MalformedFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // Messages are checked by prefix, so a case may give only the start of a long message.
  const Case cases[] = {
      {"unknown code", "y,m1\n,1\n1,Q\n",
       "c.csv, line 3: marker \"m1\" has the unknown code \"Q\"; the genotype codes are \"A\" "
       "\"H\" "
       "\"B\" (dominant \"D\" \"C\", read as missing), missing values are empty or \"-\" \"NA\""},
      {"not a dominant form", "y,m1\n,1\n1,not\n", "c.csv, line 3: marker \"m1\" has the unknown"},
      {"short row", "y,m1,m2\n,1,1\n1,A\n", "c.csv, line 3: has 2 fields, the first row 3"},
      {"marker without chromosome", "y,m1,m2\n,1,\n1,A,A\n",
       "c.csv, line 2: marker \"m2\" has no chromosome"},
      {"no phenotype", "m1,m2\n1,1\nA,A\n", "c.csv, line 2: the first column must be a phenotype"},
      {"no marker", "y,z\n,\n1,2\n", "c.csv, line 2: no marker column"},
      {"map not numeric", "y,m1\n,1\n,abc\n1,A\n",
       "c.csv, line 3: the map position of marker \"m1\" is not a number: \"abc\""},
      {"negative position", "y,m1\n,1\n,-2\n1,A\n",
       "c.csv, line 3: the map position of marker \"m1\" is negative"},
      {"no individual", "y,m1\n,1\n,0\n", "c.csv: holds no individual"},
      {"one row", "y,m1\n", "c.csv: needs a row of column names and a row of chromosomes"},
  };
  for (const Case& c : cases) {
    Cross cross;
    const std::string e = read(c.text, cross);
    EXPECT_EQ(e.substr(0, std::string(c.message).size()), c.message) << c.name << ": " << e;
  }
}

TEST(Cross, TraitIsFoundByNameOrNumberAndMissingValuesStayMissing) {
  Cross c;
  // Columns id, "2" and wt are phenotypes; m1 is the only marker.
  ASSERT_EQ(read("id,2,wt,m1\n,,,1\n1,5,7.5,A\n2,6,NA,A\n3,7,,A\n4,8,-,B\n", c), "");
  int col = -1;
  EXPECT_EQ(findTrait(c, "", col), "");
  EXPECT_EQ(col, 0);
  EXPECT_EQ(findTrait(c, "wt", col), "");
  EXPECT_EQ(col, 2);
  EXPECT_EQ(findTrait(c, "2", col), "");  // a column named "2" wins over column number 2
  EXPECT_EQ(col, 1);
  // No column is named "3", so it is read as a number and picks the third column, index 2.
  EXPECT_EQ(findTrait(c, "3", col), "");
  EXPECT_EQ(col, 2);
  EXPECT_EQ(findTrait(c, "4", col),
            "c.csv: trait column 4 does not exist; the file has 3 phenotype columns");
  EXPECT_EQ(findTrait(c, "height", col), "c.csv: no phenotype column is named \"height\"");

  std::vector<double> y;
  std::vector<bool> miss;
  ASSERT_EQ(traitValues(c, 2, CodeOptions{}, y, miss), "");
  // "NA", the empty field and "-" all count as missing.
  EXPECT_EQ(miss, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(y[0], 7.5);

  Cross bad;
  ASSERT_EQ(read("y,m1\n,1\n1.5,A\nabc,A\n", bad), "");
  EXPECT_EQ(traitValues(bad, 0, CodeOptions{}, y, miss),
            "c.csv, line 4: the trait \"y\" is not a number: \"abc\"");
}

}  // namespace
}  // namespace rqtl
