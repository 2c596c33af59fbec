// The birth that fits its genotypes to the traits must know the density of
// what it draws: weighted by prior / proposal, its draws must give back the
// prior of the values and the flank weights of the genotypes; a death must
// return exactly the factor of the birth it reverses.
#include "engine/moves/birthgeno.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/moves/birthvals.h"
#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

struct Case {
  const char* name;
  CrossType cross;
  bool singleVar;
  double missingRate;    // share of missing marker cells
  std::vector<int> cnf;  // labels of the founders at the QTL born
};

const Case kCases[] = {
    {"F2, shared variance, two founders share a label", CrossType::F2, true, 0.0, {0, 1, 2, 2}},
    {"DHL, a variance per family", CrossType::DHL, false, 0.0, {0, 0, 1, 1}},
    {"BC1, shared variance, missing markers", CrossType::BC1, true, 0.3, {0, 1, 0, 1}},
    {"BC2, a variance per family", CrossType::BC2, false, 0.0, {0, 1, 1, 0}},
    {"F2, a label per founder, missing markers", CrossType::F2, false, 0.3, {0, 1, 2, 3}},
    {"RIL, one label for all", CrossType::RIL, true, 0.0, {0, 0, 0, 0}},
};

TestChain build(const Case& c, double sigQ, int nInd = 12) {
  Spec sp;
  sp.nInd = nInd;
  sp.crossType = c.cross;
  sp.singleVar = c.singleVar;
  sp.missingRate = c.missingRate;
  sp.sigQ = sigQ;
  TestChain s;
  movetest::build(s, sp);
  return s;
}

TEST(BirthGenotypes, WeightedDrawsGiveThePrior) {
  // For draws from q, E[exp(-r) h] = E_prior[h] for every h: here h = 1,
  // the square of each label's value (prior mean sigQ^2) and the count of
  // each genotype code (prior mean: the sum of the flank probabilities). A
  // density that does not match the draws, in the values or the genotypes,
  // moves these means. A large residual variance keeps the proposal of the
  // values wider than 1 / sqrt(2) of the prior and the genotypes' factors near
  // 1, so that the weights have a finite variance and their means settle.
  constexpr int kDraws = 20000;
  constexpr double kSigQ = 0.4;
  for (const Case& c : kCases) {
    TestChain s = build(c, kSigQ, 6);
    s.st.allSig = 8.0;
    for (FamilyData& fam : s.fams) fam.famVar = 8.0;
    const int t = 2;  // the QTL alone on its chromosome
    movetest::setConfiguration(s, t, c.cnf);
    const int nPar = s.ped.nPar;
    std::vector<double> prior(4 + nPar, 0.0);  // 1, code counts, squares
    prior[0] = 1.0;
    for (const FamilyData& fam : s.fams) {
      for (int i = 0; i < fam.nInd; ++i) {
        double P[3];
        qtlGenoProb(c.cross, fam, i, t, s.st.qDist.data(), s.st.qtlChr.data(),
                    s.st.nQtlPerChr.data(), P);
        const double sum = P[0] + P[1] + P[2];
        for (int g = 0; g < 3; ++g) prior[1 + g] += P[g] / sum;
      }
    }
    std::vector<int> inUse;
    for (int a = 0; a < nPar; ++a)
      if (s.st.alleles[t].nParOfAl[a] > 0) inUse.push_back(a);
    for (std::size_t k = 0; k < inUse.size(); ++k) prior[4 + k] = kSigQ * kSigQ;

    std::vector<double> sum(prior.size(), 0.0), sq(prior.size(), 0.0);
    Chain ch = s.chain();
    for (int d = 0; d < kDraws; ++d) {
      zeroFounderValues(ch, t);
      baseResiduals(ch, t, -1, ch.scratch.residAll.data());
      const double r = birthGenoOnResiduals(ch, t, true, ch.scratch.residAll.data(), -1);
      // The value returned with a draw is that of the state it leaves.
      ASSERT_NEAR(r, birthGenoOnResiduals(ch, t, false, ch.scratch.residAll.data(), -1),
                  1e-9 * (1.0 + std::abs(r)))
          << c.name;
      const double w = std::exp(-r);
      std::vector<double> h(prior.size(), 0.0);
      h[0] = 1.0;
      for (const FamilyData& fam : s.fams)
        for (int i = 0; i < fam.nInd; ++i) h[1 + fam.qtlGeno[t][i]] += 1.0;
      for (std::size_t k = 0; k < inUse.size(); ++k) {
        const double x = s.st.alVal[t][inUse[k]];
        h[4 + k] = x * x;
      }
      for (std::size_t k = 0; k < h.size(); ++k) {
        sum[k] += w * h[k] / kDraws;
        sq[k] += w * h[k] * w * h[k] / kDraws;
      }
    }
    for (std::size_t k = 0; k < prior.size(); ++k) {
      if (k >= 4 + inUse.size()) break;
      const double se = std::sqrt((sq[k] - sum[k] * sum[k]) / kDraws);
      EXPECT_NEAR(sum[k], prior[k], 5.0 * se + 1e-9) << c.name << ", mean " << k;
    }
  }
}

// birthGenoOnResiduals of slot t, and valuesOnResiduals of slot q, on the
// state as it stands (every other QTL in).
double genoAlone(TestChain& s, int t) {
  Chain ch = s.chain();
  baseResiduals(ch, t, -1, ch.scratch.residAll.data());
  return birthGenoOnResiduals(ch, t, false, ch.scratch.residAll.data(), -1);
}
double valuesAlone(TestChain& s, int q) {
  Chain ch = s.chain();
  return birthAlleleValues(ch, q, false);
}

void setRow(double* row, const std::vector<double>& x) {
  for (std::size_t k = 0; k < x.size(); ++k) row[k] = x[k];
}

TEST(BirthGenotypes, DeathIsTheExactReverse) {
  // Alone on its chromosome: a death of the QTL a birth just made returns the
  // birth's factor. Next to a neighbour j (QTL 0): each factor is that of the
  // states taken alone, with A the state with t and B the one without:
  // birth r_t(B, old j) + r_j(A, new j) - r_j(B, old j), death
  // r_t(B, new j) + r_j(A, old j) - r_j(B, new j).
  for (const Case& c : kCases) {
    {
      TestChain s = build(c, 0.8);
      movetest::setConfiguration(s, 2, c.cnf);
      Chain ch = s.chain();
      ASSERT_EQ(valueNeighbour(s.st, 2), -1);
      const double born = birthGenoValues(ch, 2, -1);
      EXPECT_NEAR(deathGenoValues(ch, 2, -1), born, 1e-9 * (1.0 + std::abs(born))) << c.name;
    }
    for (const bool isBirth : {false, true}) {
      TestChain s = build(c, 0.8);
      movetest::setConfiguration(s, 1, c.cnf);
      const int t = 1, j = 0;
      ASSERT_EQ(valueNeighbour(s.st, t), j);
      const int nPar = s.ped.nPar;
      Chain ch = s.chain();
      const double got = isBirth ? birthGenoValues(ch, t, j) : deathGenoValues(ch, t, j);
      const std::vector<double> tPar(s.st.parVal[t], s.st.parVal[t] + nPar);
      const std::vector<double> jVal(s.st.alVal[j], s.st.alVal[j] + nPar);
      const std::vector<double> jPar(s.st.parVal[j], s.st.parVal[j] + nPar);
      restoreNeighbour(ch, j);  // j's values as they were
      const double rTjOld = genoAlone(s, t);
      const double rJOldIn = valuesAlone(s, j);
      setRow(s.st.parVal[t], std::vector<double>(nPar, 0.0));  // state B
      const double rJOldOut = valuesAlone(s, j);
      setRow(s.st.alVal[j], jVal);
      setRow(s.st.parVal[j], jPar);
      const double rJNewOut = valuesAlone(s, j);
      setRow(s.st.parVal[t], tPar);  // state A, j's new values
      const double rJNewIn = valuesAlone(s, j);
      const double rTjNew = genoAlone(s, t);
      const double want = isBirth ? rTjOld + rJNewIn - rJOldOut : rTjNew + rJOldIn - rJNewOut;
      EXPECT_NEAR(got, want, 1e-9 * (1.0 + std::abs(want)))
          << c.name << (isBirth ? ", birth" : ", death");
    }
  }
}

}  // namespace
}  // namespace engine
