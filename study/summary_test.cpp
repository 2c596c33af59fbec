#include "study/summary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace study {
namespace {

TrueQtl qtl(int chromosome, double positionCM, std::vector<int> allele = {0, 0, 1, 1}) {
  TrueQtl q;
  q.chromosome = chromosome;
  q.positionCM = positionCM;
  q.allele = std::move(allele);
  return q;
}

Call call(int chromosome, double positionCM, double lowCM, double highCM,
          std::vector<std::vector<int>> partition = {}) {
  Call c;
  c.chromosome = chromosome;
  c.positionCM = positionCM;
  c.lowCM = lowCM;
  c.highCM = highCM;
  c.partition = std::move(partition);
  return c;
}

TEST(MatchCall, TakesTheNearestCallOnTheChromosomeWithinTenCentimorgans) {
  const TrueQtl q = qtl(2, 50);
  const struct {
    std::vector<Call> calls;
    int expected;
  } cases[] = {
      {{}, -1},
      {{call(1, 50, 45, 55)}, -1},                      // another chromosome
      {{call(2, 60, 55, 65)}, 0},                       // exactly 10 cM away
      {{call(2, 60.01, 55, 65)}, -1},                   // just beyond
      {{call(2, 41, 35, 45), call(2, 52, 48, 56)}, 1},  // the nearer one
      {{call(2, 45, 40, 50), call(2, 55, 50, 60)}, 0},  // equally near: the first
  };
  for (const auto& c : cases) EXPECT_EQ(matchCall(q, c.calls), c.expected);
}

TEST(FalseCalls, CountCallsFarFromEveryTrueQtl) {
  const std::vector<TrueQtl> truth = {qtl(1, 20), qtl(1, 80)};
  const std::vector<Call> calls = {call(1, 25, 0, 0), call(1, 50, 0, 0),  // 50: 30 cM from both
                                   call(1, 90, 0, 0), call(2, 20, 0, 0),  // other chromosome
                                   call(1, 75, 0, 0)};
  EXPECT_EQ(falseCalls(truth, calls), 2);
  EXPECT_EQ(falseCalls({}, calls), 5);  // a design without QTL: every call is false
}

TEST(WilsonShare, MatchesTheScoreIntervalAndStaysInsideZeroToOne) {
  const struct {
    int hits, trials;
    double low, high;
  } cases[] = {
      {8, 10, 0.4902, 0.9433},
      {0, 10, 0.0, 0.2775},
      {10, 10, 0.7225, 1.0},
      {50, 100, 0.4038, 0.5962},
  };
  for (const auto& c : cases) {
    const Share s = wilsonShare(c.hits, c.trials);
    EXPECT_NEAR(s.low, c.low, 5e-5) << c.hits << "/" << c.trials;
    EXPECT_NEAR(s.high, c.high, 5e-5) << c.hits << "/" << c.trials;
    EXPECT_DOUBLE_EQ(s.value(), static_cast<double>(c.hits) / c.trials);
  }
  const Share none = wilsonShare(0, 0);
  EXPECT_TRUE(std::isnan(none.value()) && std::isnan(none.low) && std::isnan(none.high));
}

// Three replicates of one true QTL (chromosome 1, 40 cM, founders {0,1}{2,3}):
//   1: Bayes finds it at 42 with an interval that covers it and the right
//      partition; the scan at 45 with an interval that misses it, and a
//      false peak on chromosome 2.
//   2: Bayes finds it at 38 with a covering interval but the wrong partition
//      and has a false region at 90; the scan misses it.
//   3: neither finds it (Bayes only 15 cM away).
std::vector<ReplicateResult> threeReplicates() {
  std::vector<ReplicateResult> rs(3);
  for (int i = 0; i < 3; ++i) {
    rs[static_cast<std::size_t>(i)].replicate = i + 1;
    rs[static_cast<std::size_t>(i)].truth = {qtl(1, 40)};
  }
  rs[0].nQtlMode = 1;
  rs[0].bayes = {call(1, 42, 35, 48, {{0, 1}, {2, 3}})};
  rs[0].scan = {call(1, 45, 43, 50), call(2, 10, 5, 20)};
  rs[1].nQtlMode = 2;
  rs[1].bayes = {call(1, 38, 30, 44, {{0}, {1}, {2, 3}}), call(1, 90, 85, 95)};
  rs[2].nQtlMode = 0;
  rs[2].bayes = {call(1, 55, 50, 60)};
  return rs;
}

TEST(Summarise, CountsDetectionsCoveragePartitionsAndFalseCalls) {
  const StudySummary s = summarise(threeReplicates());
  EXPECT_EQ(s.replicates, 3);
  ASSERT_EQ(s.rows.size(), 2u);
  const QtlMethodRow& bayes = s.rows[0];
  const QtlMethodRow& scan = s.rows[1];
  EXPECT_EQ(bayes.method, Method::bayes);
  EXPECT_EQ(bayes.detected.hits, 2);
  EXPECT_EQ(bayes.detected.trials, 3);
  EXPECT_DOUBLE_EQ(bayes.positionMeanCM, 40);
  EXPECT_NEAR(bayes.positionSdCM, std::sqrt(8.0), 1e-12);
  EXPECT_EQ(bayes.covered.hits, 2);
  EXPECT_EQ(bayes.covered.trials, 2);  // coverage counts among the detections
  EXPECT_DOUBLE_EQ(bayes.widthMeanCM, (13 + 14) / 2.0);
  EXPECT_EQ(bayes.partitionRight.hits, 1);
  EXPECT_EQ(bayes.partitionRight.trials, 3);

  EXPECT_EQ(scan.method, Method::scan);
  EXPECT_EQ(scan.detected.hits, 1);
  EXPECT_DOUBLE_EQ(scan.positionMeanCM, 45);
  EXPECT_TRUE(std::isnan(scan.positionSdCM));  // one detection has no spread
  EXPECT_EQ(scan.covered.hits, 0);
  EXPECT_EQ(scan.partitionRight.trials, 0);  // the scan names no partition

  ASSERT_EQ(s.falseRows.size(), 2u);
  EXPECT_EQ(s.falseRows[0].falseCalls, 2);  // 90 cM in replicate 2, 55 cM in replicate 3
  EXPECT_DOUBLE_EQ(s.falseRows[0].perReplicate(), 2.0 / 3);
  EXPECT_EQ(s.falseRows[0].anyFalse.hits, 2);
  EXPECT_EQ(s.falseRows[0].nQtlRight.hits, 1);
  EXPECT_EQ(s.falseRows[1].falseCalls, 1);
  EXPECT_EQ(s.falseRows[1].nQtlRight.trials, 0);
}

TEST(Summarise, ADesignWithoutQtlHasFalseRatesOnly) {
  std::vector<ReplicateResult> rs(4);
  rs[0].nQtlMode = 0;
  rs[1].nQtlMode = 1;
  rs[1].bayes = {call(3, 20, 10, 30)};
  rs[2].scan = {call(1, 5, 0, 12), call(2, 5, 0, 12)};
  const StudySummary s = summarise(rs);
  EXPECT_TRUE(s.rows.empty());
  EXPECT_DOUBLE_EQ(s.falseRows[0].perReplicate(), 0.25);
  EXPECT_EQ(s.falseRows[0].nQtlRight.hits, 1);  // only replicate 1 says no QTL
  EXPECT_DOUBLE_EQ(s.falseRows[1].perReplicate(), 0.5);
  EXPECT_EQ(s.falseRows[1].anyFalse.hits, 1);
}

}  // namespace
}  // namespace study
