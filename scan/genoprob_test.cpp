// Genotype probabilities, scan positions and support intervals on cases small
// enough to work out by hand.
#include "scan/genoprob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/haldane.h"
#include "scan/scan.h"

namespace scan {
namespace {

// One progeny, a marker at 0 cM seen as parent1's homozygote (or the
// heterozygote in a back cross to parent2) and nothing else known: the
// probability of keeping that genotype 10 cM away, by cross type.
TEST(GenoProbs, ChainOfEachCrossTypeFromOneObservedMarker) {
  const double r = numerics::haldane(10.0);
  const double rRil = 2 * r / (1 + 2 * r);
  struct Case {
    CrossType cross;
    char seen;    // genotype at 0 cM
    double keep;  // P(the same genotype at 10 cM)
  } cases[] = {{CrossType::DHL, '0', 1 - r},
               {CrossType::BC1, '0', 1 - r},
               {CrossType::BC2, '1', 1 - r},
               {CrossType::F2, '0', (1 - r) * (1 - r)},
               {CrossType::RIL, '2', 1 - rRil}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cross));
    const char g[1] = {c.seen};
    ChainInput in;
    in.crossType = c.cross;
    in.posCM = {0.0, 10.0};
    in.obs = {g, nullptr};
    in.nInd = 1;
    in.errorProb = 0.0;
    std::vector<double> prob;
    genoProbs(in, prob);
    const int n = stateCount(c.cross);
    const int s = stateOf(c.cross, c.seen);
    ASSERT_GE(s, 0);
    EXPECT_DOUBLE_EQ(prob[s], 1.0);
    EXPECT_NEAR(prob[n + s], c.keep, 1e-12);
  }
}

TEST(GenoProbs, MissingGenotypesAndErrorsAreHandledByTheModel) {
  // F2, markers at 0, 20 and 40 cM. A missing middle genotype gives the same
  // probabilities as no marker there; an error probability lets a genotype
  // that contradicts both neighbours be doubted.
  const char aa[2] = {'0', '0'}, mid[2] = {'8', '2'};
  ChainInput in;
  in.crossType = CrossType::F2;
  in.posCM = {0.0, 20.0, 40.0};
  in.obs = {aa, mid, aa};
  in.nInd = 2;
  in.errorProb = 1e-4;
  std::vector<double> prob, none;
  genoProbs(in, prob);
  in.obs = {aa, nullptr, aa};
  genoProbs(in, none);
  for (int k = 0; k < 3 * 2 * 3; ++k) {
    if (k % 6 < 3) {
      EXPECT_NEAR(prob[k], none[k], 1e-15) << k;  // progeny 0, middle missing
    }
  }
  const double* p1 = prob.data() + (1 * 2 + 1) * 3;  // progeny 1 at 20 cM
  EXPECT_GT(p1[2], 0.5);  // seen as parent2's homozygote: believed, but not surely
  EXPECT_LT(p1[2], 1.0 - 1e-3);
  EXPECT_NEAR(p1[0] + p1[1] + p1[2], 1.0, 1e-12);
}

TEST(Positions, GridAndMarkersMergeInOrder) {
  engine::GenomeMap g;
  g.nChr = 2;
  g.chrLen = {10.0, 4.0};
  g.nMarkTot = 3;
  g.markChr = {0, 0, 1};
  g.markPos = {2.5, 5.0, 0.0};
  struct Case {
    double step;
    std::vector<std::pair<int, double>> want;  // chromosome and cM
  } cases[] = {
      {0.0, {{0, 2.5}, {0, 5.0}, {1, 0.0}}},
      {5.0, {{0, 0.0}, {0, 2.5}, {0, 5.0}, {0, 10.0}, {1, 0.0}}},
      {3.0, {{0, 0.0}, {0, 2.5}, {0, 3.0}, {0, 5.0}, {0, 6.0}, {0, 9.0}, {1, 0.0}, {1, 3.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const std::vector<Position> pos = scanPositions(g, c.step);
    ASSERT_EQ(pos.size(), c.want.size());
    for (std::size_t j = 0; j < pos.size(); ++j) {
      EXPECT_EQ(pos[j].chr, c.want[j].first);
      EXPECT_DOUBLE_EQ(pos[j].cM, c.want[j].second);
    }
    EXPECT_EQ(pos[0].marker >= 0, c.step == 0.0);
  }
}

TEST(Peaks, SupportIntervalEndsWhereTheLodHasDroppedBy1Point5) {
  std::vector<Position> pos;
  for (int j = 0; j < 8; ++j) pos.push_back({0, 10.0 * j, -1});
  struct Case {
    std::vector<double> lod;
    int peak;
    double low, high;
  } cases[] = {
      {{0.1, 1.0, 2.5, 4.0, 3.0, 2.4, 2.6, 0.2}, 3, 20, 50},  // the dip at 50 ends it
      {{5.0, 4.0, 3.0, 2.0, 1.0, 0.5, 0.0, 0.0}, 0, 0, 20},   // peak at the start
      {{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.2}, 7, 0, 70},   // flat: the whole chromosome
  };
  for (const Case& c : cases) {
    const Peak p = peakOf(pos, c.lod, 0, 8);
    EXPECT_EQ(p.index, c.peak);
    EXPECT_DOUBLE_EQ(p.lowCM, c.low);
    EXPECT_DOUBLE_EQ(p.highCM, c.high);
  }
}

}  // namespace
}  // namespace scan
