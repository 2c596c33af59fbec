#include "engine/run/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine {
namespace {

using formats::kFounderAlleles;
using formats::kMultiAllelic;
using formats::kNoQtl;

TEST(Progress, TimeLeftCountsTheLaterAnalysesAndMetaRuns) {
  ProgressMeter m;
  m.nMeta = 2;
  m.nTypes = 3;
  m.typeOf = {kMultiAllelic, kMultiAllelic, kMultiAllelic};
  m.aType = kMultiAllelic;
  m.sweepsPerAnalysis = 100;  // 600 sweeps in all, all of one type
  struct Case {
    int meta, typeIndex, done;
    double analysisSeconds, left;
  };
  for (const Case& c :
       {Case{0, 0, 0, 0.0, -1.0}, Case{0, 0, 50, 5.0, 55.0}, Case{0, 2, 100, 10.0, 30.0},
        Case{1, 1, 50, 5.0, 15.0}, Case{1, 2, 100, 10.0, 0.0}}) {
    m.meta = c.meta;
    m.typeIndex = c.typeIndex;
    const TimeLeft left = secondsLeft(m, c.done, c.analysisSeconds);
    EXPECT_DOUBLE_EQ(left.seconds, c.left) << c.meta << " " << c.typeIndex << " " << c.done;
    EXPECT_FALSE(left.lowerBound);
  }
}

// Analyses without QTL (type 0) sweep far faster than those with QTL: each
// later analysis is counted at its own type's speed, and one of a type not
// measured yet makes the estimate a lower bound.
TEST(Progress, EachAnalysisTypeIsCountedAtItsOwnSpeed) {
  ProgressMeter m;
  m.nMeta = 2;
  m.nTypes = 2;
  m.typeOf = {kNoQtl, kMultiAllelic};
  m.sweepsPerAnalysis = 100;
  m.meta = 0;
  m.typeIndex = 0;
  m.aType = kNoQtl;
  TimeLeft left = secondsLeft(m, 50, 0.5);  // type 0: 0.01 s a sweep; type 1 unknown
  EXPECT_DOUBLE_EQ(left.seconds, 50 * 0.01 + 100 * 0.01);
  EXPECT_TRUE(left.lowerBound);

  m.sweepSeconds[0] = 0.01;
  m.typeIndex = 1;
  m.aType = kMultiAllelic;
  left = secondsLeft(m, 10, 1.0);  // type 1: 0.1 s a sweep
  EXPECT_DOUBLE_EQ(left.seconds, 90 * 0.1 + 100 * 0.01 + 100 * 0.1);
  EXPECT_FALSE(left.lowerBound);

  m.sweepSeconds[1] = 0.1;
  m.meta = 1;
  m.typeIndex = 0;
  m.aType = kNoQtl;
  left = secondsLeft(m, 0, 0.0);  // no sweep yet: the type's measured speed
  EXPECT_DOUBLE_EQ(left.seconds, 100 * 0.01 + 100 * 0.1);
}

TEST(Progress, LineNamesTheAnalysisTheIterationAndTheTimes) {
  ProgressMeter m;
  m.nMeta = 2;
  m.nTypes = 3;
  m.sweepsPerAnalysis = 2200;
  m.meta = 1;
  m.typeIndex = 2;
  m.aType = kFounderAlleles;
  EXPECT_EQ(progressLine(m, 1200, 3725.4, TimeLeft{59.6, false}),
            "meta-run 2 of 2, analysis 3 of 3 (aType 2), iteration 1200 of 2200, "
            "elapsed 1:02:05, left 0:01:00");
  EXPECT_EQ(progressLine(m, 1200, 3725.4, TimeLeft{59.6, true}),
            "meta-run 2 of 2, analysis 3 of 3 (aType 2), iteration 1200 of 2200, "
            "elapsed 1:02:05, left at least 0:01:00");
  EXPECT_EQ(progressLine(m, 0, 0.0, TimeLeft{}),
            "meta-run 2 of 2, analysis 3 of 3 (aType 2), iteration 0 of 2200, "
            "elapsed 0:00:00, left ?");
}

TEST(Progress, LogGetsWholeLinesAndTheLastSweepOfEachAnalysis) {
  std::ostringstream err;
  ProgressMeter m;
  m.err = &err;
  startProgress(m, 1, {kNoQtl}, 3);
  for (int done = 1; done <= 3; ++done) progressTick(&m, done, 3);
  // Sweeps 1 and 2 come sooner than the log's interval; the last one is written.
  EXPECT_EQ(err.str().rfind("meta-run 1 of 1, analysis 1 of 1 (aType 0), iteration 3 of 3, ", 0),
            0u)
      << err.str();
  EXPECT_EQ(err.str().find('\n'), err.str().size() - 1);
  endProgress(m);  // nothing to clear in a log
  EXPECT_EQ(err.str().back(), '\n');
}

}  // namespace
}  // namespace engine
