#include "numerics/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <vector>

namespace numerics {
namespace {

std::vector<double> firstUniforms(int seed, int n) {
  Rng rng;
  rng.seed = seed;
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(unifDraw(rng));
  return out;
}

// The shuffle slot in integers equals the generator's defining quotient in
// doubles, checked where it is most at risk: on both sides of every slot
// boundary, at the ends of the range, and along a coarse sweep of it. Both
// are step functions that never fall, so the boundaries decide.
TEST(ShuffleIndex, EqualsTheQuotientInDoubles) {
  const double divisor = 67108861.34375;  // 2147483563 / 32
  auto check = [&](std::int64_t x) {
    if (x < 1 || x > 2147483562) return;
    const auto x32 = static_cast<std::int32_t>(x);
    ASSERT_EQ(shuffleIndex(x32), static_cast<int>(x32 / divisor)) << x;
  };
  for (std::int64_t k = 0; k <= 32; ++k) {
    const std::int64_t edge = k * 2147483563 / 32;
    for (std::int64_t d = -100; d <= 100; ++d) check(edge + d);
  }
  for (std::int64_t x = 1; x <= 2147483562; x += 104729) check(x);
  check(2147483562);
}

// A batch of uniforms, or a run of them, is the same stream as single draws, from a fresh
// generator as well as from one already in use, and leaves the same state.
TEST(UnifDraws, BatchEqualsSingleDraws) {
  for (int seed : {-1, -77, 289186}) {
    for (int skip : {0, 3}) {
      Rng a, b;
      a.seed = b.seed = seed;
      for (int k = 0; k < skip; ++k) unifDraw(a), unifDraw(b);
      double batch[40];
      unifDraws(a, batch, 40);
      for (int k = 0; k < 40; ++k) ASSERT_EQ(batch[k], unifDraw(b)) << seed << " " << k;
      EXPECT_EQ(unifDraw(a), unifDraw(b));
      EXPECT_EQ(a.last, b.last);
      unifDraws(a, batch, 0);
      EXPECT_EQ(unifDraw(a), unifDraw(b));
      {
        UnifRun run(a);
        for (int k = 0; k < 40; ++k) ASSERT_EQ(run.next(), unifDraw(b)) << seed << " " << k;
      }
      EXPECT_EQ(unifDraw(a), unifDraw(b));
    }
  }
  // A run started on a fresh generator sets its table up as unifDraw does.
  Rng a, b;
  a.seed = b.seed = -5;
  {
    UnifRun run(a);
    EXPECT_EQ(run.next(), unifDraw(b));
  }
  EXPECT_EQ(a.last, b.last);
}

// Pinned streams: any change to a generator shows here first.
TEST(RandomGolden, UniformStreamsArePinned) {
  EXPECT_EQ(firstUniforms(-1, 5),
            (std::vector<double>{0.28538089909468611, 0.25335818926591708, 0.093468531009194042,
                                 0.60849689073964752, 0.90342026007860998}));
  EXPECT_EQ(firstUniforms(-5, 3),
            (std::vector<double>{0.0050881078618062511, 0.53131169414217305, 0.12020259314087239}));
  EXPECT_EQ(firstUniforms(289186, 3),
            (std::vector<double>{0.65541634834855311, 0.20099518545185716, 0.89362238764665225}));
}

TEST(RandomGolden, DerivedStreamsArePinned) {
  Rng a;
  a.seed = 289186;
  EXPECT_EQ(normDraw(a), -1.1147123144821651);
  EXPECT_EQ(normDraw(a), 0.57940377193521042);
  Rng b;
  EXPECT_EQ(ran1(b), 0.27427201522210765);
  EXPECT_EQ(ran1(b), 0.56906085668968209);
  Rng c;
  EXPECT_EQ(expoStd(c), 0.79023526088843055);
  Rng d;
  EXPECT_EQ(normStd(d), 0.70136378786863152);
  EXPECT_EQ(normStd(d), -0.13424755450036144);
  Rng e;
  std::vector<double> chi;
  for (int df : {1, 3, 8, 30, 100}) chi.push_back(genchi(e, df));
  EXPECT_EQ(chi, (std::vector<double>{0.21088814074054993, 4.1368226853613272, 7.3851544178209583,
                                      24.462906143416205, 96.932344086239894}));
}

TEST(RandomSeeds, ZeroActsAsMinusOneAndSignMatters) {
  EXPECT_EQ(firstUniforms(0, 50), firstUniforms(-1, 50));
  EXPECT_NE(firstUniforms(5, 50), firstUniforms(-5, 50));
  // Different positive seeds share a short prefix (the shuffle table starts
  // empty) but part soon after.
  EXPECT_NE(firstUniforms(5, 50), firstUniforms(289186, 50));
  // After initialisation the seed word stays positive.
  Rng rng;
  rng.seed = -7;
  unifDraw(rng);
  EXPECT_GT(rng.seed, 0);
}

TEST(RandomSeeds, MostNegativeSeedIsWellDefined) {
  Rng rng;
  rng.seed = -2147483647 - 1;
  const double u = unifDraw(rng);
  EXPECT_GT(u, 0.0);
  EXPECT_LE(u, 0.99999988);
}

// A negative state word seeds the secondary stream; every state word, the
// most negative too, starts it without overflow.
TEST(RandomSeeds, SecondaryStreamIsSeededByANegativeStateWord) {
  auto firstRan1 = [](std::int32_t state) {
    Rng rng;
    rng.ran1State = state;
    std::vector<double> u;
    for (int i = 0; i < 5; ++i) u.push_back(ran1(rng));
    return u;
  };
  EXPECT_EQ(firstRan1(0)[0], 0.27427201522210765);  // unseeded, as pinned above
  EXPECT_EQ(firstRan1(-12), firstRan1(-12));
  EXPECT_NE(firstRan1(-12), firstRan1(0));
  EXPECT_NE(firstRan1(-12), firstRan1(-13));
  for (std::int32_t state : {-2147483647 - 1, -2147483647, -2147483647 + 54773}) {
    for (double u : firstRan1(state)) {
      EXPECT_GT(u, 0.0) << state;
      EXPECT_LT(u, 1.0) << state;
    }
  }
}

TEST(RandomUniform, StaysInsideItsRangeWithUniformMoments) {
  Rng rng;
  rng.seed = -12345;
  const int n = 1000000;
  double sum = 0.0, sumSq = 0.0, lo = 1.0, hi = 0.0;
  for (int i = 0; i < n; ++i) {
    const double u = unifDraw(rng);
    lo = std::min(lo, u);
    hi = std::max(hi, u);
    sum += u;
    sumSq += u * u;
  }
  EXPECT_GT(lo, 0.0);
  EXPECT_LE(hi, 0.99999988);
  const double mean = sum / n;
  EXPECT_NEAR(mean, 0.5, 5 * std::sqrt(1.0 / 12 / n));
  EXPECT_NEAR(sumSq / n - mean * mean, 1.0 / 12, 5 * std::sqrt(1.0 / 180 / n));
}

TEST(RandomNormal, FirstDeviateDrawsPairsOfUniformsSecondDrawsNone) {
  Rng a, u;
  a.seed = u.seed = -99;
  normDraw(a);
  // The first deviate consumed an even number (at least two) of uniforms.
  int used = 0;
  while (u.seed != a.seed && used < 100) {
    unifDraw(u);
    ++used;
  }
  EXPECT_EQ(u.seed, a.seed);
  EXPECT_GE(used, 2);
  EXPECT_EQ(used % 2, 0);
  normDraw(a);  // served from the cache: the uniform stream does not move
  EXPECT_EQ(a.seed, u.seed);
  EXPECT_FALSE(a.haveCached);
}

struct Moments {
  double mean, var;
};

Moments sample(const std::function<double()>& draw, int n) {
  double sum = 0.0, sumSq = 0.0;
  for (int i = 0; i < n; ++i) {
    const double x = draw();
    sum += x;
    sumSq += x * x;
  }
  const double mean = sum / n;
  return {mean, sumSq / n - mean * mean};
}

// Mean and variance within five standard errors; kurt is the excess kurtosis
// of the distribution, which sets the standard error of the variance.
void expectMoments(const Moments& m, double mean, double var, double kurt, int n) {
  EXPECT_NEAR(m.mean, mean, 5 * std::sqrt(var / n));
  EXPECT_NEAR(m.var, var, 5 * var * std::sqrt((2.0 + kurt) / n));
}

TEST(RandomDeviates, NormalsAndExponentialHaveTheirMoments) {
  const int n = 400000;
  Rng rng;
  rng.seed = -4242;
  expectMoments(sample([&] { return normDraw(rng); }, n), 0.0, 1.0, 0.0, n);
  expectMoments(sample([&] { return normStd(rng); }, n), 0.0, 1.0, 0.0, n);
  expectMoments(sample([&] { return expoStd(rng); }, n), 1.0, 1.0, 6.0, n);
}

TEST(RandomDeviates, GammaHasItsMomentsInEveryRegime) {
  const int n = 200000;
  for (double a : {0.5, 1.0, 1.5, 3.686, 3.687, 13.022, 13.023, 50.0}) {
    SCOPED_TRACE(a);
    Rng rng;
    expectMoments(sample([&] { return gammaStd(rng, a); }, n), a, a, 6.0 / a, n);
  }
}

TEST(RandomDeviates, AlternatingShapesGiveTheSameDeviatesAsFreshMemo) {
  // The memo only caches constants: switching shapes must not change results
  // compared with computing the constants afresh.
  Rng a, b;
  const double first = gammaStd(a, 2.5);
  const double other = gammaStd(a, 7.0);
  Rng fresh;
  EXPECT_EQ(gammaStd(fresh, 2.5), first);
  b = fresh;
  b.firstShape = b.secondShape = 0.0;  // forget the memo, keep the streams
  EXPECT_EQ(gammaStd(b, 7.0), other);
}

TEST(RandomDeviates, ChiSquareIgnoresTheSeedAndHasItsMoments) {
  Rng a, b;
  a.seed = 11;
  b.seed = -987654;
  unifDraw(a);
  unifDraw(b);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(genchi(a, 7), genchi(b, 7));
  const int n = 200000;
  Rng rng;
  expectMoments(sample([&] { return genchi(rng, 6); }, n), 6.0, 12.0, 2.0, n);
}

TEST(RandomDeviates, InvalidChiSquareCountIsReportedAndStillDraws) {
  std::ostringstream out;
  Rng rng;
  rng.messages = &out;
  const double x = genchi(rng, 0);
  EXPECT_EQ(out.str(), " genchi(): invalid arg\n");
  EXPECT_TRUE(std::isfinite(x));
}

TEST(RandomDensities, MatchTheTenDigitConstant) {
  EXPECT_EQ(logNormPdf(0.0, 1.0), -std::log(std::sqrt(6.283185307)));
  EXPECT_EQ(normPdf(0.0, 1.0), 1.0 / std::sqrt(6.283185307));
  EXPECT_DOUBLE_EQ(normPdf(1.5, 2.0),
                   std::exp(-1.5 * 1.5 / 2.0 * 0.5) / std::sqrt(2.0 * 6.283185307));
  EXPECT_DOUBLE_EQ(std::log(normPdf(0.7, 0.3)), logNormPdf(0.7, 0.3));
}

TEST(RandomDensities, SignTransfer) {
  struct Case {
    double num, sign, want;
  } cases[] = {{2, 1, 2}, {-2, 1, 2}, {2, -1, -2}, {-2, -1, -2}, {2, 0, 2}, {-2, 0, -2}};
  for (const auto& c : cases) EXPECT_EQ(signXfer(c.num, c.sign), c.want);
}

}  // namespace
}  // namespace numerics
