#include "engine/run/progress.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Shortest pause between two reports: a terminal line is redrawn often, a log
// gets a line now and then.
constexpr double kTerminalInterval = 0.25;
constexpr double kLogInterval = 5.0;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

void startProgress(ProgressMeter& meter, int nMeta, int nTypes, long long sweepsPerAnalysis) {
  meter.nMeta = nMeta;
  meter.nTypes = nTypes;
  meter.sweepsPerAnalysis = sweepsPerAnalysis;
  meter.meta = 0;
  meter.typeIndex = 0;
  meter.start = Clock::now();
  meter.lastShown = meter.start;
  meter.shown = false;
}

std::string clockText(double seconds) {
  if (!(seconds >= 0.0)) seconds = 0.0;
  const long long s = std::llround(seconds);
  std::string mm = std::to_string(s / 60 % 60);
  std::string ss = std::to_string(s % 60);
  if (mm.size() < 2) mm.insert(0, "0");
  if (ss.size() < 2) ss.insert(0, "0");
  return std::to_string(s / 3600) + ":" + mm + ":" + ss;
}

std::string progressLine(const ProgressMeter& meter, int done, double elapsedSeconds,
                         double leftSeconds) {
  std::string line = "meta-run " + std::to_string(meter.meta + 1) + " of " +
                     std::to_string(meter.nMeta) + ", analysis " +
                     std::to_string(meter.typeIndex + 1) + " of " + std::to_string(meter.nTypes) +
                     " (aType " + std::to_string(meter.aType) + "), iteration " +
                     std::to_string(done) + " of " + std::to_string(meter.sweepsPerAnalysis) +
                     ", elapsed " + clockText(elapsedSeconds) + ", left ";
  line += leftSeconds >= 0.0 ? clockText(leftSeconds) : std::string("?");
  return line;
}

double secondsLeft(const ProgressMeter& meter, int done, double elapsedSeconds) {
  const long long all =
      static_cast<long long>(meter.nMeta) * meter.nTypes * meter.sweepsPerAnalysis;
  const long long before = (static_cast<long long>(meter.meta) * meter.nTypes + meter.typeIndex) *
                           meter.sweepsPerAnalysis;
  const long long finished = before + done;
  if (finished <= 0) return -1.0;
  return elapsedSeconds * static_cast<double>(all - finished) / static_cast<double>(finished);
}

void progressTick(void* context, int done, int total) {
  ProgressMeter& meter = *static_cast<ProgressMeter*>(context);
  if (meter.err == nullptr) return;
  const Clock::time_point now = Clock::now();
  const bool last = done >= total;
  const double interval = meter.terminal ? kTerminalInterval : kLogInterval;
  if (!last && secondsBetween(meter.lastShown, now) < interval) return;

  const double elapsed = secondsBetween(meter.start, now);
  const double left = secondsLeft(meter, done, elapsed);
  const std::string line = progressLine(meter, done, elapsed, left);
  if (meter.terminal)
    *meter.err << "\r" << line << "\033[K" << std::flush;
  else
    *meter.err << line << "\n" << std::flush;
  meter.lastShown = now;
  meter.shown = true;
}

void endProgress(ProgressMeter& meter) {
  if (meter.err != nullptr && meter.terminal && meter.shown) *meter.err << "\r\033[K" << std::flush;
}

}  // namespace engine
