/*
 * The calls go in order: startProgressLine sets the time the first pause runs from, and
 * progressDue measures the time since the last write against the pause for the line's kind.
 * showProgressLine writes the text and records when, and endProgressLine erases a terminal line
 * that was drawn.
 */
#include "numerics/progress_line.h"

#include <ostream>

namespace numerics {

namespace {

// Shortest pause between two reports: a terminal line is redrawn often, a log
// gets a line now and then.
constexpr double kTerminalInterval = 0.25;
constexpr double kLogInterval = 5.0;

}  // namespace

double secondsBetween(ProgressClock::time_point a, ProgressClock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void startProgressLine(ProgressLine& line, ProgressClock::time_point start) {
  line.lastShown = start;
  line.shown = false;
}

bool progressDue(const ProgressLine& line, ProgressClock::time_point now, bool last) {
  if (line.err == nullptr) return false;
  const double interval = line.terminal ? kTerminalInterval : kLogInterval;
  return last || secondsBetween(line.lastShown, now) >= interval;
}

void showProgressLine(ProgressLine& line, const std::string& text, ProgressClock::time_point now) {
  // The carriage return goes back to the start of the line, and ESC [K clears whatever a longer
  // earlier text left after the new one.
  if (line.terminal)
    *line.err << "\r" << text << "\033[K" << std::flush;
  else
    *line.err << text << "\n" << std::flush;
  line.lastShown = now;
  line.shown = true;
}

void endProgressLine(const ProgressLine& line) {
  if (line.err != nullptr && line.terminal && line.shown) *line.err << "\r\033[K" << std::flush;
}

}  // namespace numerics
