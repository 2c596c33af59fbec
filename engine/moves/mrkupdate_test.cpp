#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::TestChain;

struct Mark {
  double pos;    // cM
  char code;     // current genotype ('0', '1', '2')
  bool missing;  // missing in the data: redrawn by the move
};

struct Qtl {
  int chr;
  double pos;
  int code;  // the progeny's genotype at the QTL
};

// One family of one progeny with the given markers per chromosome and QTL.
void buildOne(TestChain& s, CrossType crossType, const std::vector<std::vector<Mark>>& chrs,
              const std::vector<Qtl>& qtl) {
  s.set.crossType = crossType;
  GenomeMap& g = s.genome;
  g.nChr = static_cast<int>(chrs.size());
  g.chrLen.assign(g.nChr, 100.0);
  g.chrStart.assign(g.nChr, 0.0);
  for (int c = 1; c < g.nChr; ++c) g.chrStart[c] = g.chrStart[c - 1] + 100.0;
  g.genomeLen = 100.0 * g.nChr;
  movetest::fillPedigree(s, 2, {{0, 1}}, 1);
  s.fams.assign(1, FamilyData{});
  FamilyData& f = s.fams[0];
  f.nInd = 1;
  f.parent1 = 0;
  f.parent2 = 1;
  f.y = {0.0};
  f.famVar = 1.0;
  f.markFirst.assign(g.nChr + 1, 0);
  for (int c = 0; c < g.nChr; ++c) {
    f.nMarkPerChr.push_back(static_cast<int>(chrs[c].size()));
    f.markFirst[c + 1] = f.markFirst[c] + f.nMarkPerChr[c];
    for (const Mark& m : chrs[c]) {
      f.markChr.push_back(c);
      f.markPos.push_back(m.pos);
    }
  }
  f.nMark = f.markFirst[g.nChr];
  f.geno.assign(f.nMark, 1, '0');
  int k = 0;
  for (const auto& chr : chrs) {
    for (const Mark& m : chr) {
      f.geno[k][0] = m.missing ? static_cast<char>(m.code | kMissingInData) : m.code;
      ++k;
    }
  }
  f.qtlGeno.assign(maxQTL, 1, 0);
  SamplerState& st = s.st;
  st.nQTL = static_cast<int>(qtl.size());
  st.nQtlPerChr.assign(g.nChr, 0);
  for (int q = 0; q < st.nQTL; ++q) {
    st.qtlChr[q] = qtl[q].chr;
    st.qDist[q] = qtl[q].pos;
    ++st.nQtlPerChr[qtl[q].chr];
    f.qtlGeno[q][0] = qtl[q].code;
  }
}

std::string genotypes(const TestChain& s) {
  std::string r;
  for (int m = 0; m < s.fams[0].nMark; ++m) r += genoCode(s.fams[0].geno[m][0]);
  return r;
}

TEST(UpdateMrk, MissingGenotypesFollowTheirNearestFlanks) {
  // Flanks a hair's breadth away decide the draw whatever the uniform.
  struct Case {
    const char* name;
    CrossType cross;
    std::vector<std::vector<Mark>> chrs;
    std::vector<Qtl> qtl;
    std::string want;
  };
  const Case cases[] = {
      {"between two equal markers",
       CrossType::DHL,
       {{{0, '0', false}, {0.001, '2', true}, {0.002, '0', false}}},
       {},
       "000"},
      {"first marker from its right neighbour",
       CrossType::DHL,
       {{{0, '0', true}, {0.001, '2', false}, {50, '0', false}}},
       {},
       "220"},
      {"a QTL between marker and neighbour replaces the neighbour",
       CrossType::BC1,
       {{{0, '0', false}, {10, '0', true}, {20, '0', false}}},
       {{0, 10.0001, 1}},
       "010"},
      {"a QTL left of the first marker is its left flank",
       CrossType::BC2,
       {{{10, '2', true}, {60, '2', false}}},
       {{0, 9.9999, 1}},
       "12"},
      {"adjacent missing genotypes chain their draws",
       CrossType::F2,
       {{{0, '2', false}, {0.00001, '0', true}, {0.01, '0', true}, {50, '0', false}}},
       {},
       "2220"},
      {"a single marker takes its QTL flanks",
       CrossType::DHL,
       {{{30, '0', true}}},
       {{0, 30.0001, 2}},
       "2"},
      {"RIL between equal markers",
       CrossType::RIL,
       {{{0, '2', false}, {0.001, '0', true}, {0.002, '2', false}}},
       {},
       "222"},
  };
  for (const Case& c : cases) {
    for (int seed = 1; seed <= 10; ++seed) {
      TestChain s;
      buildOne(s, c.cross, c.chrs, c.qtl);
      s.rng.seed = -seed;
      Chain ch = s.chain();
      UpdateMrk(ch);
      EXPECT_EQ(genotypes(s), c.want) << c.name;
    }
  }
}

// The index of missing genotypes only saves the scan of each column: with it
// and without it, the same cells are redrawn from the same uniforms. Rows of
// 70 markers cross a word of the index.
TEST(UpdateMrk, IndexedAndScannedColumnsDrawAlike) {
  movetest::Spec sp;
  sp.nMarkPerChr = 70;
  sp.missingRate = 0.3;
  TestChain indexed, scanned;
  movetest::build(indexed, sp);
  movetest::build(scanned, sp);
  for (FamilyData& f : scanned.fams) f.missBits.clear();
  for (int sweep = 0; sweep < 3; ++sweep) {
    Chain a = indexed.chain(), b = scanned.chain();
    UpdateMrk(a);
    UpdateMrk(b);
  }
  for (std::size_t f = 0; f < indexed.fams.size(); ++f)
    EXPECT_EQ(indexed.fams[f].geno.cells, scanned.fams[f].geno.cells) << "family " << f;
  EXPECT_EQ(numerics::unifDraw(indexed.rng), numerics::unifDraw(scanned.rng));
  EXPECT_NE(indexed.fams[0].missBits, std::vector<std::uint64_t>(indexed.fams[0].missBits.size()));
}

TEST(UpdateMrk, FamilyWithoutMissingGenotypesDrawsNothing) {
  TestChain s;
  buildOne(s, CrossType::F2, {{{0, '0', false}, {20, '1', false}}}, {{0, 10.0, 1}});
  s.rng.seed = -3;
  numerics::unifDraw(s.rng);
  const numerics::Rng before = s.rng;
  Chain ch = s.chain();
  UpdateMrk(ch);
  EXPECT_TRUE(movetest::sameStream(s.rng, before));
  EXPECT_EQ(genotypes(s), "01");
}

TEST(UpdateMrk, WeightsOfLoneFlanksAndOfNoFlank) {
  // Last marker of chromosome 0, 40 cM from its left neighbour: '0' with
  // probability 1 - r(40) = 0.725; the first marker of chromosome 1, right
  // beside it on the concatenated map, must not count. A lone marker with
  // no QTL: '0' and '2' equally likely. 400 draws: 4 standard errors.
  struct Case {
    const char* name;
    std::vector<std::vector<Mark>> chrs;
    int m;
    double p0;
  };
  const Case cases[] = {
      {"left flank only",
       {{{0, '0', false}, {40, '0', true}}, {{0, '2', false}}},
       1,
       1.0 - haldane(40.0)},
      {"no flank", {{{20, '0', true}}}, 0, 0.5},
  };
  for (const Case& c : cases) {
    TestChain s;
    buildOne(s, CrossType::DHL, c.chrs, {});
    s.rng.seed = -9;
    const int n = 400;
    int zeros = 0;
    for (int k = 0; k < n; ++k) {
      Chain ch = s.chain();
      UpdateMrk(ch);
      const char g = genoCode(s.fams[0].geno[c.m][0]);
      ASSERT_TRUE(g == '0' || g == '2') << c.name;
      zeros += g == '0';
    }
    const double tol = 4.0 * std::sqrt(c.p0 * (1.0 - c.p0) / n);
    EXPECT_NEAR(static_cast<double>(zeros) / n, c.p0, tol) << c.name;
  }
}

}  // namespace
}  // namespace engine
