// The progress line of a running analysis, written to standard error so that
// the console transcript on standard output stays as it is.
#pragma once

#include <array>
#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "formats/codes.h"
#include "numerics/clocktext.h"
#include "numerics/progress_line.h"

namespace engine {

// The analyses of one meta-run differ much in speed (an analysis without QTL
// sweeps far faster than one with them), so the time left is summed analysis
// by analysis, each at the speed measured for its own type.
// The line itself (err, terminal) is the shared progress line.
struct ProgressMeter : numerics::ProgressLine {
  int nMeta = 0;                                  // meta-runs of the run
  int nTypes = 0;                                 // enabled analysis types per meta-run, 1 .. 3
  std::array<formats::AnalysisType, 3> typeOf{};  // [nTypes] analysis type of each analysis
                                                  // of a meta-run
  long long sweepsPerAnalysis = 0;                // burn-in plus iterations
  int meta = 0;                                   // current meta-run, 0-based
  int typeIndex = 0;                              // current analysis within the meta-run, 0-based
  formats::AnalysisType aType = formats::kNoQtl;  // its analysis type
  // Seconds per sweep measured over a finished analysis of each type; below 0
  // while no analysis of that type has finished.
  std::array<double, 3> sweepSeconds{-1.0, -1.0, -1.0};
  std::chrono::steady_clock::time_point start;          // when the run began
  std::chrono::steady_clock::time_point analysisStart;  // when the current analysis began
  std::chrono::steady_clock::time_point lastTick;       // when the last sweep ended
  int seenMeta = -1, seenTypeIndex = -1;                // the analysis of the last tick
};

// Sets up the meter for a run of nMeta meta-runs, each running the analysis
// types in `types` (1 to 3 of them) in that order.
void startProgress(ProgressMeter& meter, int nMeta, const std::vector<formats::AnalysisType>& types,
                   long long sweepsPerAnalysis);

// Called after each sweep of the current analysis (a ProgressHook tick; the
// context is the ProgressMeter). Writes the line when enough time has passed
// and after the last sweep of each analysis.
void progressTick(void* meter, int done, int total);

// Clears the in-place line at the end of a run.
void endProgress(ProgressMeter& meter);

// An estimate of the time left. When a later analysis is of a type whose
// speed is not known yet, its time is left out and the estimate is a lower
// bound.
struct TimeLeft {
  double seconds = -1.0;    // below 0: no estimate yet
  bool lowerBound = false;  // some later analyses are not counted
};

// "meta-run 1 of 2, analysis 2 of 3 (aType 1), iteration 1200 of 2200,
// elapsed 0:00:12, left 0:00:10"; "left at least 0:00:10" for a lower bound,
// "left ?" until a sweep is done.
std::string progressLine(const ProgressMeter& meter, int done, double elapsedSeconds,
                         TimeLeft left);

// Estimated time left of the whole run after `done` sweeps of the current
// analysis took analysisSeconds: the rest of this analysis at its own speed
// so far, then every later analysis at the speed measured for its type (the
// current speed for analyses of the current type not yet measured).
TimeLeft secondsLeft(const ProgressMeter& meter, int done, double analysisSeconds);

// Seconds as h:mm:ss.
using numerics::clockText;

}  // namespace engine
