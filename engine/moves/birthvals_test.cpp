// The allele values a birth proposes must come from their exact full
// conditional: its log density, less the log prior, may differ from the log
// likelihood only by a constant, and the draws must follow that density.
#include "engine/moves/birthvals.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

double sumLogL(const TestChain& s) {
  double t = 0.0;
  for (const FamilyData& f : s.fams) t += familyLogLik(s.st, f, s.st.parVal);
  return t;
}

// Gives the labels in use at QTL q the values x (one per label) and returns
// the proposal's log density less the log prior, from the state.
double logRatioAt(TestChain& s, int q, const std::vector<double>& x) {
  for (int a = 0; a < s.ped.nPar; ++a) s.st.alVal[q][a] = x[a];
  refreshParVal(s.ped.nPar, s.st.nQTL, s.st.alleles, s.st.alVal, s.st.parVal);
  Chain ch = s.chain();
  return birthAlleleValues(ch, q, false);
}

struct Case {
  const char* name;
  CrossType cross;
  bool singleVar;
  std::vector<int> cnf;  // labels of the founders at QTL 1
};

const Case kCases[] = {
    {"F2, shared variance, two founders share a label", CrossType::F2, true, {0, 1, 2, 2}},
    {"DHL, a variance per family, a family of one label", CrossType::DHL, false, {0, 0, 1, 1}},
    {"BC1, shared variance", CrossType::BC1, true, {0, 1, 0, 1}},
    {"F2, a variance per family, a label per founder", CrossType::F2, false, {0, 1, 2, 3}},
    {"RIL, one label for all", CrossType::RIL, true, {0, 0, 0, 0}},
};

// The QTL standard deviation of the tests' chains.
constexpr double kSigQ = 0.8;

// Builds the tests' chain of two QTL, with the founders' labels at QTL 1.
void buildCase(TestChain& s, CrossType cross, bool singleVar, const std::vector<int>& cnf) {
  Spec sp;
  sp.crossType = cross;
  sp.singleVar = singleVar;
  sp.sigQ = kSigQ;
  movetest::build(s, sp);
  movetest::setConfiguration(s, 1, cnf);
}

TEST(BirthAlleleValues, DensityIsTheFullConditional) {
  for (const Case& c : kCases) {
    TestChain s;
    buildCase(s, c.cross, c.singleVar, c.cnf);
    // log q - log prior = log L - log marginal: differences between two sets
    // of values are differences of the log likelihood.
    const std::vector<double> x1{0.3, -0.7, 1.1, 0.2}, x2{-0.4, 0.5, 0.1, -1.3};
    const double r1 = logRatioAt(s, 1, x1), l1 = sumLogL(s);
    const double r2 = logRatioAt(s, 1, x2), l2 = sumLogL(s);
    EXPECT_NEAR(r1 - r2, l1 - l2, 1e-9 * (1.0 + std::abs(l1 - l2))) << c.name;
  }
}

TEST(BirthAlleleValues, DrawsFollowTheDensity) {
  // For draws x from a normal of precision P and mean mu, (x - mu)' P (x - mu)
  // has mean m, the number of labels in use; the density gives it as
  // 2 (f(mean of the draws) - f(x)) with f the log density. A wrong mean or
  // spread of the draws moves it.
  constexpr int kDraws = 4000;
  for (const Case& c : kCases) {
    TestChain s;
    buildCase(s, c.cross, c.singleVar, c.cnf);
    const int nPar = s.ped.nPar;
    const double v = kSigQ * kSigQ;
    int m = 0;
    for (int a = 0; a < nPar; ++a) m += s.st.alleles[1].nParOfAl[a] > 0;
    std::vector<std::vector<double>> draws;
    std::vector<double> mean(nPar, 0.0);
    Chain ch = s.chain();
    for (int k = 0; k < kDraws; ++k) {
      const double r = birthAlleleValues(ch, 1, true);
      // The value returned with a draw is that of the state it leaves.
      ASSERT_EQ(r, birthAlleleValues(ch, 1, false)) << c.name;
      std::vector<double> x(s.st.alVal[1], s.st.alVal[1] + nPar);
      for (int a = 0; a < nPar; ++a) mean[a] += x[a] / kDraws;
      draws.push_back(x);
    }
    // The log density up to a constant: the ratio plus the log prior.
    auto logQ = [&](const std::vector<double>& x) {
      double lp = 0.0;
      for (int a = 0; a < nPar; ++a)
        if (s.st.alleles[1].nParOfAl[a] > 0) lp -= 0.5 * x[a] * x[a] / v;
      return logRatioAt(s, 1, x) + lp;
    };
    const double top = logQ(mean);
    double q = 0.0;
    for (const std::vector<double>& x : draws) q += 2.0 * (top - logQ(x)) / kDraws;
    EXPECT_NEAR(q, m, 4.0 * std::sqrt(2.0 * m / kDraws) + 0.01) << c.name;
  }
}

// birthAlleleValues of QTL q on the state as it stands.
double alone(TestChain& s, int q) {
  Chain ch = s.chain();
  return birthAlleleValues(ch, q, false);
}

void setRow(double* row, const std::vector<double>& x) {
  for (std::size_t k = 0; k < x.size(); ++k) row[k] = x[k];
}

TEST(BirthAlleleValues, NeighbourFactorsAreThoseOfEachStateAlone) {
  // A birth or death of QTL 1 next to QTL 0 draws their values on shared
  // residuals; its log factor must still be that of each state taken alone:
  // with A the state with QTL 1 and B the one without, a death's is
  // r_1(A, new j) + r_0(A, old j) - r_0(B, new j) and a birth's
  // r_1(A, old j) + r_0(A, new j) - r_0(B, old j).
  for (const Case& c : kCases) {
    for (const bool isBirth : {false, true}) {
      TestChain s;
      buildCase(s, c.cross, c.singleVar, c.cnf);
      const int t = 1;
      const int j = valueNeighbour(s.st, t);
      ASSERT_EQ(j, 0) << c.name;
      const int nPar = s.ped.nPar;
      Chain ch = s.chain();
      const double got = isBirth ? birthValues(ch, t, j) : deathValues(ch, t, j);
      const std::vector<double> tPar(s.st.parVal[t], s.st.parVal[t] + nPar);
      const std::vector<double> jVal(s.st.alVal[j], s.st.alVal[j] + nPar);
      const std::vector<double> jPar(s.st.parVal[j], s.st.parVal[j] + nPar);
      restoreNeighbour(ch, j);  // j's values as they were
      const double rTjOld = alone(s, t);
      const double rJOldIn = alone(s, j);
      setRow(s.st.parVal[t], std::vector<double>(nPar, 0.0));  // state B
      const double rJOldOut = alone(s, j);
      setRow(s.st.alVal[j], jVal);
      setRow(s.st.parVal[j], jPar);
      const double rJNewOut = alone(s, j);
      setRow(s.st.parVal[t], tPar);  // state A, j's new values
      const double rJNewIn = alone(s, j);
      const double rTjNew = alone(s, t);
      const double want = isBirth ? rTjOld + rJNewIn - rJOldOut : rTjNew + rJOldIn - rJNewOut;
      EXPECT_NEAR(got, want, 1e-9 * (1.0 + std::abs(want)))
          << c.name << (isBirth ? ", birth" : ", death");
    }
  }
}

TEST(BirthAlleleValues, PairLikelihoodRatioIsThatOfAFreshEvaluation) {
  // The ratio a birth or death of QTL 1 takes from the pair sums must be the
  // difference of the two states' likelihoods evaluated afresh: after a
  // birth's and a death's value draws next to QTL 0, and with no neighbour.
  enum Mode { kBirth, kDeath, kAlone };
  for (const Case& c : kCases) {
    for (const Mode mode : {kBirth, kDeath, kAlone}) {
      TestChain s;
      buildCase(s, c.cross, c.singleVar, c.cnf);
      const int t = 1;
      const int nPar = s.ped.nPar;
      Chain ch = s.chain();
      int j = valueNeighbour(s.st, t);
      if (mode == kBirth) birthValues(ch, t, j);
      if (mode == kDeath) deathValues(ch, t, j);
      if (mode == kAlone) j = -1, birthAlleleValues(ch, t, true);
      std::vector<double> jNow, jSaved;
      if (j >= 0) {
        jNow.assign(s.st.parVal[j], s.st.parVal[j] + nPar);
        jSaved = ch.scratch.alSavePar;
      }
      const std::vector<double>& jWith = mode == kBirth ? jNow : jSaved;
      const std::vector<double>& jWithout = mode == kBirth ? jSaved : jNow;
      const double got = pairLogLikRatio(ch, t, j, j < 0 ? nullptr : jWith.data(),
                                         j < 0 ? nullptr : jWithout.data());
      if (j >= 0) setRow(s.st.parVal[j], jWith);
      const double with = sumLogL(s);
      setRow(s.st.parVal[t], std::vector<double>(nPar, 0.0));  // the state without t
      if (j >= 0) setRow(s.st.parVal[j], jWithout);
      const double want = with - sumLogL(s);
      EXPECT_NEAR(got, want, 1e-9 * (1.0 + std::abs(want))) << c.name << ", mode " << mode;
    }
  }
}

TEST(BirthAlleleValues, SplitAndMergeAreExactReverses) {
  // The merge of QTL 1 into QTL 0 and the split that makes it again must
  // have log factors that add up to zero, the split must give QTL 0 back its
  // values, and the likelihood ratio must be that of the two states
  // evaluated afresh (which also catches values handed to the wrong
  // founder's label). A twin, whose genotypes are those of its neighbour,
  // merges without changing any likelihood.
  struct HandCase {
    const char* name;
    CrossType cross;
    bool singleVar;
    std::vector<int> jCnf;  // labels of the founders at QTL 0
    bool twin;              // QTL 1's genotypes copied from QTL 0's
  };
  const HandCase cases[] = {
      {"F2, shared variance, labels in founder order", CrossType::F2, true, {0, 1, 2, 3}, false},
      {"F2, a variance per family, labels permuted", CrossType::F2, false, {2, 0, 3, 1}, false},
      {"BC1, labels permuted", CrossType::BC1, true, {3, 2, 1, 0}, false},
      {"F2, twin, labels permuted", CrossType::F2, false, {1, 3, 0, 2}, true},
      {"RIL, twin", CrossType::RIL, true, {0, 1, 2, 3}, true},
  };
  for (const HandCase& c : cases) {
    TestChain s;
    buildCase(s, c.cross, c.singleVar, {0, 1, 2, 3});
    movetest::setConfiguration(s, 0, c.jCnf);
    const int t = 1;
    const int nPar = s.ped.nPar;
    if (c.twin) {
      for (FamilyData& f : s.fams) {
        for (int i = 0; i < f.nInd; ++i) f.qtlGeno[t][i] = f.qtlGeno[0][i];
      }
    }
    Chain ch = s.chain();
    const int j = valueNeighbour(s.st, t);
    ASSERT_EQ(j, 0) << c.name;
    ASSERT_TRUE(canHandOver(ch, t, j)) << c.name;
    const std::vector<double> jA(s.st.parVal[j], s.st.parVal[j] + nPar);
    const std::vector<double> tVal(s.st.parVal[t], s.st.parVal[t] + nPar);
    const double logLA = sumLogL(s);

    const double rMerge = mergeValues(ch, t, j);
    const std::vector<double> jB(s.st.parVal[j], s.st.parVal[j] + nPar);
    const double llMerge = -pairLogLikRatio(ch, t, j, jA.data(), jB.data());
    // The founder values from the labels' values, as every other move reads them.
    refreshParVal(nPar, s.st.nQTL, s.st.alleles, s.st.alVal, s.st.parVal);
    for (int p = 0; p < nPar; ++p) EXPECT_EQ(s.st.parVal[j][p], jB[p]) << c.name;
    setRow(s.st.parVal[t], std::vector<double>(nPar, 0.0));  // the state without t
    const double logLB = sumLogL(s);
    EXPECT_NEAR(llMerge, logLB - logLA, 1e-9 * (1.0 + std::abs(logLA))) << c.name;
    if (c.twin) {
      EXPECT_NEAR(llMerge, 0.0, 1e-9 * std::abs(logLA)) << c.name;
    }

    setRow(s.st.parVal[t], tVal);  // the split proposes the same values again
    const double rSplit = splitValues(ch, t, j);
    const double llSplit = pairLogLikRatio(ch, t, j, s.st.parVal[j], jB.data());
    const double merge = llMerge + rMerge;
    const double split = llSplit - rSplit;
    EXPECT_NEAR(merge + split, 0.0, 1e-9 * (1.0 + std::abs(merge))) << c.name;
    for (int p = 0; p < nPar; ++p) EXPECT_NEAR(s.st.parVal[j][p], jA[p], 1e-12) << c.name;
  }
}

}  // namespace
}  // namespace engine
