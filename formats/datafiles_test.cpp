#include "formats/datafiles.h"

#include <gtest/gtest.h>

#include "formats/markerfiles.h"

namespace formats {
namespace {

TEST(GenomeFile, WrittenLinesReadBackAgainstTheDeclaredLayout) {
  const std::vector<int> nMarkPerChr = {3, 2};
  const int chr[] = {1, 1, 1, 2, 2}, num[] = {1, 2, 10, 1, 2};
  const double pos[] = {0, 12.345, 100, 0, 7.5};
  std::string text;
  for (int n = 0; n < 5; ++n) text += genomeLine(n, chr[n], num[n], pos[n]);
  text += kGenomeEnd;
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "   1   1   1M__1       0\n");
  GenomeMarkers m;
  ASSERT_TRUE(readGenomeMarkers(text, "genome.txt", nMarkPerChr, m).ok());
  EXPECT_EQ(m.markChr, (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(m.markPos, (std::vector<double>{0, 12.34, 100, 0, 7.5}));
  EXPECT_EQ(m.markName, (std::vector<std::string>{"1M__1", "1M__2", "1M_10", "2M__1", "2M__2"}));
}

TEST(GenomeFile, QuotesAHostileMarkerNameReadably) {
  const std::string name = "\x1b" + std::string(50, 'x');
  GenomeMarkers m;
  EXPECT_EQ(readGenomeMarkers("1 1 " + name + " 5 extra\n", "g.txt", {1}, m).message,
            "  Error in file g.txt, line 1: the line of marker \\x1B" + std::string(39, 'x') +
                "... must end after its position");
}

TEST(MarkerAndTraitFiles, WrittenRecordsReadBack) {
  // Two families of 2 and 21 progeny: the second wraps after 20 genotypes.
  const std::vector<int> famSize = {2, 21};
  std::string f1, prog, traits;
  for (int k = 0; k < 2; ++k) {
    f1 += markerLabel(0, k + 1) + kF1Gap + "12" + kF1Gap + "34" + kF1Gap + "\n";
    prog += markerLabel(0, k + 1) + " ";
    for (int f = 0; f < 2; ++f) {
      for (int i = 0; i < famSize[f]; ++i) {
        prog += (i == 1 ? "-1" : "11");
        prog += ' ';
        if (i % kGenotypesPerLine == kGenotypesPerLine - 1) prog += kGenotypeContinuation;
      }
      prog += '\n';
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
  EXPECT_EQ(markerLabel(0, 1), "  0M__1");
  MarkerCodes codes;
  ASSERT_TRUE(readMarkerTexts(f1, "f1.txt", prog, "markers.txt", 2, famSize, codes).ok());
  EXPECT_EQ(codes.f1Code, (std::vector<int>{12, 34, 12, 34}));
  ASSERT_EQ(codes.progCode.size(), 2u);
  EXPECT_EQ(codes.progCode[0], (std::vector<signed char>{11, -1, 11, -1}));
  ASSERT_EQ(codes.progCode[1].size(), 42u);
  EXPECT_EQ(codes.progCode[1][1], -1);
  EXPECT_EQ(codes.progCode[1][41], 11);
  std::vector<double> values;
  ASSERT_TRUE(readTraits(traits, "pheno.txt", famSize, values).ok());
  ASSERT_EQ(values.size(), 23u);
  EXPECT_EQ(values[0], 10.25);
  EXPECT_EQ(values[22], 30.25);
}

}  // namespace
}  // namespace formats
