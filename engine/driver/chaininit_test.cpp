/*
 * Tests the chain start. Marker imputation is checked against the draw it must make, replayed from
 * a copy of the random stream. Whole starts built on a TestWorld are checked for allele tables,
 * founders sharing alleles, fresh cached likelihoods and refused walk starts.
 */
#include "engine/driver/chaininit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/driver/testworld.h"
#include "engine/moves/likelihood.h"

namespace engine {
namespace {

using testing::TestWorld;

// One family of one progeny with markers (position, genotype) on chromosome
// 0 and, optionally, chromosome 1.
FamilyData markerFamily(const std::vector<std::pair<double, char>>& chr0,
                        const std::vector<std::pair<double, char>>& chr1 = {}) {
  // One progeny gives one column per marker row. markFirst has one extra entry equal to nMark,
  // which marks the end of the last chromosome.
  FamilyData f;
  f.nInd = 1;
  f.nMark = static_cast<int>(chr0.size() + chr1.size());
  f.nMarkPerChr = {static_cast<int>(chr0.size()), static_cast<int>(chr1.size())};
  f.markFirst = {0, f.nMarkPerChr[0], f.nMark};
  // Every cell starts as '8'. The loop below then writes the given codes, flagging the missing
  // ones.
  f.geno.assign(f.nMark, 1, '8');
  int k = 0;
  for (const auto* list : {&chr0, &chr1}) {
    for (const auto& [pos, code] : *list) {
      f.markChr.push_back(list == &chr0 ? 0 : 1);
      f.markPos.push_back(pos);
      // A missing genotype is flagged, as the reader leaves it.
      f.geno[k++][0] = code == '8' ? static_cast<char>(code | kMissingInData) : code;
    }
  }
  return f;
}

// Each case: the markers, the missing one, and the weights (P0, P1, P2) it
// must be drawn from; the draw is checked against a copy of the stream.
TEST(ImputeMarkers, DrawsFromTheNeighbouringMarkers) {
  // r5 and r20 are the weights haldane gives for the 5 and 20 cM gaps between a missing marker and
  // its observed flank.
  const double r5 = haldane(5.0), r20 = haldane(20.0);
  // In the first case, the observed '1' lies 5 cM to the right, so code 1 gets weight 1 - r5 and
  // code 0 gets r5. In the last case, '2' lies 20 cM to the left, and the marker 1 cM away on
  // chromosome 1 must be ignored.
  struct Case {
    const char* name;
    CrossType crossType;
    FamilyData fam;
    int k;
    double P[3];
  } cases[] = {
      {"back cross, first marker, '1' 5 cM to the right",
       CrossType::BC1,
       markerFamily({{10, '8'}, {15, '1'}}),
       0,
       {r5, 1 - r5, 0}},
      {"right neighbour is the nearest observed marker",
       CrossType::DHL,
       markerFamily({{10, '8'}, {20, '8'}, {30, '2'}}),
       0,
       {r20, 0, 1 - r20}},
      {"single marker: every allowed code alike",
       CrossType::DHL,
       markerFamily({{10, '8'}}, {{5, '0'}}),
       0,
       {1, 0, 1}},
      {"last marker: left neighbour only, not the next chromosome",
       CrossType::BC2,
       markerFamily({{10, '2'}, {30, '8'}}, {{31, '1'}}),
       1,
       {0, r20, 1 - r20}},
  };
  for (Case& c : cases) {
    for (int seed = 1; seed <= 30; ++seed) {
      numerics::Rng rng, copy;
      // Both streams start from the same seed, so copy can replay the draws imputeMarkers makes.
      rng.seed = copy.seed = -seed;
      std::vector<FamilyData> fams{c.fam};
      imputeMarkers(c.crossType, fams, rng);
      // Cells before k that were missing take one draw each.
      for (int m = 0; m < c.k; ++m)
        if (genoCode(c.fam.geno[m][0]) == '8') numerics::unifDraw(copy);
      // The expected code uses the same next uniform value that imputeMarkers used for cell k.
      const int want = drawQtlGeno(c.crossType, c.P[0], c.P[1], c.P[2], numerics::unifDraw(copy));
      EXPECT_EQ(genoCode(fams[0].geno[c.k][0]), '0' + want) << c.name << " seed " << seed;
      for (int m = 0; m < fams[0].nMark; ++m) {
        EXPECT_NE(genoCode(fams[0].geno[m][0]), '8') << c.name;
        // The imputed cells stay marked as missing in the data, the others not.
        EXPECT_EQ(missingInData(fams[0].geno[m][0]), genoCode(c.fam.geno[m][0]) == '8') << c.name;
      }
    }
  }
}

// Over 300 seeds, a missing marker between two '0' markers must always get '0', while one between
// '2' and '0' must show all three codes.
TEST(ImputeMarkers, F2BetweenTwoMarkers) {
  std::set<char> between00, between20;
  for (int seed = 1; seed <= 300; ++seed) {
    numerics::Rng rng;
    rng.seed = -seed;
    std::vector<FamilyData> fams{markerFamily({{10, '0'}, {30, '8'}, {50, '0'}}),
                                 markerFamily({{10, '2'}, {30, '8'}, {50, '0'}})};
    imputeMarkers(CrossType::F2, fams, rng);
    between00.insert(genoCode(fams[0].geno[1][0]));
    between20.insert(genoCode(fams[1].geno[1][0]));
  }
  EXPECT_EQ(between00, std::set<char>{'0'});
  EXPECT_EQ(between20, (std::set<char>{'0', '1', '2'}));
}

// With founder alleles, each of the four founders carries its own allele in both QTL, no label is
// free, and each founder's value equals its allele's value. alInUse and alFree have nPar + 1
// entries, with -1 marking unused ones.
TEST(InitChain, OneAllelePerFounder) {
  TestWorld w;
  SamplerState st;
  numerics::Rng rng;
  rng.seed = -3;
  initChain(w.set, kFounderAlleles, w.genome, w.ped, w.fams, st, rng);
  for (int q = 0; q < 2; ++q) {
    const AlleleTable& t = st.alleles[q];
    EXPECT_EQ(st.nAl[q], 4.0);
    EXPECT_EQ(st.nShared[q], 0.0);
    EXPECT_EQ(t.alInUse, (std::vector<int>{0, 1, 2, 3, -1}));
    EXPECT_EQ(t.alFree, (std::vector<int>{-1, -1, -1, -1, -1}));
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(t.nParOfAl[p], 1);
      EXPECT_EQ(t.parOfAl[0][p], p);
      EXPECT_EQ(t.parOfAl[1][p], -1);
      EXPECT_EQ(st.parVal[q][p], st.alVal[q][p]);
    }
  }
}

// Five founders: QTL 0 has two alleles and QTL 1 has five. Both labels of QTL 0 must be carried,
// labels 2 to 4 must be listed as free, and across 40 seeds nShared of QTL 0 must take exactly the
// values 1 and 2.
TEST(InitChain, MultiAllelicStartSharesFounders) {
  std::set<double> shared;
  for (int seed = 1; seed <= 40; ++seed) {
    TestWorld w;
    w.setFounders(5);
    w.set.nAl = {2.0, 5.0};
    SamplerState st;
    numerics::Rng rng;
    rng.seed = -seed;
    initChain(w.set, kMultiAllelic, w.genome, w.ped, w.fams, st, rng);
    const AlleleTable& t = st.alleles[0];
    EXPECT_EQ(st.nAl[0], 2.0);
    EXPECT_EQ(t.nParOfAl[0] + t.nParOfAl[1], 5);
    EXPECT_GE(t.nParOfAl[0], 1);
    EXPECT_GE(t.nParOfAl[1], 1);
    EXPECT_EQ(t.alInUse, (std::vector<int>{0, 1, -1, -1, -1, -1}));
    EXPECT_EQ(t.alFree, (std::vector<int>{2, 3, 4, -1, -1, -1}));
    for (int a = 0; a < 2; ++a)
      for (int k = 0; k < t.nParOfAl[a]; ++k) {
        const int p = t.parOfAl[k][a];
        EXPECT_EQ(st.alCnf[0][p], a);
        EXPECT_EQ(st.parVal[0][p], st.alVal[0][a]);
        // Founder lists are checked to be in increasing founder order.
        if (k > 0) {
          EXPECT_LT(t.parOfAl[k - 1][a], p);
        }
      }
    shared.insert(st.nShared[0]);
    EXPECT_EQ(st.nShared[1], 0.0);  // five alleles for five founders
  }
  EXPECT_EQ(shared, (std::set<double>{1.0, 2.0}));
}

// Type 0: no allele values, founder values all 0; the genotypes drawn do not
// change the likelihood. Every cached likelihood is fresh, and with one shared
// variance allSig is one of the family variances.
TEST(InitChain, StartingStateIsConsistent) {
  // 12 combinations: three analysis types, one shared or per-family variances, and overdispersed
  // or not.
  for (AnalysisType aType : {kNoQtl, kMultiAllelic, kFounderAlleles}) {
    for (char single : {'y', 'n'}) {
      for (char over : {'y', 'n'}) {
        TestWorld w(CrossType::F2);
        w.set.singleVar = single;
        w.set.overdisperse = over;
        std::vector<double> vars;
        // The variances are copied before initChain, which may swap them among the families.
        for (const FamilyData& f : w.fams) vars.push_back(f.famVar);
        SamplerState st;
        numerics::Rng rng;
        rng.seed = -17;
        initChain(w.set, aType, w.genome, w.ped, w.fams, st, rng);
        for (const FamilyData& f : w.fams) {
          EXPECT_EQ(f.logL, familyLogLik(st, f, st.parVal));
          if (aType == kNoQtl) {
            // With no QTL, the cached value must also equal famLogLik given 0 and the residual
            // variance.
            EXPECT_EQ(f.logL, famLogLik(0, residualVariance(st, f), f, st.parVal));
          }
          // A cell may still hold '8' only when it was missing in the data and the analysis has no
          // QTL, since initChain imputes only for QTL analyses.
          for (int m = 0; m < f.nMark; ++m)
            for (int i = 0; i < f.nInd; ++i)
              EXPECT_EQ(genoCode(f.geno[m][i]) == '8',
                        aType == kNoQtl && missingInData(f.geno[m][i]));
        }
        EXPECT_EQ(st.sharedVar, single == 'y');
        if (single == 'y') {
          EXPECT_NE(std::find(vars.begin(), vars.end(), st.allSig), vars.end());
        }
        for (int q = 0; q < maxQTL; ++q)
          for (int p = 0; p < 4; ++p) {
            // Slots beyond the two QTL in use keep founder values of 0, even though allele values
            // are drawn for them.
            if (aType == kNoQtl || q >= 2) {
              EXPECT_EQ(st.parVal[q][p], 0.0);
            }
            if (aType == kNoQtl) {
              EXPECT_EQ(st.alVal[q][p], 0.0);
            }
          }
        EXPECT_EQ(st.nQTL, 2);
        EXPECT_FALSE(st.burnDone);
      }
    }
  }
}

// From a valid start, an unreachable sigQ[1] is reported only for a Metropolis-Hastings QTL
// analysis; kNoQtl and a Gibbs sampler both pass.
TEST(InitChain, RefusesWalksThatCannotStart) {
  TestWorld w;
  SamplerState st;
  numerics::Rng rng;
  rng.seed = -1;
  initChain(w.set, kMultiAllelic, w.genome, w.ped, w.fams, st, rng);
  EXPECT_EQ(checkWalkStarts(w.set, kMultiAllelic, w.fams, st), "");
  st.sigQ[1] = 2.2;  // beyond the maximum 2.0 by more than the radius 0.1
  EXPECT_NE(
      checkWalkStarts(w.set, kMultiAllelic, w.fams, st).find("__if'random'_Maximum_QTL_Variance"),
      std::string::npos);
  EXPECT_EQ(checkWalkStarts(w.set, kNoQtl, w.fams, st), "");
  w.set.mcmcType = McmcType::gibbs;
  EXPECT_EQ(checkWalkStarts(w.set, kMultiAllelic, w.fams, st), "");
}

}  // namespace
}  // namespace engine
