// The sampler with the likelihood switched off must return the prior: the
// number of QTL as the report derives it (half weight at 30), positions
// uniform on the genome and QTL standard deviations uniform up to their bound. A wrong factor in
// any acceptance ratio of the moves that change the number or the places of the QTL shows up here
// as a shifted distribution. Both the sampler as it is and the one with the mixing aids.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/moves/mixing.h"
#include "engine/moves/movetest.h"
#include "report/prior.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

// The test seam: families without observed progeny have likelihood 1 under
// every state, so every move's ratio is its prior and proposal part alone.
void switchLikelihoodOff(TestChain& s) {
  for (FamilyData& f : s.fams) f.nInd = 0;
  sizeScratch(s.scratch, s.ped, s.genome, s.fams);
  movetest::refreshAll(s);
}

struct Draws {
  std::vector<double> nQtl;  // share of sweeps with k QTL, k = 0 .. 30
  std::vector<double> bins;  // share of QTL places in each tenth of the genome
  std::vector<double> sigQ;  // share of QTL standard deviations in each tenth of (0, max]
};

// With crowded set, the aids' birth density starts with nearly all its weight
// in the first tenth of the genome, so that most births land there and only
// the ratio's count of the density can keep the places uniform.
Draws runPrior(const Spec& sp, char prior, double lambda, bool aided, double radQPos, int sweeps,
               bool crowded) {
  TestChain s;
  movetest::build(s, sp);
  s.set.qtlNumPrior = prior;
  s.set.qtlNumMean = lambda;
  s.set.varAlNum = 'n';
  s.set.radQPos = radQPos;
  s.genome.nMarkTot = 10;
  switchLikelihoodOff(s);
  MixingAids aids;
  initMixingAids(aids, s.set, s.genome);
  if (crowded) {
    const std::size_t tenth = aids.placeCount.size() / 10;
    for (std::size_t b = 0; b < tenth; ++b) aids.placeCount[b] = 1e6;
  }
  Chain ch = s.chain();
  if (aided) ch.aids = &aids;
  s.st.burnDone = false;
  for (int it = 0; it < 2000; ++it) runSweep(ch);  // burn-in: the aids tune
  s.st.burnDone = true;
  Draws d{std::vector<double>(31, 0.0), std::vector<double>(10, 0.0), std::vector<double>(10, 0.0)};
  const double maxSigQ = s.set.maxQtlVar;
  double places = 0.0;
  for (int it = 0; it < sweeps; ++it) {
    runSweep(ch);
    d.nQtl[s.st.nQTL] += 1.0 / sweeps;
    for (int q = 0; q < s.st.nQTL; ++q) {
      const int b = std::min(9, static_cast<int>(10.0 * s.st.qGenPos[q] / s.genome.genomeLen));
      d.bins[b] += 1.0;
      d.sigQ[std::min(9, static_cast<int>(10.0 * s.st.sigQ[q] / maxSigQ))] += 1.0;
      places += 1.0;
    }
  }
  for (double& b : d.bins) b /= places;
  for (double& b : d.sigQ) b /= places;
  return d;
}

TEST(SamplerPrior, WithoutLikelihoodTheSamplerReturnsThePrior) {
  struct Case {
    const char* name;
    bool aided;
    std::vector<double> chrLen;
    char prior;
    double lambda;
    double radQPos;  // cM; small: the places come mostly from the births
    int sweeps;
    bool crowded = false;  // births crowded into the first tenth (aided)
    int nAl = 2;           // alleles per QTL; 4, a founder each, lets neighbours hand values over
  };
  const Case cases[] = {
      {"as specified, Poisson mean 3", false, {100.0, 100.0}, 'p', 3.0, 60.0, 200000},
      {"aided, Poisson mean 3", true, {100.0, 100.0}, 'p', 3.0, 60.0, 200000},
      {"aided, unequal chromosomes, places from births",
       true,
       {150.0, 30.0, 20.0},
       'p',
       3.0,
       2.0,
       200000},
      {"aided, births crowded into the first tenth",
       true,
       {150.0, 30.0, 20.0},
       'p',
       3.0,
       2.0,
       200000,
       true},
      {"as specified, a founder per allele",
       false,
       {100.0, 100.0},
       'p',
       3.0,
       60.0,
       200000,
       false,
       4},
      {"aided, a founder per allele: splits and merges",
       true,
       {150.0, 30.0, 20.0},
       'p',
       3.0,
       2.0,
       200000,
       false,
       4},
      {"as specified, uniform: half weight at 30", false, {100.0, 100.0}, 'u', 0.0, 60.0, 150000},
      {"aided, uniform: half weight at 30", true, {150.0, 50.0}, 'u', 0.0, 60.0, 150000},
  };
  for (const Case& c : cases) {
    Spec sp;
    sp.families = {{0, 1}, {2, 3}};
    sp.nInd = 3;
    sp.chrLen = c.chrLen;
    sp.qtl = {{0, 30.0}, {0, 70.0}};
    sp.nAl = c.nAl;
    const Draws d = runPrior(sp, c.prior, c.lambda, c.aided, c.radQPos, c.sweeps, c.crowded);
    const report::QtlPriorKind kind =
        c.prior == 'p' ? report::QtlPriorKind::poisson : report::QtlPriorKind::uniform;
    const std::vector<double> P = report::qtlNumberPrior(kind, c.lambda, 2);
    // The uniform prior walks slowly over 1 .. 30: wider bounds there.
    const double tol = c.prior == 'p' ? 0.012 : 0.02;
    for (int k = 0; k <= 30; ++k) EXPECT_NEAR(d.nQtl[k], P[k], tol) << c.name << ", k = " << k;
    if (c.prior == 'u') {
      EXPECT_NEAR(d.nQtl[30] / d.nQtl[29], 0.5, 0.2) << c.name;
    }
    for (int b = 0; b < 10; ++b) EXPECT_NEAR(d.bins[b], 0.1, 0.012) << c.name << ", bin " << b;
    // The standard deviations keep their uniform prior, also where births
    // draw them mostly near zero and deaths pick the QTL with small ones.
    // (As specified only with a founder per allele: where founders share an
    // allele, its standard deviation move weighs the values' prior once per
    // founder, the value moves and births once per allele.)
    if (c.aided || c.nAl == 4) {
      for (int b = 0; b < 10; ++b)
        EXPECT_NEAR(d.sigQ[b], 0.1, 0.012) << c.name << ", standard deviation bin " << b;
    }
  }
}

}  // namespace
}  // namespace engine
