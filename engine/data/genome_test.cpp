#include "engine/data/genome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

GenomeMap layout(std::vector<int> nMark, std::vector<double> len) {
  AnalysisSettings set;
  set.nChr = static_cast<int>(nMark.size());
  set.nMarkPerChr = nMark;
  set.chrLen = len;
  set.binRes = 2;
  GenomeMap g;
  setGenomeLayout(set, g);
  return g;
}

TEST(GenomeLayout, RunningSumsOfLengths) {
  GenomeMap g = layout({3, 0, 2}, {100.5, 20, 150});
  EXPECT_EQ(g.nMarkTot, 5);
  EXPECT_EQ(g.chrStart, (std::vector<double>{0.0, 100.5, 120.5}));
  EXPECT_DOUBLE_EQ(g.genomeLen, 270.5);
  EXPECT_DOUBLE_EQ(g.maxChrLen, 150.0);
}

TEST(Genome, RenumbersChromosomesInOrderOfAppearance) {
  // As the simulator writes it, with a trailing " -999" line that is ignored;
  // the labels need not start at 1, and the last chromosome has one marker.
  GenomeMap g = layout({2, 0, 3, 1}, {50, 10, 60, 5});
  const char* text =
      "   1   7   7M__1    0\n"
      "   2   7   7M__2   25.5  \n"
      "   3   3   3M__1    0\n"
      "   4   3   3M__2   30\n"
      "   5   3   3M__3   30\r\n"
      "   6   9   9M__1    4\n"
      "\n -999\n";
  Status s = parseGenome(text, "genome.txt", g);
  ASSERT_TRUE(s.ok()) << s.message;
  EXPECT_EQ(g.markChr, (std::vector<int>{0, 0, 2, 2, 2, 3}));
  EXPECT_EQ(g.markPos, (std::vector<double>{0, 25.5, 0, 30, 30, 4}));
  EXPECT_EQ(g.markName[1], "7M__2");
}

TEST(Genome, MalformedFilesNameTheProblem) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      // fewer marker lines than declared
      {"1 1 a 0\n2 1 b 5\n3 2 c 0\n",
       "  Error in file g.txt: the file ends before the marker number of marker line 4"},
      // a chromosome with fewer markers than declared
      {"1 1 a 0\n2 2 b 0\n3 2 c 5\n4 2 d 6\n",
       "  Error in file g.txt, line 2: chromosome 1 of the parameter file has 2 markers, but the "
       "file gives 1 before chromosome 2"},
      // a chromosome with more markers than declared
      {"1 1 a 0\n2 1 b 5\n3 1 c 7\n4 2 d 6\n",
       "  Error in file g.txt, line 3: chromosome 1 of the parameter file has 2 markers, but the "
       "file has more on chromosome 1"},
      {"1 1 a 0\n2 1 b 5\n3 2 c 0\n4 1 d 6\n",
       "  Error in file g.txt, line 4: chromosome 2 of the parameter file has 2 markers, but the "
       "file gives 1 before chromosome 1"},
      {"1 1 a 0 x\n",
       "  Error in file g.txt, line 1: the line of marker a must end after its position"},
      {"1 1 a 5\n2 1 b 4\n",
       "  Error in file g.txt, line 2: marker b lies before the marker above it; "
       "markers must be ordered by position"},
      {"1 1 a -1\n", "  Error in file g.txt, line 1: the position of marker a must be at least 0"},
      {"1 1 a 0\n2 1 b 1e300\n3 2 c 0\n4 2 d 6\n",
       "  Error in file g.txt: marker b at 1e+300 cM lies beyond the end of chromosome 1 (50 cM)"},
      {"1 one a 0\n",
       "  Error in file g.txt, line 1: the chromosome of marker line 1 must be a whole number, "
       "found \"one\""},
  };
  for (const Case& c : cases) {
    GenomeMap g = layout({2, 2}, {50, 50});
    EXPECT_EQ(parseGenome(c.text, "g.txt", g).message, c.message) << c.text;
  }
}

TEST(Genome, MissingFile) {
  GenomeMap g = layout({1}, {10});
  EXPECT_EQ(readGenome(std::filesystem::temp_directory_path(), "no_such_genome_e1.txt", g).message,
            "  The genome file is not found: no_such_genome_e1.txt");
}

// A folder or a device in place of the file is refused like a missing file:
// reading it would fail or never end.
TEST(Genome, OnlyRegularFilesAreRead) {
  GenomeMap g = layout({1}, {10});
  EXPECT_EQ(readGenome("/", "tmp", g).message, "  The genome file is not found: tmp");
  EXPECT_EQ(readGenome("/dev", "zero", g).message, "  The genome file is not found: zero");
}

}  // namespace
}  // namespace engine
