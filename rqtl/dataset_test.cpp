/*
 * Tests family argument parsing and buildDataSet on small crosses written as csv text. Each case
 * goes through parseCsv and readCross with default codes. The csv rows read: the header, a
 * chromosome row, an optional position row, and then one row per individual with its trait first.
 */
#include "rqtl/dataset.h"

#include <gtest/gtest.h>

namespace rqtl {
namespace {

// Parses and reads one cross. The EXPECT checks record a failure but still return the cross, so a
// broken input shows up in both checks and later asserts.
Cross cross(const std::string& text, const std::string& name = "c.csv") {
  CsvTable table;
  EXPECT_EQ(parseCsv(text, table), "");
  Cross c;
  EXPECT_EQ(readCross(table, name, CodeOptions{}, c), "") << name;
  return c;
}

std::string build(const std::vector<Cross>& crosses, int crossType, DataSet& data,
                  std::vector<std::string>& warnings, const std::string& trait = "") {
  std::vector<FamilyArg> famArgs;
  for (std::size_t f = 0; f < crosses.size(); ++f)
    famArgs.push_back(FamilyArg{crosses[f].fileName, static_cast<int>(f), static_cast<int>(f) + 1});
  return buildDataSet(crosses, famArgs, crossType, trait, CodeOptions{}, data, warnings);
}

TEST(FamilyArg, SplitsFileAndFoundersAtTheLastTwoColons) {
  struct Case {
    const char* arg;
    const char* file;
    int p1, p2;
    bool ok;
  };
  // The drive-letter case shows that only the last two colons split. The failing cases cover a
  // single colon, equal founders, a negative or non-numeric index and an empty file name.
  const Case cases[] = {
      {"a.csv:0:1", "a.csv", 0, 1, true}, {"C:/data/a.csv:3:12", "C:/data/a.csv", 3, 12, true},
      {"a.csv:1", "", 0, 0, false},       {"a.csv:1:1", "", 0, 0, false},
      {"a.csv:-1:2", "", 0, 0, false},    {"a.csv:x:2", "", 0, 0, false},
      {":0:1", "", 0, 0, false},
  };
  for (const Case& c : cases) {
    FamilyArg s;
    const std::string e = parseFamilyArg(c.arg, s);
    EXPECT_EQ(e.empty(), c.ok) << c.arg << ": " << e;
    if (!c.ok) continue;
    EXPECT_EQ(s.file, c.file);
    EXPECT_EQ(s.parent1, c.p1);
    EXPECT_EQ(s.parent2, c.p2);
  }
}

TEST(DataSet, ImpossibleGenotypesOfEachCrossTypeAreCountedAsMissing) {
  // Each individual carries A, H, B and a missing value once.
  const Cross c =
      cross("y,m1,m2,m3,m4\n,1,1,1,1\n,0,5,10,15\n1,A,H,B,-\n2,H,B,-,A\n3,B,-,A,H\n4,-,A,H,B\n");
  struct Case {
    int crossType;
    const char* warning;  // empty: none
  };
  const Case cases[] = {
      {kDHL,
       "Warning: 4 genotypes that a DHL family cannot have are read as missing by the engine"},
      {kBC1,
       "Warning: 4 genotypes that a BC1 family cannot have are read as missing by the engine"},
      {kBC2,
       "Warning: 4 genotypes that a BC2 family cannot have are read as missing by the engine"},
      {kF2, ""},
      {kRIL,
       "Warning: 4 genotypes that a RIL family cannot have are read as missing by the engine"},
  };
  for (const Case& k : cases) {
    DataSet d;
    std::vector<std::string> w;
    ASSERT_EQ(build({c}, k.crossType, d, w), "") << k.crossType;
    EXPECT_EQ(w, k.warning[0] ? std::vector<std::string>{k.warning} : std::vector<std::string>{})
        << k.crossType;
    // The missing code alone makes missingGeno true, even for F2.
    EXPECT_TRUE(d.missingGeno);
    // Marker by marker, the individuals' codes as read.
    EXPECT_EQ(d.geno[0 * 4 + 0], kGenoAA);
    EXPECT_EQ(d.geno[1 * 4 + 1], kGenoBB);
    EXPECT_EQ(d.geno[3 * 4 + 3], kGenoBB);
    EXPECT_EQ(d.geno[3 * 4 + 0], kGenoMissing);
  }
}

TEST(DataSet, MarkersAreGroupedByChromosomeAndSortedByPosition) {
  // Markers a, c and e lie on chromosome 2 at 30, 10 and 10 cM, b and d on chromosome 1 at 5 and 0
  // cM, and x1 on X.
  const Cross c =
      cross("y,a,b,c,d,e,x1\n,2,1,2,1,2,X\n,30,5,10,0,10,3\n1,A,H,B,A,H,A\n2,B,B,H,A,A,B\n");
  DataSet d;
  std::vector<std::string> w;
  ASSERT_EQ(build({c}, kF2, d, w), "");
  EXPECT_EQ(d.chrName, (std::vector<std::string>{"2", "1"}));  // order of first appearance
  // Chromosome 2 comes first and sorts to c, e, a, with c ahead of e at the tied 10 cM by column
  // order. Chromosome 1 gives d, b.
  EXPECT_EQ(d.markName, (std::vector<std::string>{"c", "e", "a", "d", "b"}));
  EXPECT_EQ(d.markPos, (std::vector<double>{10, 10, 30, 0, 5}));
  EXPECT_EQ(d.markChr, (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(d.nMarkPerChr, (std::vector<int>{3, 2}));
  EXPECT_EQ(d.chrLen, (std::vector<double>{30, 5}));
  // Genotypes follow their markers: marker a (third now) of both individuals.
  EXPECT_EQ(d.geno[2 * 2 + 0], kGenoAA);
  EXPECT_EQ(d.geno[2 * 2 + 1], kGenoBB);
  EXPECT_EQ(w,
            std::vector<std::string>{
                "Warning: 1 marker on chromosome X left out (the model has no sex chromosomes)"});
  EXPECT_FALSE(d.missingGeno);
}

TEST(DataSet, WithoutAMapRowMarkersAreSpacedEvenly) {
  // Only a chromosome row follows the header: a and b lie on chromosome 1, and c and the
  // blank-named marker on chromosome 2.
  const Cross c = cross("y,a,b,c,name with blank\n,1,1,2,2\n1,A,H,B,A\n2,B,A,H,A\n");
  DataSet d;
  std::vector<std::string> w;
  ASSERT_EQ(build({c}, kF2, d, w), "");
  // Each chromosome restarts at 0 cM and places its markers 5 cM apart, so both lengths are 5.
  EXPECT_EQ(d.markPos, (std::vector<double>{0, 5, 0, 5}));
  EXPECT_EQ(d.chrLen, (std::vector<double>{5, 5}));
  EXPECT_EQ(d.markName[3], "name_with_blank");
  // The map-row warning is the only one, since the cross has no X marker and a trait clear of 0.
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find("no map row"), std::string::npos);
}

TEST(DataSet, FamiliesMustShareOneMap) {
  const std::string one = "y,m1,m2\n,1,1\n,0,10\n1,A,B\n2,B,A\n";
  struct Case {
    const char* name;
    const char* other;
    const char* message;
  };
  // a.csv has two markers on chromosome 1 at 0 and 10 cM, and each case changes one thing in
  // b.csv.
  const Case cases[] = {
      {"name", "y,m1,mX\n,1,1\n,0,10\n1,A,B\n2,B,A\n",
       "b.csv: marker 2 (\"mX\") differs from a.csv: it is named \"m2\" there but \"mX\" here"},
      {"chromosome", "y,m1,m2\n,1,2\n,0,10\n1,A,B\n2,B,A\n",
       "b.csv: marker 2 (\"m2\") differs from a.csv: it lies on chromosome \"1\" there but on "
       "\"2\" here"},
      {"position", "y,m1,m2\n,1,1\n,0,12\n1,A,B\n2,B,A\n",
       "b.csv: marker 2 (\"m2\") differs from a.csv: it lies at 10 cM there but at 12 cM here"},
      {"count", "y,m1\n,1\n,0\n1,A\n2,B\n", "b.csv: has 1 markers, a.csv has 2"},
      {"map row", "y,m1,m2\n,1,1\n1,A,B\n2,B,A\n", "b.csv: has no map row, a.csv has one"},
  };
  for (const Case& k : cases) {
    DataSet d;
    std::vector<std::string> w;
    const std::string e = build({cross(one, "a.csv"), cross(k.other, "b.csv")}, kF2, d, w);
    // Only the message's start is compared, so the text after the failing fact is left free.
    EXPECT_EQ(e.substr(0, std::string(k.message).size()), k.message) << k.name << ": " << e;
  }
}

TEST(DataSet, MissingTraitsStayAsMissingIndividuals) {
  // NA in a.csv and - in b.csv are both read as missing. b.csv also has an id column, so its trait
  // is chosen by the name "y".
  const Cross a = cross("y,m1\n,1\n,0\n10,A\nNA,H\n12,B\n", "a.csv");
  const Cross b = cross("id,y,m1\n,,1\n,,0\n1,-,A\n2,20,B\n3,22,H\n", "b.csv");
  DataSet d;
  std::vector<std::string> w;
  ASSERT_EQ(build({a, b}, kF2, d, w, "y"), "");
  EXPECT_EQ(d.famSize, (std::vector<int>{3, 3}));
  // Missing individuals keep their slots, so famSize counts them and traitMissing has six entries.
  EXPECT_EQ(d.traitMissing, (std::vector<bool>{false, true, false, true, false, false}));
  EXPECT_EQ(d.nPar, 3);
  EXPECT_EQ(d.parent1, (std::vector<int>{0, 1}));
  EXPECT_EQ(d.parent2, (std::vector<int>{1, 2}));
}

TEST(DataSet, FoundersWithoutFamilyAreReported) {
  // Only a chromosome row follows the header, so this cross has no map row. Its trait mean of 10.5
  // lies well above its sd of about 0.71, so no shift warning appears.
  const Cross c = cross("y,m1\n,1\n10,A\n11,B\n");
  DataSet d;
  std::vector<std::string> w;
  // The same cross is used twice as two families with founders (4,1) and (1,3).
  ASSERT_EQ(buildDataSet({c, c}, {FamilyArg{"c.csv", 4, 1}, FamilyArg{"c.csv", 1, 3}}, kF2, "",
                         CodeOptions{}, d, w),
            "");
  EXPECT_EQ(d.nPar, 5);
  ASSERT_EQ(w.size(), 2u);  // the map row is missing, too
  EXPECT_EQ(w[1],
            "Warning: founders 0, 2 have no family; the founders are numbered 0 .. 4 from the "
            "largest index given");
}

TEST(DataSet, TraitsTheEngineCannotStartFromAreRefused) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // Most cases fail at a trait check, but "only X" and "chromosome too long" fail while the map is
  // built.
  const Case cases[] = {
      {"one observed", "y,m1\n,1\n10,A\nNA,B\n",
       "c.csv (Family_1): has 1 observed values of trait \"y\"; at least two are needed"},
      {"all equal", "y,m1\n,1\n10,A\n10,B\n",
       "c.csv (Family_1): all observed values of trait \"y\" are equal"},
      {"999", "y,m1\n,1\n999,A\n998,B\n1000,H\n",
       "c.csv, line 3: a trait value of 999 would be read as missing by the engine"},
      {"not a number", "y,m1\n,1\n1e,A\n10,B\n", "c.csv, line 3: the trait \"y\" is not a number"},
      {"only X", "y,m1\n,X\n10,A\n11,B\n", "c.csv: no marker is left outside chromosome X"},
      {"too large", "y,m1\n,1\n1e300,A\n-1e300,B\n",
       "c.csv (Family_1): the values of trait \"y\" are too large"},
      {"chromosome too long", "y,m1,m2\n,1,2\n,0,100001\n10,A,A\n11,B,B\n",
       "c.csv: chromosome \"2\" reaches 100001 cM; the engine accepts at most 100000 cM"},
  };
  for (const Case& k : cases) {
    DataSet d;
    std::vector<std::string> w;
    const std::string e = build({cross(k.text)}, kF2, d, w);
    EXPECT_EQ(e.substr(0, std::string(k.message).size()), k.message) << k.name << ": " << e;
  }
}

}  // namespace
}  // namespace rqtl

namespace rqtl {
namespace {

TEST(DataSet, ShiftIsARoundNumberOnlyWhereTheMeanIsNotClearOfZero) {
  struct Case {
    double minMean, sd, shift;
  };
  // For 0.9 and 1, 5 sd - 0.9 = 4.1 rounds up to 5. For -150 and 2, need 160 rounds up to 200. For
  // -0.002 and 0.001, need 0.007 rounds up to 0.01.
  const Case cases[] = {
      {10.0, 1.0, 0.0}, {1.0, 1.0, 0.0},    {0.9, 1.0, 5.0},       {-3.0, 1.0, 10.0},
      {0.0, 4.0, 20.0}, {-150, 2.0, 200.0}, {-0.002, 0.001, 0.01}, {-1000, 0.5, 2000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(traitShiftFor(c.minMean, c.sd), c.shift) << c.minMean << " " << c.sd;
}

// A trait of negative means (a log ratio) is scaled, then shifted so that
// every family mean lies well above 0; dominant codes are counted once.
TEST(DataSet, ScaledAndShiftedTraitKeepsItsSpread) {
  // Family a's D and family b's "not CC" are the two dominant codes counted in the last warning.
  const Cross a = cross("y,m1\n,1\n-0.4,A\n-0.2,D\n-0.3,H\n");
  const Cross b = cross("y,m1\n,1\n0.1,not CC\n0.3,B\n", "b.csv");
  DataSet d;
  std::vector<std::string> w;
  // A scale of 10 turns a's values into -4, -2 and -3 with mean -3 and sd 1. b's values become 1
  // and 3 with mean 2 and sd about 1.414.
  ASSERT_EQ(buildDataSet({a, b}, {FamilyArg{"c.csv", 0, 1}, FamilyArg{"b.csv", 1, 2}}, kF2, "",
                         CodeOptions{}, d, w, 10.0),
            "");
  EXPECT_EQ(d.traitScale, 10.0);
  EXPECT_EQ(d.traitShift, 20.0);  // smallest mean -3, largest sd 1.41: 5 sd lies 10.07 above it
  ASSERT_EQ(d.trait.size(), 5u);
  // Adding 20 to each scaled value gives these numbers, family a first.
  const double expected[] = {16, 18, 17, 21, 23};
  for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(d.trait[j], expected[j]) << j;
  EXPECT_EQ(d.traitName, "y");
  // The warnings follow buildDataSet's steps: map, then shift, then dominant codes.
  EXPECT_EQ(w, (std::vector<std::string>{
                   "Warning: the files have no map row; the markers are placed 5 cM apart in "
                   "column order. Add a row of positions for a real map.",
                   "Warning: the smallest family mean of trait \"y\" is -3 (standard deviation up "
                   "to 1.41421); the engine's family means lie above 0, so 20 is added to every "
                   "value (recorded in import_names.txt)",
                   "Warning: 2 dominant genotypes (not-AA or not-BB) are read as missing"}));
}

}  // namespace
}  // namespace rqtl
