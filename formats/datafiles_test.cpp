/*
 * Checks that the data-file writers and readers agree. Genome lines from genomeLine are read back
 * through readGenomeMarkers and readGenomeLayout, and the layout reader's error messages are
 * checked one case at a time. F1 and progeny records built from markerLabel and the layout
 * constants are read back through readMarkerTexts. Trait text from traitField and traitFileText is
 * read back through readTraits in both spellings, and under a comma-decimal locale, whose written
 * text must not change.
 */
#include "formats/datafiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/markerfiles.h"
#include "numerics/comma_locale.h"
#include "numerics/textfmt.h"

namespace formats {
namespace {

TEST(GenomeFile, WrittenLinesReadBackAgainstTheDeclaredLayout) {
  const std::vector<int> nMarkPerChr = {3, 2};
  const int chr[] = {1, 1, 1, 2, 2}, num[] = {1, 2, 10, 1, 2};
  const double pos[] = {0, 12.345, 100, 0, 7.5};
  std::string text;
  for (int n = 0; n < 5; ++n) text += genomeLine(n, chr[n], num[n], pos[n]);
  text += kGenomeEnd;
  // Marker 0 is written as number 1 on chromosome 1 with name "1M__1", and its position 0 is
  // written as a plain "0" right-justified to 8 characters.
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "   1   1   1M__1       0\n");
  GenomeMarkers m;
  ASSERT_TRUE(readGenomeMarkers(text, "genome.txt", nMarkPerChr, m).ok());
  // The file's chromosome labels 1 and 2 come back 0-based, as 0 and 1.
  EXPECT_EQ(m.markChr, (std::vector<int>{0, 0, 0, 1, 1}));
  // The round trip keeps two decimals, so 12.345 (stored slightly below 12.345) comes back as
  // 12.34.
  EXPECT_EQ(m.markPos, (std::vector<double>{0, 12.34, 100, 0, 7.5}));
  // The name is the chromosome, "M" and the number within it filled with '_' to 3 characters:
  // chromosome 1, number 10 gives "1M_10".
  EXPECT_EQ(m.markName, (std::vector<std::string>{"1M__1", "1M__2", "1M_10", "2M__1", "2M__2"}));
}

TEST(GenomeFile, QuotesAHostileMarkerNameReadably) {
  // The token after the position makes the line fail, and the message quotes the name readably:
  // the escape byte is shown as \x1B, and the name is cut after its first 40 bytes and followed by
  // "...".
  const std::string name = "\x1b" + std::string(50, 'x');
  GenomeMarkers m;
  EXPECT_EQ(readGenomeMarkers("1 1 " + name + " 5 extra\n", "g.txt", {1}, m).message,
            "  Error in file g.txt, line 1: the line of marker \\x1B" + std::string(39, 'x') +
                "... must end after its position");
}

TEST(GenomeFile, LayoutComesFromTheFileUpToItsEndRecord) {
  std::string text;
  const int chr[] = {1, 1, 1, 2, 2};
  const double pos[] = {0, 12.345, 100, 0, 7.5};
  for (int n = 0; n < 5; ++n) text += genomeLine(n, chr[n], n + 1, pos[n]);
  GenomeLayout g;
  // Reading stops at the " -999" line, so the junk line after it is never looked at.
  ASSERT_TRUE(readGenomeLayout(text + kGenomeEnd + "junk after the end\n", "g.txt", g).ok());
  EXPECT_EQ(g.nMarkPerChr, (std::vector<int>{3, 2}));
  EXPECT_EQ(g.markers.markChr, (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(g.markers.markPos.back(), 7.5);
  // Without the end record the file ends with its last marker, as for the engine.
  ASSERT_TRUE(readGenomeLayout(text, "g.txt", g).ok());
  EXPECT_EQ(g.nMarkPerChr, (std::vector<int>{3, 2}));
  // Chromosomes are numbered in order of appearance, whatever their labels.
  ASSERT_TRUE(readGenomeLayout("1 7 a 0\n2 3 b 5\n", "g.txt", g).ok());
  EXPECT_EQ(g.markers.markChr, (std::vector<int>{0, 1}));
}

// A non-numeric position names the marker by its line count, the later checks name it by its name.
// A line cut short reports the end of the file with no line number, and a line holding only "
// -999" counts as no marker at all.
TEST(GenomeFile, LayoutReaderRefusesBadFilesWithTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "  Error in file g.txt: the file holds no marker line"},
      {" -999\n", "  Error in file g.txt: the file holds no marker line"},
      {"1 1 a 0\n2 1 b x\n",
       "  Error in file g.txt, line 2: the position of marker line 2 must be a number, found "
       "\"x\""},
      {"1 1 a 0\n2 1\n",
       "  Error in file g.txt: the file ends before the marker name of marker line 2"},
      {"1 1 a 0 5\n",
       "  Error in file g.txt, line 1: the line of marker a must end after its position"},
      {"1 1 a -1\n", "  Error in file g.txt, line 1: the position of marker a must be at least 0"},
      {"1 1 a 5\n2 1 b 4\n",
       "  Error in file g.txt, line 2: marker b lies before the marker above it; markers must be "
       "ordered by position"},
      {"1 1 a 0\n2 2 b 0\n3 1 c 9\n",
       "  Error in file g.txt, line 3: chromosome 1 appears again after other chromosomes; its "
       "markers must be contiguous"},
  };
  for (const auto& c : cases) {
    // Marks which case text a failed expectation belongs to.
    SCOPED_TRACE(c.text);
    GenomeLayout g;
    EXPECT_EQ(readGenomeLayout(c.text, "g.txt", g).message, c.message);
  }
}

TEST(MarkerAndTraitFiles, WrittenRecordsReadBack) {
  // Two families of 2 and 21 progeny: the second wraps after 20 genotypes.
  const std::vector<int> famSize = {2, 21};
  std::string f1, prog, traits;
  for (int k = 0; k < 2; ++k) {
    // Each F1 record holds one code per family, "12" for the first and "34" for the second.
    f1 += markerLabel(0, k + 1) + kF1Gap + "12" + kF1Gap + "34" + kF1Gap + "\n";
    prog += markerLabel(0, k + 1) + " ";
    for (int f = 0; f < 2; ++f) {
      for (int i = 0; i < famSize[f]; ++i) {
        // Progeny 1 of each family is missing (-1) on every marker.
        prog += (i == 1 ? "-1" : "11");
        prog += ' ';
        // A continuation follows every 20th genotype, so the second family of 21 wraps once,
        // before its last genotype.
        if (i % kGenotypesPerLine == kGenotypesPerLine - 1) prog += kGenotypeContinuation;
      }
      prog += '\n';
      // Only the second family starts with the indent.
      if (f == 0) prog += kFamilyIndent;
    }
  }
  for (int f = 0; f < 2; ++f) {
    for (int i = 0; i < famSize[f]; ++i) {
      traits += traitField(10.25 + i);
      if (i % kTraitsPerLine == kTraitsPerLine - 1) traits += '\n';
    }
    traits += "\n\n";
  }
  // Chromosome 0 takes 3 characters, right-justified, before "M".
  EXPECT_EQ(markerLabel(0, 1), "  0M__1");
  MarkerCodes codes;
  ASSERT_TRUE(readMarkerTexts(f1, "f1.txt", prog, "markers.txt", 2, famSize, codes).ok());
  // F1 codes run marker after marker, one per family: {12, 34} for each of the two markers.
  EXPECT_EQ(codes.f1Code, (std::vector<int>{12, 34, 12, 34}));
  ASSERT_EQ(codes.progCode.size(), 2u);
  // progCode holds one vector per family, with each marker's genotypes one after another: family 0
  // has 2 progeny × 2 markers = 4 codes, and progeny 1 is -1 on each marker.
  EXPECT_EQ(codes.progCode[0], (std::vector<signed char>{11, -1, 11, -1}));
  ASSERT_EQ(codes.progCode[1].size(), 42u);
  EXPECT_EQ(codes.progCode[1][1], -1);
  // Index 41 is progeny 20 of marker 1 (1 × 21 + 20).
  EXPECT_EQ(codes.progCode[1][41], 11);
  std::vector<double> values;
  ASSERT_TRUE(readTraits(traits, "pheno.txt", famSize, values).ok());
  ASSERT_EQ(values.size(), 23u);
  EXPECT_EQ(values[0], 10.25);
  // Index 22 is the last progeny of the second family (i = 20), so 10.25 + 20.
  EXPECT_EQ(values[22], 30.25);
}

// Trait values of every width, from one character to the widest double, in
// both spellings: the text reads back to as many values (no two touch), the
// exact spelling to the very same doubles, and six digits keep their bytes.
TEST(TraitFile, ValuesOfEveryWidthStayApartAndReadBack) {
  // The values cover signed zero, the missing code 999, values that need 17 significant digits, a
  // tiny negative value, the largest double, and (added below) 10^d/7 for d from 1 to 17.
  std::vector<double> values = {0.0,
                                -0.0,
                                5,
                                12.5,
                                999,
                                -1.25,
                                123.456,
                                0.1 + 0.2,
                                6.925125549360334,
                                4.572689,
                                1e-7,
                                -2.2250738585072014e-308,
                                std::numeric_limits<double>::max(),
                                1.0 / 3};
  for (int digits = 1; digits <= 17; ++digits) values.push_back(std::pow(10.0, digits) / 7);
  // The families cover an empty one, a single value, exactly ten (a line end followed by the
  // family end), and the remaining 20.
  const std::vector<int> famSize = {0, 1, 10, static_cast<int>(values.size()) - 11};
  for (RealForm form : {RealForm::sixDigits, RealForm::exact}) {
    const std::string text = traitFileText(famSize, values, form);
    std::vector<double> back;
    ASSERT_TRUE(readTraits(text, "pheno.txt", famSize, back).ok());
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (form == RealForm::exact) {
        EXPECT_EQ(back[j], values[j]) << j;
      } else {
        // Six digits cannot restore the double, so both sides are compared as formatted text.
        EXPECT_EQ(numerics::fmtG(back[j]), numerics::fmtG(values[j])) << j;
      }
    }
  }
  // The simulator's layout: 6-wide fields and two blanks, ten to a line, each
  // family closed by an empty line.
  EXPECT_EQ(traitFileText({2, 0}, {10.25, 9}, RealForm::sixDigits), " 10.25       9  \n\n\n\n");
  // A value wider than 6 characters is not cut and still gets its two blanks.
  EXPECT_EQ(traitFileText({1}, {6.925125549360334}, RealForm::exact), "6.925125549360334  \n\n");
  const std::string ten = traitFileText({10}, std::vector<double>(10, 1.5), RealForm::sixDigits);
  // The tenth value's blanks, its line end, then the family's "\n\n".
  EXPECT_EQ(ten.substr(ten.size() - 5), "  \n\n\n");
}

// The reference texts are made before the comma locale is set, then made again under it and
// compared.
TEST(TraitFile, WrittenAndReadTheSameUnderACommaLocale) {
  const std::vector<double> values = {10.25, 0.5, 999, 6.925125549360334};
  const std::string sixDigits = traitFileText({4}, values, RealForm::sixDigits);
  const std::string exact = traitFileText({4}, values, RealForm::exact);
  const numerics::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << numerics::CommaLocale::kMissing;
  EXPECT_EQ(traitFileText({4}, values, RealForm::sixDigits), sixDigits);
  EXPECT_EQ(traitFileText({4}, values, RealForm::exact), exact);
  // Genome positions keep '.' under the comma locale as well.
  EXPECT_EQ(genomeLine(0, 1, 1, 12.5), "   1   1   1M__1    12.5\n");
  std::vector<double> back;
  ASSERT_TRUE(readTraits(exact, "pheno.txt", {4}, back).ok());
  EXPECT_EQ(back, values);
}

}  // namespace
}  // namespace formats
