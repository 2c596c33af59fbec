// Properties every QTL move keeps: a rejected proposal leaves the chain
// exactly as it was, and over many sweeps the cached likelihoods, the QTL
// order and the allele tables stay consistent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "engine/moves/mixing.h"
#include "engine/moves/movetest.h"

// Every allocation of this test program is counted, so a test can check that
// the moves allocate nothing. The replacement pairs malloc with free, which
// the compiler cannot see through once the operators are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Incremented by the replaced operator new below; tests compare it before and after a run of
// moves.
long gAllocations = 0;
}
void* operator new(std::size_t n) {
  ++gAllocations;
  // Zero bytes is rounded up to one, since malloc(0) may give null, which would read as failure;
  // operator new must return a non-null pointer.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both delete forms release with free, matching the malloc in operator new.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

// Structural invariants of the chain state; returns what is wrong, or "".
std::string checkInvariants(const TestChain& s) {
  const SamplerState& st = s.st;
  const int nPar = s.ped.nPar;
  int total = 0;
  for (int c : st.nQtlPerChr) total += c;
  if (total != st.nQTL) return "QTL counts per chromosome do not add up";
  // Slots run on without reset from one chromosome to the next, so the QTL of chromosome c take
  // the next nQtlPerChr[c] slots.
  int slot = 0;
  for (int c = 0; c < s.genome.nChr; ++c) {
    for (int k = 0; k < st.nQtlPerChr[c]; ++k, ++slot) {
      if (st.qtlChr[slot] != c) return "QTL slot on the wrong chromosome";
      if (st.qDist[slot] < 0.0 || st.qDist[slot] > s.genome.chrLen[c])
        return "QTL off its chromosome";
      // The genome position must equal the chromosome start plus the distance on it, to within
      // 1e-9.
      if (std::abs(st.qDist[slot] + s.genome.chrStart[c] - st.qGenPos[slot]) > 1e-9)
        return "genome position disagrees";
      // The order is checked over the whole genome, not only within a chromosome; equal positions
      // pass.
      if (slot > 0 && st.qGenPos[slot] < st.qGenPos[slot - 1]) return "QTL out of order";
    }
  }
  for (int q = 0; q < st.nQTL; ++q) {
    const AlleleTable& t = st.alleles[q];
    std::vector<int> seen(nPar, 0);
    int inUse = 0, shared = 0, sum = 0;
    // Both loops run to nPar inclusive: every cell after a list's count, the extra column
    // included, must hold -1.
    for (int a = 0; a <= nPar; ++a) {
      const int n = t.nParOfAl[a];
      sum += n;
      if (n > 0) ++inUse;
      if (n > 1) ++shared;
      for (int k = 0; k <= nPar; ++k) {
        const int p = t.parOfAl[k][a];
        if (k < n) {
          if (p < 0 || p >= nPar) return "bad founder in a list";
          ++seen[p];
          // Exact equality: parVal must be a copy of the value of the allele the founder carries.
          if (st.parVal[q][p] != st.alVal[q][a]) return "founder value disagrees";
        } else if (p != -1) {
          return "cell after a list is not -1";
        }
      }
    }
    // Every founder sits in exactly one allele's list, so the counts add up to nPar.
    if (sum != nPar) return "founder counts do not add up";
    for (int p = 0; p < nPar; ++p)
      if (seen[p] != 1) return "founder not listed exactly once";
    if (inUse != static_cast<int>(st.nAl[q])) return "nAl disagrees with the lists";
    if (shared != static_cast<int>(st.nShared[q])) return "nShared disagrees with the lists";
    // One label array serves both lists, so an allele listed twice, or in both the in-use and the
    // free list, trips the check.
    std::vector<int> label(nPar + 1, 0);
    for (int k = 0; k <= nPar; ++k) {
      const int a = t.alInUse[k];
      if (k < inUse) {
        // In-use labels must lie below nPar, so column nPar can never be in use.
        if (a < 0 || a >= nPar || t.nParOfAl[a] == 0 || label[a]++) return "bad in-use list";
      } else if (a != -1) {
        return "in-use list not closed by -1";
      }
      const int b = t.alFree[k];
      // The free list holds the nPar - inUse labels not in use, then -1, so the two lists cover
      // the nPar labels between them.
      if (k < nPar - inUse) {
        if (b < 0 || b >= nPar || t.nParOfAl[b] != 0 || label[b]++) return "bad free list";
      } else if (b != -1) {
        return "free list not closed by -1";
      }
    }
  }
  return "";
}

constexpr McmcType kMH = McmcType::metropolisHastings;
constexpr McmcType kGibbs = McmcType::gibbs;

// One setting of the analysis; the names in kVariants read aType 1 as multi-allelic and 2 as one
// allele per founder.
struct Variant {
  const char* name;
  CrossType crossType;
  int aType;
  McmcType mcmcType;
  bool singleVar;
  char varQtlNum;
  char varAlNum;
  double missingRate;
  int nAl;
};

// Between them the rows cover each cross type, both samplers, shared and per-family variances,
// fixed and variable numbers, and missing marker rates from 0 to 0.3.
const Variant kVariants[] = {
    {"F2 multi-allelic M-H", CrossType::F2, 1, kMH, true, 'y', 'n', 0.0, 2},
    {"DHL multi-allelic Gibbs, family variances", CrossType::DHL, 1, kGibbs, false, 'y', 'n', 0.1,
     2},
    {"BC1 variable alleles M-H, family variances", CrossType::BC1, 1, kMH, false, 'n', 'y', 0.1, 3},
    {"BC2 one allele per founder Gibbs", CrossType::BC2, 2, kGibbs, true, 'y', 'n', 0.0, 4},
    {"RIL variable alleles Gibbs", CrossType::RIL, 1, kGibbs, true, 'n', 'y', 0.2, 3},
    {"F2 fixed numbers, missing markers", CrossType::F2, 1, kMH, true, 'n', 'n', 0.3, 2},
    {"DHL one allele per founder M-H", CrossType::DHL, 2, kMH, false, 'y', 'n', 0.0, 5},
};

Spec specFor(const Variant& v, int seed) {
  Spec sp;
  sp.crossType = v.crossType;
  sp.aType = v.aType;
  sp.mcmcType = v.mcmcType;
  sp.singleVar = v.singleVar;
  sp.missingRate = v.missingRate;
  sp.nPar = 5;
  // Five founders in a ring of pairs, so each founder is a parent in two families, plus one family
  // whose two parents are the same founder 2.
  sp.families = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {2, 2}};
  sp.nAl = v.nAl;
  sp.seed = seed;
  return sp;
}

TEST(Sweep, CachedLikelihoodsAndTablesStayConsistent) {
  for (const Variant& v : kVariants) {
    // Seeds -1 to -6; for negative odd seeds seed % 2 is -1, so -1, -3 and -5 run with the aids.
    for (int seed = -1; seed >= -6; --seed) {
      // Odd seeds run with the mixing aids (tuning during the first half).
      const bool aided = seed % 2 != 0;
      TestChain s;
      movetest::build(s, specFor(v, seed));
      s.set.varQtlNum = v.varQtlNum;
      s.set.varAlNum = v.varAlNum;
      MixingAids aids;
      initMixingAids(aids, s.set, s.genome);
      Chain ch = s.chain();
      if (aided) ch.aids = &aids;
      for (int it = 0; it < 40; ++it) {
        // Aided chains spend the first 20 sweeps with burnDone false, as in tuning; unaided chains
        // count acceptances from the start.
        s.st.burnDone = !aided || it >= 20;
        runSweep(ch);
        const std::string bad = checkInvariants(s);
        ASSERT_EQ(bad, "") << v.name << " seed " << seed << " iteration " << it
                           << (aided ? " aided" : "");
      }
      EXPECT_EQ(s.out.str(), "") << v.name << " seed " << seed;
      // Every Metropolis-Hastings move that ran made progress.
      EXPECT_TRUE(v.aType != 1 || s.st.acc[6] > 0.0) << v.name;
      EXPECT_TRUE(v.aType != 1 || v.varAlNum != 'y' || s.st.acc[5] > 0.0) << v.name;
      EXPECT_TRUE(v.mcmcType != kMH || s.st.acc[3] > 0.0) << v.name;
      EXPECT_GT(s.st.acc[4], 0.0) << v.name;
      EXPECT_TRUE(v.varQtlNum != 'y' || s.st.acc[7] > 0.0) << v.name;
    }
  }
}

// Raising every cached likelihood far above the truth makes every proposal
// that consults the likelihood lose, so each must be undone.
TEST(Sweep, RejectedProposalsRestoreTheStateBitForBit) {
  struct Move {
    const char* name;
    std::function<void(Chain&)> run;
    // chngAlNum is run with this false, so values held by free labels are left out of its
    // snapshot.
    bool freeValues;  // whether values of free labels must also stay
  };
  const Move moves[] = {
      {"chngAlNum", chngAlNum, false},  {"chngConf", chngConf, true},
      {"updAlVal", updAlVal, true},     {"updQPos", updQPos, true},
      {"chngQtlNum", chngQtlNum, true},
  };
  for (const Variant& v : kVariants) {
    for (const Move& mv : moves) {
      for (int seed = -1; seed >= -8; --seed) {
        TestChain s;
        movetest::build(s, specFor(v, seed));
        // Cached likelihoods 1e4 above the truth make any proposal's likelihood ratio about
        // exp(-1e4), so every move must reject.
        for (FamilyData& f : s.fams) f.logL += 1e4;
        const numerics::Rng before = s.rng;
        const movetest::Snapshot a = movetest::snapshot(s, mv.freeValues);
        Chain ch = s.chain();
        mv.run(ch);
        EXPECT_TRUE(movetest::sameBits(a, movetest::snapshot(s, mv.freeValues)))
            << mv.name << " " << v.name << " seed " << seed;
        // A changed seed shows the move drew, so the reject path was taken and not skipped.
        EXPECT_NE(before.seed, s.rng.seed) << mv.name << " drew nothing";
      }
    }
  }
}

TEST(Sweep, MovesAllocateNothing) {
  for (const Variant& v : kVariants) {
    TestChain s;
    movetest::build(s, specFor(v, -3));
    s.set.varQtlNum = v.varQtlNum;
    // Forced to 'y' so chngAlNum has work to do in every variant.
    s.set.varAlNum = 'y';
    Chain ch = s.chain();
    // Taken after build, so only allocations of the moves themselves are counted.
    const long before = gAllocations;
    for (int it = 0; it < 20; ++it) {
      UpdateMrk(ch);
      if (v.aType == 1) chngAlNum(ch);
      if (v.aType == 1) chngConf(ch);
      updQVar(ch);
      gibbsQVar(ch);
      updAlVal(ch);
      gibbsAlVal(ch);
      // Does for these direct calls what runSweep does after the allele-value moves, so the later
      // moves see fresh founder values.
      movetest::refreshAll(s);
      updQPos(ch);
      chngQtlNum(ch);
    }
    EXPECT_EQ(gAllocations, before) << v.name;
    EXPECT_EQ(s.out.str(), "") << v.name;
    // The sweep with the mixing aids, their tuning included.
    MixingAids aids;
    initMixingAids(aids, s.set, s.genome);
    ch.aids = &aids;
    // Keeps the chain in the phase the aided sweep test treats as tuning.
    s.st.burnDone = false;
    const long beforeAided = gAllocations;
    for (int it = 0; it < 60; ++it) runSweep(ch);
    EXPECT_EQ(gAllocations, beforeAided) << v.name << " aided";
  }
}

// Three covariate terms with values drawn from the chain's stream: a numeric
// one and two 0/1 level columns.
CovariateModel attachTestCovariates(TestChain& s) {
  CovariateModel cov;
  cov.nCov = 3;
  cov.labels = {"x", "blk:b", "blk:c"};
  for (FamilyData& f : s.fams) {
    f.covX.assign(f.nInd, 3, 0.0);
    for (int i = 0; i < f.nInd; ++i) {
      f.covX[i][0] = numerics::unifDraw(s.rng) - 0.5;
      const double u = numerics::unifDraw(s.rng);
      // One uniform picks the level: below a third level b, above two thirds level c, in between
      // neither.
      f.covX[i][1] = u < 1.0 / 3 ? 1.0 : 0.0;
      f.covX[i][2] = u > 2.0 / 3 ? 1.0 : 0.0;
    }
    // The raw responses are saved before prepareCovariateModel, so y can later be checked against
    // them.
    f.yObs = f.y;
  }
  prepareCovariateModel(cov, s.fams);
  return cov;
}

TEST(Sweep, WithCovariatesTheSweepAllocatesNothingAndKeepsItsCachesFresh) {
  for (const Variant& v : kVariants) {
    TestChain s;
    movetest::build(s, specFor(v, -5));
    s.set.varQtlNum = v.varQtlNum;
    s.set.varAlNum = v.varAlNum;
    CovariateModel cov = attachTestCovariates(s);
    Chain ch = s.chain();
    ch.cov = &cov;
    const long before = gAllocations;
    for (int it = 0; it < 20; ++it) runSweep(ch);
    EXPECT_EQ(gAllocations, before) << v.name;
    ASSERT_EQ(ch.fatal, nullptr) << v.name;
    EXPECT_NE(cov.beta[0], 0.0) << v.name;
    for (const FamilyData& f : s.fams) {
      for (int i = 0; i < f.nInd; ++i) {
        // After each sweep y must be the saved response minus the covariate part, and logL must
        // match a fresh computation on that y.
        const double part =
            f.covX[i][0] * cov.beta[0] + f.covX[i][1] * cov.beta[1] + f.covX[i][2] * cov.beta[2];
        EXPECT_NEAR(f.y[i], f.yObs[i] - part, 1e-12) << v.name;
      }
      EXPECT_NEAR(f.logL, familyLogLik(s.st, f, s.st.parVal), 1e-9) << v.name;
    }
    EXPECT_EQ(checkInvariants(s), "") << v.name;
  }
}

// The draw keeps the precision's factor between sweeps while the variances
// stay; a chain that forms it afresh every sweep draws the very same effects.
TEST(Sweep, CovariateDrawWithAKeptFactorMatchesAFreshOne) {
  // Both chains are built alike and take the same stream, so any gap in beta can come only from
  // keeping the factor.
  for (const Variant& v : kVariants) {
    TestChain kept, fresh;
    for (TestChain* s : {&kept, &fresh}) {
      movetest::build(*s, specFor(v, -5));
      s->set.varQtlNum = v.varQtlNum;
      s->set.varAlNum = v.varAlNum;
    }
    CovariateModel covKept = attachTestCovariates(kept);
    CovariateModel covFresh = attachTestCovariates(fresh);
    Chain a = kept.chain(), b = fresh.chain();
    a.cov = &covKept;
    b.cov = &covFresh;
    for (int it = 0; it < 30; ++it) {
      // Only the fresh chain is told its factor is out of date every sweep; beta must then match
      // exactly, not just nearly.
      covFresh.factorValid = false;
      runSweep(a);
      runSweep(b);
      ASSERT_EQ(covKept.beta, covFresh.beta) << v.name << " sweep " << it;
    }
  }
}

}  // namespace
}  // namespace engine
