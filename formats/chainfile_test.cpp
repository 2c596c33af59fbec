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

// The text with token `token` of line `lineNo` (from 1) replaced by value.
std::string withToken(const std::string& text, int lineNo, int token, const std::string& value) {
  std::istringstream in(text);
  std::string out, line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n == lineNo) {
      std::istringstream words(line);
      std::string w, joined;
      for (int i = 0; words >> w; ++i) joined += " " + (i == token ? value : w);
      line = joined;
    }
    out += line + "\n";
  }
  return out;
}

// A damaged value makes its line bad: the reader names the line and keeps
// the complete samples before it (a sample whose QTL rows stop short is
// dropped). Values that do not read as finite numbers are damage too.
TEST(ChainFileReader, StopsAtABadLineKeepingTheCompleteSamplesBefore) {
  // Lines 2-3, 4-5 and 6-7: three samples of two QTL rows each. Columns of a
  // first row: logL QTL Chr qDist nAl Sig(q) Var(e) AV_P01 AV_P02 nQTL; of a
  // second row: iteration QTL Chr qDist nAl Sig(q) 0 AV_P01 AV_P02.
  const ChainLayout layout{true, true, true, true, 2, 0};
  std::string text = chainHeaderLine(layout);
  for (int i = 0; i < 3; ++i)
    text += chainSampleRows(
        layout, 100 + i,
        {-50.5 - i, {0.5}, {}, {qtl(1, 10, 2, 0.5, {0.25, -0.25}), qtl(2, 20, 2, 1, {1, -1})}});
  struct Case {
    int line, token;
    const char* value;
    const char* what;
    std::size_t kept;
  };
  const Case cases[] = {
      {4, 0, "inf", "a value is not a finite number", 1},
      {4, 0, "x", "logL is not a number", 1},
      {5, 3, "nan", "a value is not a finite number", 1},
      {6, 5, "1e309", "a value is not a finite number", 2},
      {2, 6, "-inf", "a value is not a finite number", 0},
      {7, 8, "NaN", "a value is not a finite number", 2},
      {3, 7, "-1e999", "a value is not a finite number", 0},
  };
  for (const Case& c : cases) {
    const std::string damaged = withToken(text, c.line, c.token, c.value);
    std::istringstream in(damaged);
    ChainFile back;
    EXPECT_EQ(readChainFile(in, back), "The chain file is not in the expected layout at line " +
                                           std::to_string(c.line) + ": " + c.what + ".")
        << damaged;
    EXPECT_EQ(back.samples.size(), c.kept) << damaged;
  }

  // The analysis without QTL: one row per sample.
  const ChainLayout none{false, false, false, true, 0, 2};
  std::string rows = chainHeaderLine(none);
  for (int i = 0; i < 3; ++i) rows += chainSampleRows(none, 0, {-9.5, {1}, {2, 3}, {}});
  std::istringstream in(withToken(rows, 3, 3, "inf"));
  ChainFile back;
  EXPECT_EQ(readChainFile(in, back),
            "The chain file is not in the expected layout at line 3: a value is not a finite "
            "number.");
  EXPECT_EQ(back.samples.size(), 1u);
}

}  // namespace
