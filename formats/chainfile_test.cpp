#include "formats/chainfile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Values below are exact at the written decimals, so they read back equal.
ChainQtl qtl(int chr, double pos, int nAl, double sigQ, std::vector<double> alVal) {
  return ChainQtl{chr, pos, nAl, sigQ, std::move(alVal)};
}

void expectSame(const ChainFile& back, const ChainLayout& layout,
                const std::vector<ChainSample>& samples, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(back.withQtl, layout.withQtl);
  EXPECT_EQ(back.hasNAl, layout.hasNAl);
  EXPECT_EQ(back.hasSigQ, layout.hasSigQ);
  EXPECT_EQ(back.singleVar, layout.singleVar);
  EXPECT_EQ(back.nPar, layout.withQtl ? layout.nPar : 0);
  ASSERT_EQ(back.samples.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const ChainSample& a = samples[i];
    const ChainSample& b = back.samples[i];
    EXPECT_EQ(b.logL, a.logL) << i;
    EXPECT_EQ(b.resVar, a.resVar) << i;
    EXPECT_EQ(b.famMean, a.famMean) << i;
    ASSERT_EQ(b.qtl.size(), a.qtl.size()) << i;
    for (size_t q = 0; q < a.qtl.size(); ++q) {
      EXPECT_EQ(b.qtl[q].chr, a.qtl[q].chr);
      EXPECT_EQ(b.qtl[q].pos, a.qtl[q].pos);
      EXPECT_EQ(b.qtl[q].nAl, layout.hasNAl ? a.qtl[q].nAl : 0);
      EXPECT_EQ(b.qtl[q].sigQ, layout.hasSigQ ? a.qtl[q].sigQ : 0);
      EXPECT_EQ(b.qtl[q].alVal, a.qtl[q].alVal);
    }
  }
}

// Every combination of the optional columns: analysis without QTL, type 1
// with and without sampled allele numbers, type 2; random or fixed QTL
// model; one or per-family residual variances; samples with none, one and
// several QTL.
TEST(ChainFileWriter, SamplesReadBackAsWritten) {
  struct Case {
    const char* name;
    ChainLayout layout;
    std::vector<ChainSample> samples;
  };
  const std::vector<Case> cases = {
      {"no QTL, one variance",
       {false, false, false, true, 0, 3},
       {{-1200.5, {0.75}, {10.25, 9.5, -0.0625}, {}}, {-1199.25, {1.5}, {10, 9, 8}, {}}}},
      {"no QTL, per-family variances",
       {false, false, false, false, 0, 2},
       {{-80.75, {0.5, 2.25}, {3.5, 4}, {}}}},
      {"type 1, variable alleles, random, one variance",
       {true, true, true, true, 3, 0},
       {{-512.5, {0.875}, {}, {qtl(1, 12.25, 2, 0.125, {0.5, 0.5, -1})}},
        {-510.25, {}, {}, {}},
        {-509.75,
         {1.25},
         {},
         {qtl(2, 67.5, 3, 0.5, {-1, 0, 1}), qtl(1, 0, 1, 0.0625, {0, 0, 0}),
          qtl(3, 149.75, 2, 2, {0.25, -0.125, -0.125})}}}},
      {"type 1, fixed alleles, fixed model, per-family variances",
       {true, false, false, false, 2, 0},
       {{-33.5, {0.5, 1.5, 2.5}, {}, {qtl(1, 5.5, 0, 0, {0.25, -0.25}), qtl(1, 6, 0, 0, {1, -1})}},
        {-34, {0.25, 0.75, 1}, {}, {qtl(2, 1.25, 0, 0, {0, 0})}}}},
      {"type 2, random, per-family variances",
       {true, false, true, false, 4, 0},
       {{-70.25,
         {2, 3},
         {},
         {qtl(1, 40.5, 0, 1.5, {1, 2, -1.5, -1.5}), qtl(2, 3.25, 0, 0.25, {0, 0, 0, 0})}}}},
  };
  for (const Case& c : cases) {
    std::string text = chainHeaderLine(c.layout);
    int iteration = 1000;
    for (const ChainSample& s : c.samples) text += chainSampleRows(c.layout, iteration += 10, s);
    std::istringstream in(text);
    ChainFile back;
    ASSERT_EQ(readChainFile(in, back), "") << c.name << "\n" << text;
    expectSame(back, c.layout, c.samples, c.name);
  }
}

TEST(ChainFileWriter, HeaderNamesTheColumnsInWriterWidths) {
  EXPECT_EQ(chainHeaderLine({true, true, true, true, 2, 0}),
            "    logL   QTL   Chr     qDist   nAl    Sig(q)    Var(e)      AV_P01      AV_P02\n");
  EXPECT_EQ(chainHeaderLine({false, false, false, false, 0, 10}).substr(0, 18),
            "    logL    MuF_01");
  EXPECT_EQ(chainHeaderLine({false, false, false, false, 0, 10}).substr(8 + 9 * 10),
            "    MuF_10\n");
}

}  // namespace
