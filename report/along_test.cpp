// Founder effects along the chromosomes: the bin means of a hand-made chain
// with known values, and a simulated QTL whose high founder leads at its bin.
#include "report/along.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "report/report.h"
#include "report/testrun.h"
#include "report/writers.h"

namespace report {
namespace {

ChainQtl qtl(int chr, double pos, std::vector<double> values) {
  ChainQtl q;
  q.chr = chr;
  q.pos = pos;
  q.alVal = std::move(values);
  return q;
}

ChainSample sample(std::vector<ChainQtl> qtls) {
  ChainSample s;
  s.qtl = std::move(qtls);
  return s;
}

TEST(EffectsAlong, MeansOfTheSampledQtlInEachBin) {
  // Chromosomes of 10 and 5 cM in 2 cM bins: the second's last bin is 1 cM
  // wide (centre 4.5). Two chains are pooled; at least two draws keep a bin.
  ChainFile a, b;
  a.samples = {sample({qtl(1, 3.0, {1, -1}), qtl(2, 5.0, {4, -4})}),
               sample({qtl(1, 2.0, {3, -3}), qtl(1, 3.9, {2, -2})}),  // two in one bin: both
               sample({qtl(1, 9.0, {7, -7})}),                        // alone in its bin
               sample({})};
  b.samples = {sample({qtl(2, 4.2, {0, 0}), qtl(3, 1.0, {9, 9}), qtl(1, 2.5, {1, 2, 3})}),
               sample({qtl(1, -0.5, {5, -5}), qtl(1, 0.5, {1, -1})})};  // clamped into bin 0
  const std::vector<AlongBin> bins = effectsAlong({&a, &b}, {10, 5}, 2, 2, 2);
  struct Want {
    int chromosome;
    double positionCM;
    int nDraws;
    std::vector<double> mean;
  };
  const std::vector<Want> want{{1, 1.0, 2, {3, -3}}, {1, 3.0, 3, {2, -2}}, {2, 4.5, 2, {2, -2}}};
  ASSERT_EQ(bins.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(bins[i].chromosome, want[i].chromosome) << i;
    EXPECT_DOUBLE_EQ(bins[i].positionCM, want[i].positionCM) << i;
    EXPECT_EQ(bins[i].nDraws, want[i].nDraws) << i;
    ASSERT_EQ(bins[i].mean.size(), 2u) << i;
    EXPECT_DOUBLE_EQ(bins[i].mean[0], want[i].mean[0]) << i;
    EXPECT_DOUBLE_EQ(bins[i].mean[1], want[i].mean[1]) << i;
  }
  // The default floor leaves every one of these bins out; no chain, no bins.
  EXPECT_TRUE(effectsAlong({&a, &b}, {10, 5}, 2, 2).empty());
  EXPECT_TRUE(effectsAlong({}, {10, 5}, 2, 2, 1).empty());
}

TEST(EffectsAlong, TableAndFigureNameTheFoundersAndSkipChromosomesWithoutBins) {
  Report r;
  r.nPar = 2;
  r.chromosomes = {{1, 10, {2, 8}, 2, {}}, {2, 5, {}, 2, {}}};
  r.effectsAlong = {{1, 3, 12, {0.5, -0.5}}};
  EXPECT_EQ(effectsAlongTable(r),
            "chromosome\tposition_cM\tfounder\tmean\tn_draws\n"
            "1\t3\t0\t0.5\t12\n"
            "1\t3\t1\t-0.5\t12\n");
  r.names.founders = {"B6", "CAST<1>"};
  r.names.scale = 2;
  r.names.trait = "bp";
  r.namesFound = true;
  const std::string svg = effectsAlongSvg(r, 1);
  EXPECT_NE(svg.find("CAST&lt;1&gt;"), std::string::npos) << svg;
  EXPECT_NE(svg.find("(bp units)"), std::string::npos) << svg;
  // Effects in the trait's units (engine values over the scale of 2), and
  // the number of sampled QTL behind each point.
  EXPECT_NE(svg.find("B6 at 3 cM: 0.25, 12 sampled QTL"), std::string::npos) << svg;
  EXPECT_EQ(effectsAlongSvg(r, 2), "");
  EXPECT_NE(effectsAlongHtml(r).find("Founder effects along"), std::string::npos);
  // Values no axis can hold: the figure says so and the notes name it.
  r.effectsAlong.push_back({2, 2.5, 20, {1.7e308, -1.7e308}});
  r.names.scale = 1;
  EXPECT_NE(effectsAlongSvg(r, 2).find("not drawn"), std::string::npos);
  EXPECT_EQ(undrawablePlots(r), std::vector<std::string>{"the founder effects along chromosome 2"});
  r.effectsAlong.clear();
  EXPECT_EQ(effectsAlongTable(r), "");
  EXPECT_EQ(effectsAlongHtml(r), "");
}

TEST(EffectsAlong, TheFounderWithTheHighAlleleLeadsAtTheSimulatedQtl) {
  // One QTL at 30 cM on chromosome 1; founder 3 alone carries the high allele.
  testing::RunSetup rs;
  rs.qtl = {{1, 30.0, 2, 0.3, {-0.5, 0.9}, {0, 0, 0, 1}}};
  rs.putativeChr = {1};
  rs.putativeNAl = 2;
  rs.varAlNum = 'n';
  const std::filesystem::path dir = testing::freshDir("along");
  ASSERT_EQ(testing::simulateAndAnalyse(dir, rs), "");
  Report r;
  ASSERT_EQ(buildReport({dir}, ReportOptions{}, r), "");
  ASSERT_FALSE(r.effectsAlong.empty());
  const AlongBin* top = &r.effectsAlong.front();
  for (const AlongBin& b : r.effectsAlong)
    if (b.nDraws > top->nDraws) top = &b;
  EXPECT_EQ(top->chromosome, 1);
  EXPECT_NEAR(top->positionCM, 30.0, 6.0);
  EXPECT_EQ(std::max_element(top->mean.begin(), top->mean.end()) - top->mean.begin(), 3);
  for (const AlongBin& b : r.effectsAlong) EXPECT_GE(b.nDraws, kMinAlongDraws);
  ASSERT_EQ(writeReportFiles(r, dir / "report"), "");
  EXPECT_NE(testing::readFile(dir / "report" / "effects_along.tsv").find("1\t"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace report
