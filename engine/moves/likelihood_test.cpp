/*
 * Tests the genetic-map likelihood pieces, mostly against values worked out by hand. These are the
 * Haldane map and flank transitions, the genotype weights of a QTL given flanking markers or QTL
 * for five cross types, and the search for those flanks. Also tested are the draw of a genotype
 * from its weights, the log-ratio clamp, founder values from allele tables, and family
 * log-likelihoods. makeFamily builds the marker tables each test needs. Flanks come from mk, or
 * none for an absent one. Most checks use exact equality, so the code under test must do the same
 * arithmetic in the same order.
 */
#include "engine/moves/likelihood.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/random.h"

namespace engine {
namespace {

// The cross type of a file code (the tables below list codes).
CrossType ct(int code) {
  // The tests write cross types as codes 1 to 5. The FlankProb cases pair 1 with DHL, 2 with BC1,
  // 3 with BC2, 4 with F2 and 5 with RIL.
  return static_cast<CrossType>(code);
}

// One informative marker: chromosome index, map position and a string of at least nInd genotype
// codes.
struct Mark {
  int chr;
  double pos;
  std::string codes;  // one genotype character per individual
};

// A family whose informative markers are given in map order.
FamilyData makeFamily(int nChr, const std::vector<Mark>& marks, int nInd) {
  FamilyData f;
  f.nInd = nInd;
  f.nMark = static_cast<int>(marks.size());
  f.nMarkPerChr.assign(nChr, 0);
  // Every cell starts as '8', the code the Haldane cases treat as missing.
  f.geno.assign(f.nMark, nInd, '8');
  for (int k = 0; k < f.nMark; ++k) {
    f.markChr.push_back(marks[k].chr);
    f.markPos.push_back(marks[k].pos);
    // marks[k].chr must be below nChr, and marks must be grouped by chromosome in order, or the
    // markFirst ranges below are wrong.
    f.nMarkPerChr[marks[k].chr]++;
    for (int i = 0; i < nInd; ++i) f.geno[k][i] = marks[k].codes[i];
  }
  f.markFirst.assign(nChr + 1, 0);
  // markFirst holds prefix sums of the per-chromosome counts. Counts {4, 0, 1} give {0, 4, 4, 5},
  // so chromosome c owns indices markFirst[c] up to markFirst[c+1] - 1.
  for (int c = 0; c < nChr; ++c) f.markFirst[c + 1] = f.markFirst[c] + f.nMarkPerChr[c];
  // All maxQTL genotype rows start at 0, and tests overwrite the ones they use.
  f.qtlGeno.assign(maxQTL, nInd, 0);
  f.y.assign(nInd, 0.0);
  return f;
}

// A present flank with its genotype code and position.
Flank mk(char code, double pos) {
  return Flank{true, code, pos};
}
// A default Flank stands for no flank on that side.
const Flank none{};

TEST(Haldane, RecombinationFractionsAndTransitions) {
  EXPECT_EQ(haldane(0.0), 0.0);
  // haldane(10) = 0.5 (1 - e^-0.2), about 0.0906, so a distance d gives 0.5 (1 - exp(-0.02 d)).
  EXPECT_DOUBLE_EQ(haldane(10.0), 0.5 * (1.0 - std::exp(-0.2)));
  const double r = haldane(10.0);
  // For r about 0.0906, R = 0.181 / 1.181, about 0.153. Type 5 uses R in place of r.
  const double R = 2.0 * r / (1.0 + 2.0 * r);
  struct Case {
    int t;
    char a, b;
    double want;
  } cases[] = {
      {1, '0', '0', 1.0 - r}, {1, '0', '2', r},       {2, '1', '0', r},
      {2, '8', '1', 1.0 - r},  // missing compares as heterozygous
      {4, '8', '0', r},       {5, '0', '0', 1.0 - R}, {5, '2', '0', R},
  };
  // Positions 5 and 15 are 10 apart. Equal codes give 1 - r and differing codes give r. '8' is
  // equal to '1' and differs from '0'.
  for (const Case& c : cases) {
    EXPECT_EQ(flankTrans(ct(c.t), c.a, c.b, 5.0, 15.0), c.want) << c.t << c.a << c.b;
  }
}

TEST(FlankProb, TwoCodeCrossTypesUseTheirOwnCodes) {
  const double x = 12.0;
  const Flank L = mk('0', 10.0), R = mk('1', 20.0);
  auto T = [](int t, char a, char b, double pa, double pb) {
    return flankTrans(ct(t), a, b, pa, pb);
  };
  double P[3];
  // Back cross to parent 1: codes 0 and 1.
  flankProb(CrossType::BC1, L, R, x, P);
  // The weight of each code is the transition from the left flank to the locus times the one from
  // the locus to the right flank.
  EXPECT_EQ(P[0], T(2, '0', '0', 10, x) * T(2, '0', '1', x, 20));
  EXPECT_EQ(P[1], T(2, '0', '1', 10, x) * T(2, '1', '1', x, 20));
  // BC1 never gives code 2.
  EXPECT_EQ(P[2], 0.0);
  // Back cross to parent 2, right only: codes 1 and 2.
  flankProb(CrossType::BC2, none, mk('2', 20.0), x, P);
  EXPECT_EQ(P[0], 0.0);
  EXPECT_EQ(P[1], T(3, '1', '2', x, 20));
  EXPECT_EQ(P[2], T(3, '2', '2', x, 20));
  // DHL, left only: codes 0 and 2.
  flankProb(CrossType::DHL, mk('2', 10.0), none, x, P);
  EXPECT_EQ(P[0], T(1, '2', '0', 10, x));
  EXPECT_EQ(P[1], 0.0);
  EXPECT_EQ(P[2], T(1, '2', '2', 10, x));
  // RIL with flanks 10 cM away on each side works with R = 2r / (1 + 2r).
  const double r = haldane(10.0), Rr = 2.0 * r / (1.0 + 2.0 * r);
  // The locus is 10 cM from each flank, so both factors use R. Left '0' and right '2' give (1 - R)
  // R for code 0.
  flankProb(CrossType::RIL, mk('0', 0.0), mk('2', 20.0), 10.0, P);
  EXPECT_DOUBLE_EQ(P[0], (1.0 - Rr) * Rr);
  EXPECT_DOUBLE_EQ(P[2], Rr * (1.0 - Rr));
  // No flank at all: every allowed code weighs 1.
  for (int t : {1, 2, 3, 4, 5}) {
    flankProb(ct(t), none, none, x, P);
    // Row 0 is padding, so the table can be indexed by the type code t.
    const double want[6][3] = {{}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(P[k], want[t][k]) << t << k;
  }
}

TEST(FlankProb, F2OneFlankTable) {
  const double r = haldane(7.0), s = 1.0 - r;
  // The row is the flank's code and the column is the QTL code. For flank '1', the heterozygous
  // column gets r² + s².
  const double want[3][3] = {
      {s * s, 2 * r * s, r * r}, {r * s, r * r + s * s, r * s}, {r * r, 2 * r * s, s * s}};
  for (int c = 0; c < 3; ++c) {
    double Pr[3], Pl[3];
    flankProb(CrossType::F2, none, mk(static_cast<char>('0' + c), 10.0), 3.0, Pr);
    // Left and right flanks 7 cM away must give the same table.
    flankProb(CrossType::F2, mk(static_cast<char>('0' + c), 3.0), none, 10.0, Pl);
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(Pr[k], want[c][k]) << c << k;
      EXPECT_EQ(Pl[k], Pr[k]);
    }
  }
  // Filled with 9 so that a missing flank code must overwrite all three weights; their sum must
  // then be 0.
  double P[3] = {9, 9, 9};
  flankProb(CrossType::F2, none, mk('8', 10.0), 3.0, P);
  EXPECT_EQ(P[0] + P[1] + P[2], 0.0);
}

TEST(FlankProb, F2TwoFlankTable) {
  const double pL = 10.0, x = 14.0, pR = 25.0;
  // The flanks are 15 cM apart and the locus is 4 cM from the left and 11 cM from the right. The
  // weights are conditional on the pair of flank codes.
  const double a = haldane(pR - pL), l = haldane(x - pL), q = haldane(pR - x);
  // D and E divide the cases with flanks '0'/'2' and '1'/'1'. With a left flank of '8' all weights
  // are zero.
  const double D = a * a, E = a * a + (1 - a) * (1 - a);
  struct Case {
    char cL, cR;
    double P0, P1, P2;
  } cases[] = {
      {'0', '0', 1, 0, 0},
      {'0', '1', q / a, l / a, 0},
      {'0', '2', q * q / D, 2 * l * q / D, l * l / D},
      {'1', '0', l / a, q / a, 0},
      {'1', '1', l * q / E, (q * q + l * l + (1 - a) * (1 - a)) / E, l * q / E},
      {'1', '2', 0, q / a, l / a},
      {'2', '0', l * l / D, 2 * l * q / D, q * q / D},
      {'2', '1', 0, l / a, q / a},
      {'2', '2', 0, 0, 1},
      {'8', '0', 0, 0, 0},
  };
  for (const Case& c : cases) {
    double P[3];
    flankProb(CrossType::F2, mk(c.cL, pL), mk(c.cR, pR), x, P);
    EXPECT_DOUBLE_EQ(P[0], c.P0) << c.cL << c.cR;
    EXPECT_DOUBLE_EQ(P[1], c.P1) << c.cL << c.cR;
    EXPECT_DOUBLE_EQ(P[2], c.P2) << c.cL << c.cR;
  }
}

// The flank search, checked by the weights it yields: each case names the
// flanks it must find, with distinct codes so that a wrong flank shows.
TEST(QtlGenoProb, FlankSearch) {
  // Chromosome 0: markers at 10 ('0'), 20 ('1'), 30 ('0'), 40 ('1').
  // Chromosome 1: no informative marker. Chromosome 2: one marker at 50 ('1').
  FamilyData f =
      makeFamily(3, {{0, 10, "0"}, {0, 20, "1"}, {0, 30, "0"}, {0, 40, "1"}, {2, 50, "1"}}, 1);
  // A QTL nearer than a marker on the same chromosome serves as a flank, and its code is '0' plus
  // its genotype. The cases also pin ties. At an inner marker, that marker is the right flank. At
  // the first marker, it is the left flank and the next marker the right.
  struct Case {
    const char* name;
    std::vector<int> chr;      // QTL chromosomes, in slot order
    std::vector<double> dist;  // QTL positions
    std::vector<int> geno;     // QTL genotypes of the individual
    // Index of the QTL, among the first chr.size() slots, whose weights are compared.
    int q;                     // the QTL whose weights are computed
    Flank left, right;         // the flanks it must use
  } cases[] = {
      {"right only from the first marker", {0}, {4}, {0}, 0, none, mk('0', 10)},
      {"left QTL beyond the first marker", {0, 0}, {2, 5}, {1, 0}, 1, mk('1', 2), mk('0', 10)},
      {"QTL between locus and first marker", {0, 0}, {5, 8}, {0, 1}, 0, none, mk('1', 8)},
      {"interval search", {0}, {25}, {0}, 0, mk('1', 20), mk('0', 30)},
      {"at an inner marker", {0}, {20}, {0}, 0, mk('0', 10), mk('1', 20)},
      {"at the first marker", {0}, {10}, {0}, 0, mk('0', 10), mk('1', 20)},
      {"last interval", {0}, {39}, {0}, 0, mk('0', 30), mk('1', 40)},
      {"QTL inside the interval on both sides",
       {0, 0, 0},
       {22, 25, 28},
       {1, 0, 0},
       1,
       mk('1', 22),
       mk('0', 28)},
      {"left only beyond the last marker", {0}, {45}, {0}, 0, mk('1', 40), none},
      {"beyond the last marker with QTL on both sides",
       {0, 0, 0},
       {42, 45, 48},
       {0, 1, 0},
       1,
       mk('0', 42),
       mk('0', 48)},
      {"no marker: no flank", {1}, {30}, {0}, 0, none, none},
      {"no marker: nearest QTL on each side",
       {1, 1, 1, 1},
       {10, 20, 30, 40},
       {0, 1, 0, 1},
       2,
       mk('1', 20),
       mk('1', 40)},
      {"single marker at the locus counts as right", {2}, {50}, {0}, 0, none, mk('1', 50)},
      {"single marker left of the locus", {2}, {60}, {0}, 0, mk('1', 50), none},
      {"QTL of other chromosomes are never flanks",
       {0, 2, 2},
       {45, 40, 55},
       {1, 0, 2},
       1,
       none,
       mk('1', 50)},
  };
  // f is shared across cases. Each case overwrites only the genotype rows of its own QTL.
  for (const Case& c : cases) {
    const int nQ = static_cast<int>(c.chr.size());
    double qDist[maxQTL] = {};
    int qtlChr[maxQTL] = {};
    // Three entries, one per chromosome of f.
    int nQtlPerChr[3] = {};
    for (int l = 0; l < nQ; ++l) {
      qDist[l] = c.dist[l];
      qtlChr[l] = c.chr[l];
      nQtlPerChr[c.chr[l]]++;
      f.qtlGeno[l][0] = c.geno[l];
    }
    // Every case must hold for all five cross types.
    for (int t = 1; t <= 5; ++t) {
      double got[3], want[3];
      qtlGenoProb(ct(t), f, 0, c.q, qDist, qtlChr, nQtlPerChr, got);
      flankProb(ct(t), c.left, c.right, qDist[c.q], want);
      // The weights must equal exactly those of flankProb with the expected flanks.
      for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], want[k]) << c.name << " type " << t;
    }
  }
}

TEST(QtlGenoProb, LocusAtAMarkerCopiesItsCode) {
  // Individual 0 has '1' at the marker on 10 cM, where the locus sits.
  FamilyData f = makeFamily(1, {{0, 10, "12"}, {0, 20, "00"}}, 2);
  double qDist[maxQTL] = {10.0};
  int qtlChr[maxQTL] = {0};
  int nQtlPerChr[1] = {1};
  double P[3];
  qtlGenoProb(CrossType::BC1, f, 0, 0, qDist, qtlChr, nQtlPerChr, P);
  EXPECT_EQ(P[0], 0.0);
  EXPECT_GT(P[1], 0.0);
  // With u near zero and no weight on code 0, the draw must return the marker's code, 1.
  EXPECT_EQ(drawQtlGeno(CrossType::BC1, P[0], P[1], P[2], 0.0001), 1);
}

TEST(DrawQtlGeno, ThresholdsPerCrossType) {
  struct Case {
    int t;
    double P0, P1, P2, u;
    int want;
  } cases[] = {
      {1, 0.25, 0, 0.75, 0.2499, 0}, {1, 0.25, 0, 0.75, 0.25, 2},
      {5, 1, 0, 3, 0.3, 2},          {2, 0.25, 0.75, 0, 0.24, 0},
      {2, 0.25, 0.75, 0, 0.25, 1},   {3, 0, 0.75, 0.25, 0.24, 2},
      {3, 0, 0.75, 0.25, 0.25, 1},   {4, 1, 2, 1, 0.2499, 0},
      {4, 1, 2, 1, 0.25, 1},         {4, 1, 2, 1, 0.75, 1},
      {4, 1, 2, 1, 0.7501, 2},       {4, 0, 0, 0, 0.5, 1},  // no weight at all: heterozygous
      {1, 0, 0, 0, 0.5, 2},          {2, 0, 0, 0, 0.5, 1},
      {3, 0, 0, 0, 0.5, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drawQtlGeno(ct(c.t), c.P0, c.P1, c.P2, c.u), c.want) << c.t << " u=" << c.u;
  }
}

TEST(ClampLogRatio, BoundsAt999) {
  const double cases[][2] = {{1500, 999}, {-2000, -999}, {998.5, 998.5},
                             {999, 999},  {-999, -999},  {0, 0}};
  // Values inside [-999, 999] pass unchanged, and values outside are cut to the nearer bound.
  for (const auto& c : cases) EXPECT_EQ(clampLogRatio(c[0]), c[1]) << c[0];
}

TEST(RefreshParVal, FoundersTakeTheValueOfTheirAllele) {
  const int nPar = 4;
  std::vector<AlleleTable> al(maxQTL);
  for (AlleleTable& t : al) {
    t.nParOfAl.assign(nPar + 1, 0);
    // nParOfAl[a] counts the founders with label a. parOfAl[j][a] is the j-th of them, and -1
    // fills unused cells.
    t.parOfAl.assign(nPar + 1, nPar + 1, -1);
  }
  // QTL 0: founders 0 and 3 carry label 2, founders 1 and 2 label 0.
  al[0].nParOfAl[2] = 2, al[0].parOfAl[0][2] = 0, al[0].parOfAl[1][2] = 3;
  al[0].nParOfAl[0] = 2, al[0].parOfAl[0][0] = 2, al[0].parOfAl[1][0] = 1;
  // QTL 1: one label per founder, in reverse.
  for (int p = 0; p < nPar; ++p) al[1].nParOfAl[p] = 1, al[1].parOfAl[0][p] = nPar - 1 - p;
  Table<double> alVal(maxQTL, nPar, 0.0), parVal(maxQTL, nPar, -7.0);
  for (int a = 0; a < nPar; ++a) alVal[0][a] = 10 + a, alVal[1][a] = 20 + a, alVal[2][a] = 1;
  // With two QTL, row 2 must keep its -7. Founder 0 of QTL 0 carries label 2 and so gets
  // alVal[0][2] = 12.
  refreshParVal(nPar, 2, al, alVal, parVal);
  const double want[3][4] = {{12, 10, 10, 12}, {23, 22, 21, 20}, {-7, -7, -7, -7}};
  for (int q = 0; q < 3; ++q)
    for (int p = 0; p < nPar; ++p) EXPECT_EQ(parVal[q][p], want[q][p]) << q << p;
}

TEST(FamLogLik, EqualsTheDirectSumBitForBit) {
  FamilyData f = makeFamily(1, {}, 5);
  // Genotype g counts parent2's alleles: 2 - g copies come from parent1, founder 2, and g copies
  // from founder 0.
  f.parent1 = 2, f.parent2 = 0;
  f.famMean = 3.25, f.famVar = 0.7;
  f.y = {2.5, 4.125, 3.0, 7.75, -1.5};
  const int g[2][5] = {{0, 1, 2, 1, 0}, {2, 2, 0, 1, 1}};
  for (int q = 0; q < 2; ++q)
    for (int i = 0; i < 5; ++i) f.qtlGeno[q][i] = g[q][i];
  Table<double> parVal(maxQTL, 3, 0.0);
  parVal[0][0] = 0.3, parVal[0][2] = -0.45, parVal[1][0] = 1.1, parVal[1][2] = 0.05;
  auto direct = [&](int nQ, double v) {
    double L = 0.0;
    for (int i = 0; i < 5; ++i) {
      double m = f.famMean;
      // For individual 0 with one QTL, g = 0 gives m = 3.25 + 2 × (-0.45) = 2.35. The order of
      // additions matches, so the results can agree bit for bit.
      for (int q = 0; q < nQ; ++q) m = (2 - g[q][i]) * parVal[q][2] + g[q][i] * parVal[q][0] + m;
      L = L + numerics::logNormPdf(f.y[i] - m, v);
    }
    return L;
  };
  for (int nQ : {0, 1, 2}) {
    EXPECT_EQ(famLogLik(nQ, f.famVar, f, parVal), direct(nQ, 0.7)) << nQ;
    // The variance argument replaces famVar.
    EXPECT_EQ(famLogLik(nQ, 1.9, f, parVal), direct(nQ, 1.9)) << nQ;
  }
  EXPECT_NE(famLogLik(2, 0.7, f, parVal), famLogLik(1, 0.7, f, parVal));
}

// Families of many sizes (none, one, across the blocks of the evaluation)
// and up to nine QTL: one family at a time and several side by side, in any
// order of the list and under a shared or a given variance, give the direct
// sum bit for bit.
TEST(FamLogLik, FamiliesTogetherEqualTheDirectSumBitForBit) {
  numerics::Rng r;
  // A fixed seed makes every family and every value the same on each run.
  r.seed = -11;
  // Sizes 127, 128, 129 and 64 sit around possible block edges, and 0 and 1 test the empty and
  // single cases.
  const int sizes[] = {129, 0, 1, 300, 127, 128, 5, 64, 200};
  const int nPar = 4;
  std::vector<FamilyData> fams;
  for (int n : sizes) {
    FamilyData f = makeFamily(1, {}, n);
    f.parent1 = static_cast<int>(fams.size()) % nPar;
    f.parent2 = (f.parent1 + 1) % nPar;
    f.famMean = 10.0 * numerics::unifDraw(r);
    f.famVar = 0.2 + numerics::unifDraw(r);
    for (int i = 0; i < n; ++i) {
      f.y[i] = f.famMean + numerics::normDraw(r);
      for (int q = 0; q < maxQTL; ++q)
        f.qtlGeno[q][i] = static_cast<int>(3 * numerics::unifDraw(r));
    }
    fams.push_back(std::move(f));
  }
  Table<double> parVal(maxQTL, nPar, 0.0);
  for (double& v : parVal.cells) v = numerics::normDraw(r);
  auto direct = [&](const FamilyData& f, int nQ, double v) {
    double L = 0.0;
    for (int i = 0; i < f.nInd; ++i) {
      double m = f.famMean;
      for (int q = 0; q < nQ; ++q) {
        const int g = f.qtlGeno[q][i];
        m = (2 - g) * parVal[q][f.parent1] + g * parVal[q][f.parent2] + m;
      }
      L = L + numerics::logNormPdf(f.y[i] - m, v);
    }
    return L;
  };
  const int nFam = static_cast<int>(fams.size());
  const std::vector<int> reversed = {8, 7, 6, 5, 4, 3, 2, 1, 0};
  const std::vector<int> some = {3, 0, 5, 8, 1, 6};
  for (int nQ : {0, 1, 3, 4, 5, 9}) {
    for (bool shared : {false, true}) {
      // With sharedVar, every family uses allSig, here 0.9, instead of its own famVar, as want
      // shows.
      SamplerState st;
      st.nQTL = nQ;
      st.sharedVar = shared;
      st.allSig = 0.9;
      auto want = [&](int f) { return direct(fams[f], nQ, shared ? 0.9 : fams[f].famVar); };
      // Prefilled with 1.0 so that an unwritten slot shows.
      std::vector<double> out(nFam, 1.0);
      // A null list with count nFam takes every family in index order.
      familyLogLiks(st, fams, nullptr, nFam, parVal, out.data());
      for (int f = 0; f < nFam; ++f) {
        ASSERT_EQ(out[f], want(f)) << nQ << " " << f;
        ASSERT_EQ(familyLogLik(st, fams[f], parVal), want(f)) << nQ << " " << f;
      }
      for (const std::vector<int>* list : {&reversed, &some}) {
        std::vector<double> got(nFam, 1.0);
        // A list names family indices, and each result lands at out[index] whatever the list's
        // order.
        familyLogLiks(st, fams, list->data(), static_cast<int>(list->size()), parVal, got.data());
        for (int f : *list) ASSERT_EQ(got[f], want(f)) << nQ << " " << f;
        for (int f = 0; f < nFam; ++f) {
          const bool listed = std::find(list->begin(), list->end(), f) != list->end();
          if (!listed) {
            ASSERT_EQ(got[f], 1.0) << f;  // families off the list are left alone
          }
        }
      }
      const double v = 2.5;
      // The trailing variance overrides both famVar and the shared allSig.
      familyLogLiks(st, fams, nullptr, nFam, parVal, out.data(), &v);
      for (int f = 0; f < nFam; ++f) ASSERT_EQ(out[f], direct(fams[f], nQ, v)) << nQ << " " << f;
    }
  }
}

}  // namespace
}  // namespace engine
