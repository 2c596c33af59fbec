#include "simulator/sim_progress.h"

#include <cmath>
#include <ostream>

#include "numerics/clocktext.h"

namespace simulator {

namespace {

using numerics::clockText;
using Clock = std::chrono::steady_clock;

// Shortest pause between two reports: a terminal line is redrawn often, a log
// gets a line now and then.
constexpr double kTerminalInterval = 0.25;
constexpr double kLogInterval = 5.0;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

void startSimProgress(SimProgress& meter) {
  meter.start = Clock::now();
  meter.lastShown = meter.start;
  meter.shown = false;
}

std::string simProgressLine(long long done, long long total, double elapsedSeconds) {
  std::string line = "marker " + std::to_string(done) + " of " + std::to_string(total) +
                     ", elapsed " + clockText(elapsedSeconds) + ", left ";
  if (done <= 0) return line + "?";
  return line +
         clockText(elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done));
}

void simProgressTick(void* context, long long done, long long total) {
  SimProgress& meter = *static_cast<SimProgress*>(context);
  if (meter.err == nullptr) return;
  const Clock::time_point now = Clock::now();
  const double interval = meter.terminal ? kTerminalInterval : kLogInterval;
  if (done < total && secondsBetween(meter.lastShown, now) < interval) return;
  const std::string line = simProgressLine(done, total, secondsBetween(meter.start, now));
  if (meter.terminal)
    *meter.err << "\r" << line << "\033[K" << std::flush;
  else
    *meter.err << line << "\n" << std::flush;
  meter.lastShown = now;
  meter.shown = true;
}

void endSimProgress(SimProgress& meter) {
  if (meter.err != nullptr && meter.terminal && meter.shown) *meter.err << "\r\033[K" << std::flush;
}

}  // namespace simulator
