/*
 * Checks each kind of line just short of its pause, exactly at it and for a last report. It then
 * checks the exact text two reports and an end write, and that a line with no stream is never due
 * and writes nothing.
 */
#include "numerics/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace numerics {
namespace {

using std::chrono::milliseconds;

TEST(ProgressLine, ReportsWhenDueInPlaceOnATerminalAndLineByLineInALog) {
  const ProgressClock::time_point t0{};
  struct Case {
    bool terminal;
    int afterMs;  // since the last report
    bool last;
    bool due;
  };
  // Each kind is checked just short of its pause (100 ms, 4999 ms), exactly at it (250 ms, 5000
  // ms), and at 0 ms for a last report.
  const Case cases[] = {
      {true, 100, false, false},   {true, 250, false, true},   {true, 0, true, true},
      {false, 4999, false, false}, {false, 5000, false, true}, {false, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.terminal << " " << c.afterMs << " " << c.last);
    std::ostringstream err;
    ProgressLine line;
    line.err = &err;
    line.terminal = c.terminal;
    startProgressLine(line, t0);
    EXPECT_EQ(progressDue(line, t0 + milliseconds(c.afterMs), c.last), c.due);
  }

  std::ostringstream log, term;
  // Members in order: stream, terminal, last write time, shown.
  ProgressLine toLog{&log, false, t0, false}, toTerm{&term, true, t0, false};
  for (ProgressLine* line : {&toLog, &toTerm}) {
    showProgressLine(*line, "a", t0);
    showProgressLine(*line, "b", t0 + milliseconds(300));
    endProgressLine(*line);
  }
  EXPECT_EQ(log.str(), "a\nb\n");
  // Two in-place redraws, then one erase because a line was shown.
  EXPECT_EQ(term.str(), "\ra\033[K\rb\033[K\r\033[K");
  EXPECT_EQ(toTerm.lastShown, t0 + milliseconds(300));

  ProgressLine silent;
  EXPECT_FALSE(progressDue(silent, t0, true));
  endProgressLine(silent);  // nothing to clear, nowhere to write
}

}  // namespace
}  // namespace numerics
