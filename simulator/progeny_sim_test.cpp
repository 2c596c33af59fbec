#include "simulator/progeny_sim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace simulator {
namespace {

// A small data set on one or more chromosomes; every QTL allele has value 1,
// so that each QTL a progeny passes adds exactly 2 to its trait.
struct Walk {
  SimulationSettings s;
  MarkerMap map;
  AlleleTables t;
  std::vector<char> alleles;
  std::vector<int> qtlChr;
  Progeny pr;
  std::string markerFile, console;

  Walk(int code, std::vector<std::array<int, 3>> fams, std::vector<double> len,
       std::vector<int> marks, std::vector<int> qtlCount = {}, std::vector<double> qtlPos = {}) {
    s.crossCode = code;
    s.nPar = 4;
    s.nFam = static_cast<int>(fams.size());
    for (const auto& f : fams) {
      s.famSize.push_back(f[0]);
      s.parent1.push_back(f[1]);
      s.parent2.push_back(f[2]);
    }
    s.nChr = static_cast<int>(len.size());
    s.chrLen = len;
    s.nMarkPerChr = marks;
    for (int m : marks) s.nMarkTot += m;
    s.nQtlPerChr = qtlCount.empty() ? std::vector<int>(len.size(), 0) : qtlCount;
    s.nQtlTot = static_cast<int>(qtlPos.size());
    s.qtlPos = qtlPos;
    s.nAllele.assign(qtlPos.size(), 4);
    s.qtlVar.assign(qtlPos.size(), 1.0);
    EXPECT_EQ(layMarkers(s, map), "");
    qtlChr = qtlChromosomes(s);
    sizeAlleleTables(s, t);
    std::fill(t.value.begin(), t.value.end(), 1.0);
    alleles = founderAlleles(s.nMarkTot, s.nPar);
  }

  void run(int seed = -9) {
    numerics::Rng rng;
    rng.seed = seed;
    startProgeny(s, rng, pr);
    std::ostringstream file, out;
    walkMarkers(s, map, qtlChr, placeQtl(s, map, qtlChr), t, alleles, rng, pr, file, out);
    markerFile = file.str();
    console = out.str();
  }

  // Genotype tokens of one marker record (records start with a label token).
  std::vector<std::vector<std::string>> records() const {
    std::vector<std::vector<std::string>> recs;
    std::istringstream in(markerFile);
    for (std::string tok; in >> tok;) {
      if (tok.find('M') != std::string::npos) {
        recs.emplace_back();
      } else {
        recs.back().push_back(tok);
      }
    }
    return recs;
  }
};

TEST(ProgenySim, GenotypesFollowTheCrossType) {
  struct Case {
    int code, par1, par2;
    std::set<std::string> genotypes;  // exactly the codes that occur
  };
  const Case cases[] = {
      {1, 2, 3, {"22", "33"}},
      {2, 0, 1, {"00", "01"}},
      {3, 0, 1, {"10", "11"}},
      {4, 2, 3, {"22", "23", "32", "33"}},
  };
  for (const Case& c : cases) {
    Walk su(c.code, {{60, c.par1, c.par2}}, {100, 80}, {6, 5});
    su.s.residualVar = 1.0;
    su.run();
    std::set<std::string> seen;
    for (const auto& rec : su.records()) seen.insert(rec.begin(), rec.end());
    EXPECT_EQ(seen, c.genotypes) << c.code;
  }
}

TEST(ProgenySim, RecombinationFollowsHaldaneAndChromosomesAreIndependent) {
  // Markers 0.1 cM apart, then a new chromosome, then markers 200 cM apart.
  const int n = 4000;
  Walk su(1, {{n, 0, 1}}, {0.1, 200}, {2, 2});
  su.run();
  auto recs = su.records();
  ASSERT_EQ(recs.size(), 4u);
  auto changes = [&](int k) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += recs[k][i] != recs[k + 1][i];
    return count;
  };
  // Expected counts n * H(d): 4, 2000 and 1963; sd at most sqrt(n / 4) = 32.
  EXPECT_LE(changes(0), 20);
  EXPECT_NEAR(changes(1), 2000, 160);
  EXPECT_NEAR(changes(2), n * haldane(200), 160);
  EXPECT_NEAR(haldane(200), 0.5 * (1 - std::exp(-4.0)), 1e-15);
}

TEST(ProgenySim, MarkerRecordLayout) {
  // Founders that share a parent give "00" whatever the draws.
  Walk su(4, {{25, 0, 0}, {7, 0, 0}, {0, 0, 0}}, {10}, {1});
  su.run();
  std::string g20, g5, g7;
  for (int i = 0; i < 20; ++i) g20 += "00 ";
  for (int i = 0; i < 5; ++i) g5 += "00 ";
  for (int i = 0; i < 7; ++i) g7 += "00 ";
  EXPECT_EQ(su.markerFile,
            "  0M__1 " + g20 + "\n         " + g5 + "\n        " + g7 + "\n        \n");

  // With a QTL at the start, each genotype is written after the line break,
  // so the twentieth progeny opens the continuation line.
  Walk q(4, {{25, 0, 0}}, {10}, {1}, {1}, {0});
  q.run();
  EXPECT_EQ(q.markerFile, "  0M__1 " + g20.substr(3) + "\n         00 " + g5 + "\n");
}

TEST(ProgenySim, QtlPlacementAndReports) {
  // Markers at 0, 10, 20, 30, 40 on chromosome 0 (length 40) and 0, 25, 50 on
  // chromosome 1. QTL in file order: 35 (inside 30-40), 0 (at the start),
  // 20 (at an inner marker: interval 10-20), 7 and 3 (both inside 0-10),
  // then on chromosome 1: 50 (at its last marker: interval 25-50).
  Walk su(1, {{3, 0, 1}}, {40, 50}, {5, 3}, {5, 1}, {35, 0, 20, 7, 3, 50});
  const auto events = placeQtl(su.s, su.map, su.qtlChr);
  std::vector<std::tuple<long long, bool, int>> got;
  for (const auto& e : events) got.emplace_back(e.marker, e.atStart, e.qtl);
  EXPECT_EQ(got, (std::vector<std::tuple<long long, bool, int>>{{0, true, 1},
                                                                {0, false, 4},
                                                                {0, false, 3},
                                                                {1, false, 2},
                                                                {3, false, 0},
                                                                {6, false, 5}}));
  su.run();
  EXPECT_EQ(su.console,
            "\n  ==>QTL_ 1 at   0cM linked to a marker is at   0cM on chr0"
            "\n  ==>QTL__4 at  3cM flanked by markers at   0cM and  10cM on chr0"
            "\n  ==>QTL__3 at  7cM flanked by markers at   0cM and  10cM on chr0"
            "\n  ==>QTL__2 at 20cM flanked by markers at  10cM and  20cM on chr0"
            "\n  ==>QTL__0 at 35cM flanked by markers at  30cM and  40cM on chr0"
            "\n  ==>QTL__5 at 50cM flanked by markers at  25cM and  50cM on chr1");
  // Every QTL acts: six QTL, each adding 2 (residual variance 0).
  for (const auto& p : su.pr.ind) EXPECT_EQ(p.y, 12.0);
}

TEST(ProgenySim, QtlBeyondTheLastMarkerActsThere) {
  Walk su(4, {{5, 0, 1}}, {100, 100}, {3, 2}, {1, 1}, {10, 0});
  su.map.markPos = {0, 40, 80, 0, 100};  // the first chromosome ends 20 cM past its last marker
  su.s.qtlPos = {90, 0};
  const auto events = placeQtl(su.s, su.map, su.qtlChr);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].marker, 2);
  EXPECT_FALSE(events[0].atStart);
  su.run();
  EXPECT_EQ(su.console,
            "\n  ==>QTL_ 0 at  90cM linked to a marker is at  80cM on chr0"
            "\n  ==>QTL_ 1 at   0cM linked to a marker is at   0cM on chr1");
  for (const auto& p : su.pr.ind) EXPECT_EQ(p.y, 4.0);
}

TEST(ProgenySim, TraitAndResidualFileLayout) {
  // Residual variance 0: every residual is 0 (never -0) and every trait 10.
  Walk su(4, {{7, 0, 1}, {10, 0, 1}, {25, 0, 1}}, {10}, {2});
  su.run();
  std::ostringstream traits, residuals;
  EXPECT_EQ(writeTraitFile(traits, su.s, su.pr), 0.0);
  formats::writeResidualLog(residuals, su.s.famSize, traitValues(su.pr));
  auto rep = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  const std::string t = "    10  ", row = rep(t, 10) + "\n";
  EXPECT_EQ(traits.str(), rep(t, 7) + "\n\n" + row + "\n\n" + row + row + rep(t, 5) + "\n\n");
  const std::string e = "         0", erow = rep(e, 10) + "\n";
  // A family's lines break after its own tenth value: the family of 10
  // continues the line of the family of 7.
  std::string expected(1, '\n');
  expected += rep(e, 7) + erow + erow + erow + rep(e, 5);
  EXPECT_EQ(residuals.str(), expected);
}

TEST(ProgenySim, SummaryShares) {
  SimulationSettings s;
  s.nPar = 4;
  s.nFam = 6;
  std::ostringstream shares, none;
  writeSummary(shares, s, 2.0, 0.5, 450);
  EXPECT_EQ(shares.str(),
            "\n  ==>Percent total QTL variance_:    0.75"
            "\n  ==>Percent residual vaiance___:    0.25"
            "\n  ==>Number of founder parents__:       4"
            "\n  ==>Number of mapping families_:       6"
            "\n  ==>Total number of progenies__:     450");
  // No variance at all (a single progeny, or identical values).
  writeSummary(none, s, 0.0, 0.0, 1);
  EXPECT_EQ(none.str().substr(0, 84),
            "\n  ==>Percent total QTL variance_:       0"
            "\n  ==>Percent residual vaiance___:       1");
}

}  // namespace
}  // namespace simulator
