/*
 * Checks the genome stage on settings built by hand. genome() fills only the chromosome fields,
 * and genomeLines lays the markers, writes the genome file and splits it into lines. The tests fix
 * the exact line text, the name padding, truncation to two decimals and exact marker counts at
 * close spacing. They also cover the console line format and the order of QTL chromosomes.
 */
#include "simulator/genome_sim.h"

#include <gtest/gtest.h>

#include <sstream>

namespace simulator {
namespace {

SimulationSettings genome(std::vector<double> len, std::vector<int> marks,
                          std::vector<int> qtl = {}) {
  SimulationSettings s;
  s.nChr = static_cast<int>(len.size());
  s.chrLen = len;
  s.nMarkPerChr = marks;
  s.nQtlPerChr = qtl.empty() ? std::vector<int>(len.size(), 0) : qtl;
  for (int m : marks) s.nMarkTot += m;
  return s;
}

std::vector<std::string> genomeLines(const SimulationSettings& s) {
  MarkerMap map;
  EXPECT_EQ(layMarkers(s, map), "");
  std::ostringstream file;
  writeGenomeFile(file, map);
  std::vector<std::string> lines;
  std::istringstream in(file.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(GenomeSim, TwoChromosomesOfHundredAndFifty) {
  auto lines = genomeLines(genome({100, 50}, {11, 6}));
  // 11 + 6 marker lines, then the empty line and " -999".
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "   1   1   1M__1       0");
  EXPECT_EQ(lines[1], "   2   1   1M__2      10");
  EXPECT_EQ(lines[10], "  11   1   1M_11     100");
  EXPECT_EQ(lines[11], "  12   2   2M__1       0");
  EXPECT_EQ(lines[16], "  17   2   2M__6      50");
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], " -999");
}

TEST(GenomeSim, PositionsAreTruncatedToTwoDecimals) {
  auto lines = genomeLines(genome({100}, {4}));
  ASSERT_EQ(lines.size(), 6u);
  // 100/3 is 33.333... and 200/3 is 66.666..., shown as 33.33 and 66.66. The digits are cut off,
  // not rounded.
  EXPECT_EQ(lines[1], "   2   1   1M__2    33.33");
  EXPECT_EQ(lines[2], "   3   1   1M__3    66.66");
  EXPECT_EQ(lines[3], "   4   1   1M__4     100");
}

TEST(GenomeSim, MarkerNamesAndWideNumbers) {
  // Chromosome 3 with 100 markers and chromosome 12 with 5: names 3M100 and 12M__5.
  std::vector<double> len(12, 10.0);
  std::vector<int> marks(12, 1);
  marks[2] = 100;
  len[2] = 990;
  marks[11] = 5;
  auto lines = genomeLines(genome(len, marks));
  // Chromosome 3 follows two single-marker chromosomes, so its 100th marker is genome-wide number
  // 102 at 99 × 10 = 990 cM.
  EXPECT_EQ(lines[2 + 99], " 102   3   3M100     990");
  // 2 + 100 + 8 markers precede chromosome 12, so its 5th marker is number 115, at the end of its
  // 10 cM.
  EXPECT_EQ(lines[114], " 115  12  12M__5      10");
  EXPECT_EQ(underscoreField(7, 3), "__7");
  EXPECT_EQ(underscoreField(1234, 3), "1234");
  EXPECT_EQ(markerLabel(0, 1), "  0M__1");
  EXPECT_EQ(markerLabel(11, 10), " 11M_10");
}

TEST(GenomeSim, EveryChromosomeGetsExactlyItsMarkerCount) {
  // Spacings of 0.5 cM or less would place markers up to length + 0.5.
  const std::pair<SimulationSettings, std::vector<double>> cases[] = {
      {genome({2}, {5}), {0, 0.5, 1, 1.5, 2}},
      {genome({1}, {11}), {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
      {genome({50}, {1}), {0}},
  };
  for (const auto& [s, expected] : cases) {
    MarkerMap map;
    ASSERT_EQ(layMarkers(s, map), "");
    ASSERT_EQ(map.markPos.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_NEAR(map.markPos[k], expected[k], 1e-9);
      EXPECT_EQ(map.markNum[k], static_cast<int>(k) + 1);
    }
  }
}

TEST(GenomeSim, ConsoleReportPerChromosome) {
  std::vector<double> len(11, 150.0);
  std::vector<int> marks(11, 16), qtl(11, 0);
  qtl[0] = 1;
  std::ostringstream out;
  reportChromosomes(out, genome(len, marks, qtl));
  const std::string text = out.str();
  // The 50 characters span the first line and the newline that opens the second: every line starts
  // with a newline.
  EXPECT_EQ(text.substr(0, 50), "\n  ==>Chr__0 is 150cM long with 16 markers  1 QTL\n");
  EXPECT_NE(text.find("\n  ==>Chr__9 is 150cM"), std::string::npos);
  EXPECT_NE(text.find("\n  ==>Chr_10 is 150cM long with 16 markers  0 QTL"), std::string::npos);
  // The report ends on "QTL" with no newline after it.
  EXPECT_EQ(text.back(), 'L');
}

TEST(GenomeSim, QtlChromosomesFollowTheCountsInOrder) {
  EXPECT_EQ(qtlChromosomes(genome({10, 10, 10}, {2, 2, 2}, {2, 0, 1})),
            (std::vector<int>{0, 0, 2}));
}

}  // namespace
}  // namespace simulator
