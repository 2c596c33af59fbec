// Chain files of a model with covariates: the effects end each sample's first
// row and read back with the rest of the sample unchanged.
#include <gtest/gtest.h>

#include <sstream>

#include "formats/chainfile.h"

namespace {

TEST(ChainFileCovariates, EffectsReadBackWithEverySampleLayout) {
  struct Case {
    const char* name;
    ChainLayout layout;
    std::vector<ChainSample> samples;
  };
  const std::vector<std::string> labels = {"block:B", "a_long_covariate_name", "weight"};
  // Samples of one founder row shape each; a beta of exactly 1 in a sample
  // without QTL must not pass for a QTL row.
  std::vector<ChainSample> withQtl(3);
  withQtl[0].logL = -512.5;
  withQtl[0].resVar = {0.875};
  withQtl[0].qtl = {ChainQtl{1, 12.25, 2, 0.125, {0.5, -0.5}}, ChainQtl{2, 3.5, 2, 1, {1, -1}}};
  withQtl[1].logL = -510.25;
  withQtl[2].logL = -509.75;
  withQtl[2].resVar = {1.25};
  withQtl[2].qtl = {ChainQtl{2, 67.5, 1, 0.5, {0, 0}}};
  std::vector<ChainSample> noQtl(2);
  noQtl[0].logL = -80.75;
  noQtl[0].resVar = {0.5, 2.25};
  noQtl[0].famMean = {3.5, 4};
  noQtl[1] = noQtl[0];
  const Case cases[] = {
      {"type 1, one variance", ChainLayout{true, true, true, true, 2, 0}, withQtl},
      {"no QTL, per-family variances", ChainLayout{false, false, false, false, 0, 2}, noQtl},
  };
  const std::vector<std::vector<double>> beta = {{1, -0.25, 2.5}, {1, 2, 3}, {-1.5, 0, 0.0625}};
  for (const Case& c : cases) {
    std::string text = chainHeaderLine(c.layout, labels);
    for (std::size_t k = 0; k < c.samples.size(); ++k)
      text += chainSampleRows(c.layout, 1000 + 10 * static_cast<int>(k), c.samples[k], beta[k]);
    std::istringstream in(text);
    ChainFile back;
    ASSERT_EQ(readChainFile(in, back), "") << c.name << "\n" << text;
    EXPECT_EQ(back.covLabels, labels) << c.name;
    ASSERT_EQ(back.samples.size(), c.samples.size()) << c.name;
    for (std::size_t k = 0; k < c.samples.size(); ++k) {
      EXPECT_EQ(back.beta[k], beta[k]) << c.name << " sample " << k;
      EXPECT_EQ(back.samples[k].logL, c.samples[k].logL) << c.name;
      EXPECT_EQ(back.samples[k].resVar, c.samples[k].resVar) << c.name;
      EXPECT_EQ(back.samples[k].famMean, c.samples[k].famMean) << c.name;
      ASSERT_EQ(back.samples[k].qtl.size(), c.samples[k].qtl.size()) << c.name;
      for (std::size_t q = 0; q < c.samples[k].qtl.size(); ++q)
        EXPECT_EQ(back.samples[k].qtl[q].alVal, c.samples[k].qtl[q].alVal) << c.name;
    }
  }
}

// A sample that announces more QTL rows than follow, cut by a row of one
// value: the reader stops at that line and keeps the samples before it.
TEST(ChainFileCovariates, AShortRowWhereAQtlRowIsDueEndsTheReading) {
  const ChainLayout layout{true, true, true, true, 2, 0};
  ChainSample s;
  s.logL = -5;
  s.resVar = {1};
  s.qtl = {ChainQtl{1, 2, 2, 0.5, {1, -1}}, ChainQtl{2, 3, 2, 0.5, {1, -1}}};
  std::string rows = chainSampleRows(layout, 10, s, {0.25});
  rows = rows.substr(0, rows.find('\n') + 1) + "17\n";  // the second QTL row cut to one value
  std::istringstream in(chainHeaderLine(layout, {"weight"}) + chainSampleRows(layout, 0, s, {1}) +
                        rows);
  ChainFile back;
  const std::string message = readChainFile(in, back);
  EXPECT_NE(message.find("line 5"), std::string::npos) << message;
  EXPECT_EQ(back.samples.size(), 1u);
}

TEST(ChainFileCovariates, WithoutCovariatesTheRowsAreUnchanged) {
  const ChainLayout layout{true, false, false, true, 2, 0};
  ChainSample s;
  s.logL = -5;
  s.resVar = {1};
  s.qtl = {ChainQtl{1, 2, 0, 0, {1, -1}}};
  EXPECT_EQ(chainSampleRows(layout, 10, s, {}), chainSampleRows(layout, 10, s));
  EXPECT_EQ(chainHeaderLine(layout, {}), chainHeaderLine(layout));
}

}  // namespace
