/*
 * Shows a progress line during the marker walk. startSimProgress records the start time,
 * simProgressTick serves as the WalkTick function with the SimProgress as context, and
 * endSimProgress closes the line.
 */
#include "simulator/sim_progress.h"

#include <cmath>
#include <ostream>

#include "numerics/clocktext.h"

namespace simulator {

using numerics::clockText;
using numerics::secondsBetween;
using Clock = numerics::ProgressClock;

void startSimProgress(SimProgress& meter) {
  meter.start = Clock::now();
  numerics::startProgressLine(meter, meter.start);
}

std::string simProgressLine(long long done, long long total, double elapsedSeconds) {
  std::string line = "marker " + std::to_string(done) + " of " + std::to_string(total) +
                     ", elapsed " + clockText(elapsedSeconds) + ", left ";
  // Before any marker is done, the time left cannot be estimated.
  if (done <= 0) return line + "?";
  return line +
         clockText(elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done));
}

void simProgressTick(void* context, long long done, long long total) {
  SimProgress& meter = *static_cast<SimProgress*>(context);
  // Without an error stream, nothing is shown.
  if (meter.err == nullptr) return;
  const Clock::time_point now = Clock::now();
  if (!numerics::progressDue(meter, now, done >= total)) return;
  numerics::showProgressLine(meter, simProgressLine(done, total, secondsBetween(meter.start, now)),
                             now);
}

void endSimProgress(SimProgress& meter) {
  numerics::endProgressLine(meter);
}

}  // namespace simulator
