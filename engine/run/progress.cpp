/*
 * Tracks a run's position across meta-runs and analyses and builds the progress line.
 * startProgress must come first: it resets the position, the per-type speeds and the clocks.
 * progressTick then runs after each sweep. It notices when a new analysis has begun and stores the
 * seconds per sweep when an analysis finishes. It then asks the shared progress line whether to
 * draw. secondsLeft turns the stored speeds into the estimate that progressLine formats.
 */
#include "engine/run/progress.h"

#include <cmath>
#include <ostream>

#include "numerics/clocktext.h"

namespace engine {

using Clock = numerics::ProgressClock;
using numerics::secondsBetween;

void startProgress(ProgressMeter& meter, int nMeta, const std::vector<formats::AnalysisType>& types,
                   long long sweepsPerAnalysis) {
  meter.nMeta = nMeta;
  meter.nTypes = static_cast<int>(types.size());
  for (std::size_t i = 0; i < types.size() && i < meter.typeOf.size(); ++i)
    meter.typeOf[i] = types[i];
  meter.sweepsPerAnalysis = sweepsPerAnalysis;
  meter.meta = 0;
  meter.typeIndex = 0;
  meter.sweepSeconds = {-1.0, -1.0, -1.0};
  meter.start = Clock::now();
  meter.analysisStart = meter.start;
  meter.lastTick = meter.start;
  numerics::startProgressLine(meter, meter.start);
  // A seenMeta of -1 lets the first tick adopt the current analysis without moving analysisStart,
  // so the first analysis is timed from start.
  meter.seenMeta = meter.seenTypeIndex = -1;
}

std::string progressLine(const ProgressMeter& meter, int done, double elapsedSeconds,
                         TimeLeft left) {
  std::string line = "meta-run " + std::to_string(meter.meta + 1) + " of " +
                     std::to_string(meter.nMeta) + ", analysis " +
                     std::to_string(meter.typeIndex + 1) + " of " + std::to_string(meter.nTypes) +
                     " (aType " + std::to_string(meter.aType) + "), iteration " +
                     std::to_string(done) + " of " + std::to_string(meter.sweepsPerAnalysis) +
                     ", elapsed " + clockText(elapsedSeconds) + ", left ";
  if (left.seconds < 0.0) return line + "?";
  if (left.lowerBound) line += "at least ";
  return line + clockText(left.seconds);
}

TimeLeft secondsLeft(const ProgressMeter& meter, int done, double analysisSeconds) {
  TimeLeft left;
  const double measuredHere = meter.sweepSeconds[static_cast<std::size_t>(meter.aType)];
  double here = -1.0;  // seconds per sweep of the current analysis
  // Example: 50 sweeps in 5 s give 0.1 s a sweep, so 100 sweeps per analysis leave 50 × 0.1 = 5 s
  // here. Before any sweep, the speed stored for this type is used; with neither, the estimate
  // stays at -1.
  if (done > 0)
    here = analysisSeconds / done;
  else if (measuredHere >= 0.0)
    here = measuredHere;
  if (here < 0.0) return left;

  left.seconds = static_cast<double>(meter.sweepsPerAnalysis - done) * here;
  for (int m = meter.meta; m < meter.nMeta; ++m) {
    // In the current meta-run, counting starts after typeIndex; every later meta-run counts all
    // its analyses.
    for (int i = m == meter.meta ? meter.typeIndex + 1 : 0; i < meter.nTypes; ++i) {
      const formats::AnalysisType type = meter.typeOf[static_cast<std::size_t>(i)];
      double perSweep = meter.sweepSeconds[static_cast<std::size_t>(type)];
      if (perSweep < 0.0 && type == meter.aType) perSweep = here;
      if (perSweep < 0.0) {
        left.lowerBound = true;
        continue;
      }
      left.seconds += static_cast<double>(meter.sweepsPerAnalysis) * perSweep;
    }
  }
  return left;
}

void progressTick(void* context, int done, int total) {
  ProgressMeter& meter = *static_cast<ProgressMeter*>(context);
  if (meter.err == nullptr) return;
  const Clock::time_point now = Clock::now();
  // A new analysis began after the last tick of the one before.
  if (meter.meta != meter.seenMeta || meter.typeIndex != meter.seenTypeIndex) {
    // The new analysis is timed from the previous tick, the end of the last sweep before it, so
    // that its first sweep's time is included.
    if (meter.seenMeta >= 0) meter.analysisStart = meter.lastTick;
    meter.seenMeta = meter.meta;
    meter.seenTypeIndex = meter.typeIndex;
  }
  meter.lastTick = now;
  const bool last = done >= total;
  const double analysisSeconds = secondsBetween(meter.analysisStart, now);
  // Only the final sweep stores the type's speed, so estimates for later analyses use a whole
  // analysis's average.
  if (last && done > 0)
    meter.sweepSeconds[static_cast<std::size_t>(meter.aType)] = analysisSeconds / done;
  if (!numerics::progressDue(meter, now, last)) return;

  const double elapsed = secondsBetween(meter.start, now);
  const TimeLeft left = secondsLeft(meter, done, analysisSeconds);
  numerics::showProgressLine(meter, progressLine(meter, done, elapsed, left), now);
}

void endProgress(ProgressMeter& meter) {
  numerics::endProgressLine(meter);
}

}  // namespace engine
