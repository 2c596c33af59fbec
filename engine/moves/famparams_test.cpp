#include "engine/moves/famparams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/moves/likelihood.h"
#include "engine/moves/moves.h"
#include "engine/moves/ownedchain.h"
#include "numerics/random.h"

namespace engine {
namespace {

// Three families of a two-founder pedigree with one QTL in the model.
struct World : OwnedChain {
  explicit World(int seed) {
    rng.seed = -seed;
    genome.nChr = 1;
    ped.nFam = 3;
    ped.nPar = 2;
    const double ys[3][6] = {{1.2, 2.3, 0.7, 1.9, 2.8, 1.1},
                             {3.1, 2.2, 4.0, 3.3, 2.6, 3.9},
                             {0.4, 1.5, 0.9, 1.1, 0.2, 1.6}};
    for (int k = 0; k < 3; ++k) {
      FamilyData f;
      f.nInd = 6 - k;  // 6, 5 and 4 progeny
      f.parent1 = 0;
      f.parent2 = 1;
      f.famMean = 1.0 + k;
      f.famVar = 0.5 + 0.25 * k;
      f.y.assign(ys[k], ys[k] + f.nInd);
      f.qtlGeno.assign(maxQTL, f.nInd, 0);
      for (int i = 0; i < f.nInd; ++i) f.qtlGeno[0][i] = i % 2;
      fams.push_back(f);
    }
    st.nQTL = 1;
    st.parVal.assign(maxQTL, 2, 0.0);
    st.parVal[0][0] = -0.2;
    st.parVal[0][1] = 0.35;
    sizeScratch(scratch, ped, genome, fams);
    set.maxFamMean = 100.0;
    set.radFamMean = 0.5;
    set.maxFamVar = 100.0;
    set.radFamVar = 0.1;
    refreshLogL();
  }
  void refreshLogL() {
    for (FamilyData& f : fams) f.logL = familyLogLik(st, f, st.parVal);
  }
  // Every cached likelihood equals a fresh evaluation, bit for bit.
  void expectFresh(const char* what) {
    for (const FamilyData& f : fams) EXPECT_EQ(f.logL, familyLogLik(st, f, st.parVal)) << what;
  }
};

TEST(WalkWindow, WidthIsTheWindowInsideTheBounds) {
  EXPECT_DOUBLE_EQ(walkWidth(0.0, 0.5, 100.0), 0.5);
  EXPECT_DOUBLE_EQ(walkWidth(0.3, 0.5, 100.0), 0.8);
  EXPECT_DOUBLE_EQ(walkWidth(1.99, 0.1, 2.0), 0.11);
  EXPECT_DOUBLE_EQ(walkWidth(50.0, 0.5, 100.0), 1.0);
  EXPECT_TRUE(walkCanReach(2.05, 0.1, 2.0));
  EXPECT_FALSE(walkCanReach(2.2, 0.1, 2.0));
  EXPECT_FALSE(walkCanReach(-0.2, 0.1, 2.0));
}

// The first family's mean at 0 proposes on [0, 0.5]; the acceptance
// probability carries the window ratio wOld / wNew.
TEST(UpdMeans, AcceptanceUsesTheWindowRatio) {
  int seed = 1;
  for (numerics::Rng probe;; ++seed) {  // a seed whose first step lands inside
    probe.seed = -seed;
    if (numerics::unifDraw(probe) > 0.5) break;
  }
  World w(seed);
  w.fams[0].famMean = 0.0;
  w.refreshLogL();
  w.st.burnDone = true;
  numerics::Rng copy = w.rng;
  const double prop = (2.0 * numerics::unifDraw(copy) - 1.0) * 0.5 + 0.0;
  FamilyData trial = w.fams[0];
  trial.famMean = prop;
  const double d = clampLogRatio(famLogLik(1, trial.famVar, trial, w.st.parVal) - w.fams[0].logL);
  const double a = std::min(1.0, std::exp(d) * 0.5 / (0.5 + prop));
  const bool accept = numerics::unifDraw(copy) < a;
  Chain c = w.chain();
  updMeans(c);
  EXPECT_EQ(w.fams[0].famMean, accept ? prop : 0.0);
  EXPECT_GT(w.st.acc[0], a / 3.0 - 1e-15);
  w.expectFresh("updMeans");
}

// Over many seeds: a rejected proposal restores every value and logL bit for
// bit, an accepted one leaves logL fresh, values stay in range, and nothing
// is counted during burn-in.
TEST(FamilyMoves, RejectionRestoresAndCacheStaysFresh) {
  for (int seed = 1; seed <= 40; ++seed) {
    for (int single = 0; single < 2; ++single) {
      World w(seed);
      w.set.maxFamVar = 1.05;
      w.set.radFamMean = 2.0;
      w.fams[2].famMean = -0.3;  // below the range: starts from 0
      if (single) w.st.allSig = 1.04, w.st.sharedVar = true;
      w.refreshLogL();
      Chain c = w.chain();
      for (int it = 0; it < 6; ++it) {
        w.st.burnDone = it >= 3;
        std::vector<FamilyData> before = w.fams;
        const double sigBefore = w.st.allSig;
        updMeans(c);
        if (single) {
          updfVar(c);
        } else {
          updfVars(c);
        }
        for (std::size_t k = 0; k < w.fams.size(); ++k) {
          const FamilyData& f = w.fams[k];
          EXPECT_GE(f.famMean, 0.0);
          EXPECT_LE(f.famMean, 100.0);
          EXPECT_GT(f.famVar, 0.0);
          EXPECT_LE(f.famVar, single ? before[k].famVar : 1.05);
          if (f.famMean == before[k].famMean && f.famVar == before[k].famVar &&
              w.st.allSig == sigBefore && before[k].famMean >= 0.0) {
            EXPECT_EQ(f.logL, before[k].logL) << "seed " << seed;
          }
        }
        if (single) {
          EXPECT_GT(w.st.allSig, 0.0);
          EXPECT_LE(w.st.allSig, 1.05);
        }
        w.expectFresh("M-H family moves");
        if (it < 3) {
          EXPECT_EQ(w.st.acc[0], 0.0);
          EXPECT_EQ(w.st.acc[1], 0.0);
        }
      }
      EXPECT_GT(w.st.acc[0], 0.0);
      EXPECT_GT(w.st.acc[1], 0.0);
    }
  }
}

TEST(UpdfVar, RejectionLeavesAllSigAndLogLBitForBit) {
  int rejected = 0;
  for (int seed = 1; seed <= 60; ++seed) {
    World w(seed);
    // Start at the best variance: wide steps away from it are mostly rejected.
    double ss = 0.0;
    int n = 0;
    for (const FamilyData& f : w.fams)
      for (int i = 0; i < f.nInd; ++i, ++n) {
        const int g = f.qtlGeno[0][i];
        const double e = f.y[i] - f.famMean - ((2 - g) * -0.2 + g * 0.35);
        ss += e * e;
      }
    w.st.allSig = ss / n;
    w.st.sharedVar = true;
    const double start = w.st.allSig;
    w.set.radFamVar = 5.0;
    w.refreshLogL();
    const std::vector<FamilyData> before = w.fams;
    Chain c = w.chain();
    updfVar(c);
    if (w.st.allSig == start) {
      ++rejected;
      for (std::size_t k = 0; k < w.fams.size(); ++k) EXPECT_EQ(w.fams[k].logL, before[k].logL);
    }
    w.expectFresh("updfVar");
  }
  EXPECT_GT(rejected, 10);
}

TEST(GibbsMoves, DrawsUseEachFamilysOwnValues) {
  World w(5);
  numerics::Rng copy = w.rng;
  Chain c = w.chain();
  // Means: with one variance per family, each family's own famVar.
  std::vector<double> want;
  for (const FamilyData& f : w.fams) {
    double m = 0.0;
    for (int i = 0; i < f.nInd; ++i) {
      const int g = f.qtlGeno[0][i];
      m = m + (f.y[i] - ((2 - g) * -0.2 + g * 0.35)) / f.nInd;
    }
    want.push_back(m + numerics::normDraw(copy) * std::sqrt(f.famVar / f.nInd));
  }
  gibbsMeans(c);
  for (std::size_t k = 0; k < w.fams.size(); ++k) EXPECT_EQ(w.fams[k].famMean, want[k]);

  // Variances: each family's chi-square has its own nInd - 2 degrees.
  want.clear();
  for (const FamilyData& f : w.fams) {
    double ss = 0.0;
    for (int i = 0; i < f.nInd; ++i) {
      const int g = f.qtlGeno[0][i];
      const double e = f.y[i] - f.famMean - ((2 - g) * -0.2 + g * 0.35);
      ss = ss + e * e;
    }
    want.push_back(ss / numerics::genchi(copy, f.nInd - 2));
  }
  gibbsfVars(c);
  for (std::size_t k = 0; k < w.fams.size(); ++k) EXPECT_EQ(w.fams[k].famVar, want[k]);
  w.expectFresh("gibbsfVars");

  // The single variance pools every progeny: N - 2 = 13 degrees.
  double ss = 0.0;
  for (const FamilyData& f : w.fams)
    for (int i = 0; i < f.nInd; ++i) {
      const int g = f.qtlGeno[0][i];
      const double e = f.y[i] - f.famMean - ((2 - g) * -0.2 + g * 0.35);
      ss = ss + e * e;
    }
  w.st.allSig = 1.0;
  w.st.sharedVar = true;
  gibbsfVar(c);
  EXPECT_EQ(w.st.allSig, ss / numerics::genchi(copy, 13));
  w.expectFresh("gibbsfVar");
  // ... and then the mean draw uses it.
  const double m0 = w.fams[0].famMean;
  gibbsMeans(c);
  EXPECT_NE(w.fams[0].famMean, m0);
}

}  // namespace
}  // namespace engine
