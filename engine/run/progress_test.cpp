#include "engine/run/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine {
namespace {

TEST(Progress, TimeLeftCountsTheLaterAnalysesAndMetaRuns) {
  ProgressMeter m;
  m.nMeta = 2;
  m.nTypes = 3;
  m.sweepsPerAnalysis = 100;  // 600 sweeps in all
  struct Case {
    int meta, typeIndex, done;
    double elapsed, left;
  };
  for (const Case& c :
       {Case{0, 0, 0, 0.0, -1.0}, Case{0, 0, 50, 5.0, 55.0}, Case{0, 2, 100, 30.0, 30.0},
        Case{1, 1, 50, 45.0, 15.0}, Case{1, 2, 100, 60.0, 0.0}}) {
    m.meta = c.meta;
    m.typeIndex = c.typeIndex;
    EXPECT_DOUBLE_EQ(secondsLeft(m, c.done, c.elapsed), c.left)
        << c.meta << " " << c.typeIndex << " " << c.done;
  }
}

TEST(Progress, LineNamesTheAnalysisTheIterationAndTheTimes) {
  ProgressMeter m;
  m.nMeta = 2;
  m.nTypes = 3;
  m.sweepsPerAnalysis = 2200;
  m.meta = 1;
  m.typeIndex = 2;
  m.aType = 2;
  EXPECT_EQ(progressLine(m, 1200, 3725.4, 59.6),
            "meta-run 2 of 2, analysis 3 of 3 (aType 2), iteration 1200 of 2200, "
            "elapsed 1:02:05, left 0:01:00");
  EXPECT_EQ(progressLine(m, 0, 0.0, -1.0),
            "meta-run 2 of 2, analysis 3 of 3 (aType 2), iteration 0 of 2200, "
            "elapsed 0:00:00, left ?");
}

TEST(Progress, LogGetsWholeLinesAndTheLastSweepOfEachAnalysis) {
  std::ostringstream err;
  ProgressMeter m;
  m.err = &err;
  startProgress(m, 1, 1, 3);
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
