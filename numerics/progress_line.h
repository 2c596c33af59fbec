// The progress line of a long run on standard error, shared by the engine
// and the simulator: redrawn in place on a terminal, one line per report in
// a log, never more often than a short pause allows.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

namespace numerics {

using ProgressClock = std::chrono::steady_clock;

struct ProgressLine {
  std::ostream* err = nullptr;          // where the line goes; null shows nothing
  bool terminal = false;                // redraw one line in place; else one line per report
  ProgressClock::time_point lastShown;  // when the line was last written
  bool shown = false;                   // whether a line has been written
};

// Seconds from a to b.
double secondsBetween(ProgressClock::time_point a, ProgressClock::time_point b);

// Starts the pause before the first report at start.
void startProgressLine(ProgressLine& line, ProgressClock::time_point start);

// Whether a report is due at now: the last one always, another once the
// pause since the line was last written has passed (a quarter second on a
// terminal, five seconds in a log). False when nothing is shown.
bool progressDue(const ProgressLine& line, ProgressClock::time_point now, bool last);

// Writes text as the current report.
void showProgressLine(ProgressLine& line, const std::string& text, ProgressClock::time_point now);

// Clears the in-place line at the end of a run.
void endProgressLine(const ProgressLine& line);

}  // namespace numerics
