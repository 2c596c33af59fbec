/*
 * Checks the exact text of the result lines against hand-worked expected strings. It covers the
 * bin counts and widths of the intensity and variance lines, the chain-file headers and rows for
 * each analysis type and variance layout, and the Monte-Carlo error header and block lines. Sample
 * provides a fixed state with two families and two QTL, shared by the chain-file tests.
 */
#include "engine/driver/resultlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// Counts the fixed-width fields after a prefix of first characters, leaving out the trailing
// newline; e.g. a 682-character line with first 6 and width 9 holds 75 fields.
int countFields(const std::string& line, int first, int width) {
  return static_cast<int>((line.size() - 1 - first) / width);
}

TEST(IntensityLine, BinsFollowTheMapResolution) {
  struct Case {
    int binRes;
    double chrLen;
    // binRes 4 on 150 cM gives trunc(37.5) = 37 values, even though nBin is 38.
    int values;
  } cases[] = {{2, 150.0, 75}, {1, 100.0, 100}, {4, 150.0, 37}};
  for (const Case& c : cases) {
    AnalysisSettings set;
    set.binRes = c.binRes;
    set.nIter = 10000;
    GenomeMap g;
    g.nChr = 1;
    g.maxChrLen = c.chrLen;
    Posterior post;
    resetPosterior(post, set, g, 2);
    const std::string line = intensityLine(kMultiAllelic, post, 0, c.chrLen, c.binRes, 10000);
    EXPECT_EQ(countFields(line, 6, 9), c.values) << c.binRes;
    // Right after the reset every bin holds 0, so the first value field prints 0.
    EXPECT_EQ(line.substr(0, 15), "     1        0");
    // The variance line has the same number of fields as the intensity line, here for another
    // analysis type.
    EXPECT_EQ(varianceLine(kFounderAlleles, post, 0, c.chrLen, c.binRes).size(), line.size());
  }
}

// A QTL at the very end of a 150 cM chromosome falls in a bin that is
// counted but not printed; one that stays in bin j throughout gives 50.
TEST(IntensityLine, CountsPerHundredCentimorgans) {
  AnalysisSettings set;
  set.binRes = 2;
  set.nIter = 10000;
  set.crossType = CrossType::DHL;
  set.qtlModel = 'r';
  set.singleVar = 'y';
  GenomeMap g;
  g.nChr = 1;
  g.maxChrLen = 150.0;
  Posterior post;
  resetPosterior(post, set, g, 2);
  // 150 / 2 + 1 = 76 bins, so the QTL at 150 cM lands in bin 75.
  ASSERT_EQ(post.nBin, 76);
  SamplerState st;
  st.nQTL = 2;
  st.qDist = {3.5, 150.0};
  st.sigQ = {0.5, 1.0};
  st.sharedVar = true;
  st.allSig = 1.0;
  std::vector<FamilyData> fams(1);
  // Each iteration bins both QTL: 3.5 cM goes to bin 1 and 150 cM to bin 75.
  for (int it = 0; it < 10000; ++it) addToBins(post, set, kMultiAllelic, st, fams);
  EXPECT_EQ(post.binCount[0][75], 10000);
  const std::string line = intensityLine(kMultiAllelic, post, 0, 150.0, 2, 10000);
  // Bin 1 holds 10000 counts over the divisor 2 × 10000 / 100 = 200, which gives 50.
  EXPECT_EQ(line.substr(6, 18), "        0       50");
  EXPECT_EQ(countFields(line, 6, 9), 75);
  // Variance share of the QTL in bin 1: 4 x 0.25 / (1 + 4 x 0.25 + 4 x 1).
  const std::string var = varianceLine(kMultiAllelic, post, 0, 150.0, 2);
  // The share is 1/6 = 0.16666..., truncated to four decimals as 0.1666.
  EXPECT_EQ(var.substr(6, 18), "        0   0.1666");
}

TEST(IntensityLine, KeepsFractionsOfTheIntegerDivisor) {
  AnalysisSettings set;
  set.binRes = 3;
  GenomeMap g;
  g.nChr = 1;
  g.maxChrLen = 9.0;
  Posterior post;
  resetPosterior(post, set, g, 1);
  post.binCount[0][0] = 7;  // divisor (3 x 150) / 100 = 4
  // 7 / 4 = 1.75. The other two of the trunc(9 / 3) = 3 values print 0.
  EXPECT_EQ(intensityLine(kMultiAllelic, post, 0, 9.0, 3, 150),
            "     1     1.75        0        0\n");
}

// Two families, three founders, two QTL.
struct Sample {
  AnalysisSettings set;
  SamplerState st;
  std::vector<FamilyData> fams{2};
  // The total logL -123.579 prints truncated as -123.57. The founder values are chosen so that the
  // centring shows.
  Sample() {
    fams[0].logL = -100.123;
    fams[1].logL = -23.456;
    fams[0].famVar = 0.56789;
    fams[1].famVar = 1.23456;
    fams[0].famMean = 10.98765;
    fams[1].famMean = 3.0;
    st.nQTL = 2;
    st.qtlChr = {0, 1};
    st.qDist = {12.345, 67.891};
    st.nAl = {2, 3};
    st.sigQ = {0.123456, 0.5};
    st.allSig = 0.87654;
    st.parVal.assign(maxQTL, 3, 0.0);
    const double pv[2][3] = {{0.5, 0.5, -1.0}, {1.0, 2.0, 3.0}};
    for (int q = 0; q < 2; ++q)
      for (int p = 0; p < 3; ++p) st.parVal[q][p] = pv[q][p];
  }
};

TEST(ChainFile, HeaderAndRowsOfTypeZero) {
  Sample s;
  s.set.singleVar = 'n';
  s.st.sharedVar = false;
  // With one variance per family, the header lists only MuF columns after logL, yet the row holds
  // the two family variances and then the two family means.
  EXPECT_EQ(chainHeader(s.set, kNoQtl, 3, 2), "    logL    MuF_01    MuF_02\n");
  EXPECT_EQ(chainRows(s.set, kNoQtl, 120, 3, s.st, s.fams),
            " -123.57    0.5678    1.2345   10.9876         3\n");
  s.set.singleVar = 'y';
  s.st.sharedVar = true;
  EXPECT_EQ(chainHeader(s.set, kNoQtl, 3, 12).substr(0, 28), "    logL    Var(e)    MuF_01");
  // With 12 families, the tenth MuF column starts after logL, Var(e) and nine 10-wide columns: 18
  // + 90.
  EXPECT_EQ(chainHeader(s.set, kNoQtl, 3, 12).substr(18 + 9 * 10, 10), "    MuF_10");
  EXPECT_EQ(chainRows(s.set, kNoQtl, 120, 3, s.st, s.fams),
            " -123.57    0.8765   10.9876         3\n");
}

TEST(ChainFile, HeaderAndRowsOfTypeOne) {
  Sample s;
  s.set.singleVar = 'y';
  s.st.sharedVar = true;
  s.set.qtlModel = 'r';
  s.set.varAlNum = 'y';
  EXPECT_EQ(chainHeader(s.set, kMultiAllelic, 3, 2),
            "    logL   QTL   Chr     qDist   nAl    Sig(q)    Var(e)"
            "      AV_P01      AV_P02      AV_P03\n");
  // The first row carries logL, the shared Var(e) and the centred values 0.5, 0.5, -1. The second
  // row starts with the iteration, shows 0 in the Var(e) place, and has 1, 2, 3 centred to -1, 0,
  // 1.
  EXPECT_EQ(chainRows(s.set, kMultiAllelic, 120, 3, s.st, s.fams),
            " -123.57     1     1     12.34     2    0.1234    0.8765"
            "         0.5         0.5          -1           2\n"
            "     120     2     2     67.89     3       0.5         0"
            "          -1           0           1\n");
  // Type 2, fixed model, one variance per family: no nAl or Sig(q) column,
  // the family variances follow the first QTL's position.
  s.set.singleVar = 'n';
  s.st.sharedVar = false;
  s.set.qtlModel = 'f';
  EXPECT_EQ(chainHeader(s.set, kFounderAlleles, 3, 2),
            "    logL   QTL   Chr     qDist      AV_P01      AV_P02      AV_P03\n");
  EXPECT_EQ(chainRows(s.set, kFounderAlleles, 130, 3, s.st, s.fams),
            " -123.57     1     1     12.34    0.5678    1.2345"
            "         0.5         0.5          -1           2\n"
            "     130     2     2     67.89         0"
            "          -1           0           1\n");
  // With no QTL the row is the total log likelihood alone, with no variances.
  s.st.nQTL = 0;
  EXPECT_EQ(chainRows(s.set, kFounderAlleles, 130, 3, s.st, s.fams), " -123.57\n");
}

TEST(MonteCarloErrorFile, HeaderAndBlocks) {
  EXPECT_EQ(mcErrHeader(kNoQtl, 3),
            "\n=========================  new analysis_0  =========================\n\n"
            "    likeMu       QTL       Pos       nAl    Sig(q)    Sig(e)\n\n");
  EXPECT_EQ(mcErrHeader(kMultiAllelic, 2).substr(71),
            "    likeMu       QTL       Pos       nAl    Sig(q)    Sig(e)"
            "           1           2\n\n");
  AnalysisSettings set;
  set.singleVar = 'y';
  Posterior post;
  post.likeOffset = -120.0;
  // A block sum of 4·exp(0.505) over nb 4 gives the log mean 0.505. Adding the offset -120 gives
  // -119.495, which prints truncated as -119.49.
  post.blockLike.sum = 4.0 * std::exp(0.505);  // mean exp(0.505) over nb = 4
  post.blockAllSig = 2.0;
  post.blockPos = {40.0, 400.0};
  post.blockNAl = {8.0, 12.0};
  post.blockSigQ = {1.0, 2.0};
  post.blockAvp.assign(maxQTL, 2, 0.0);
  post.blockAvp[0][0] = 0.4, post.blockAvp[0][1] = -0.4;
  post.blockAvp[1][0] = -1.0, post.blockAvp[1][1] = 1.0;
  // Type 0 prints na in the QTL columns and Sig(e) 2 / 4 = 0.5.
  EXPECT_EQ(mcErrBlock(set, kNoQtl, 2, 2, post, 4),
            "   -119.49        na        na        na        na       0.5\n");
  // Positions are 40 / 4 = 10 and 400 / 4 = 100, and founder values 0.4 / 4 = 0.1 and -1 / 4 =
  // -0.25. nAl and Sig(q) are na because neither a variable allele number nor the random model is
  // set.
  EXPECT_EQ(
      mcErrBlock(set, kMultiAllelic, 2, 2, post, 4),
      "   -119.49         1        10        na        na       0.5         0.1        -0.1\n"
      "                   2       100        na        na         0       -0.25        0.25\n");
  set.singleVar = 'n';
  set.varAlNum = 'y';
  set.qtlModel = 'r';
  // With a variable allele number and the random model, nAl 8 / 4 = 2 and Sig(q) 1 / 4 = 0.25
  // appear. Sig(e) is dropped with one variance per family, and only one QTL is printed because
  // nQTL is 1.
  EXPECT_EQ(mcErrBlock(set, kMultiAllelic, 2, 1, post, 4),
            "   -119.49         1        10         2      0.25         0.1        -0.1\n");
}

}  // namespace
}  // namespace engine
