// The progress line of a running analysis, written to standard error so that
// the console transcript on standard output stays as it is.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

namespace engine {

struct ProgressMeter {
  std::ostream* err = nullptr;      // where the line goes; null shows nothing
  bool terminal = false;            // redraw one line in place; else one line per report
  int nMeta = 0;                    // meta-runs of the run
  int nTypes = 0;                   // enabled analysis types per meta-run
  long long sweepsPerAnalysis = 0;  // burn-in plus iterations
  int meta = 0;                     // current meta-run, 0-based
  int typeIndex = 0;                // current analysis within the meta-run, 0-based
  int aType = 0;                    // its analysis type (0, 1, 2)
  std::chrono::steady_clock::time_point start;      // when the run began
  std::chrono::steady_clock::time_point lastShown;  // when the line was last written
  bool shown = false;                               // whether a line has been written
};

// Sets up the meter for a run of nMeta meta-runs of nTypes analyses each.
void startProgress(ProgressMeter& meter, int nMeta, int nTypes, long long sweepsPerAnalysis);

// Called after each sweep of the current analysis (a ProgressHook tick; the
// context is the ProgressMeter). Writes the line when enough time has passed
// and after the last sweep of each analysis.
void progressTick(void* meter, int done, int total);

// Clears the in-place line at the end of a run.
void endProgress(ProgressMeter& meter);

// "meta-run 1 of 2, analysis 2 of 3 (aType 1), iteration 1200 of 2200,
// elapsed 0:00:12, left 0:00:10"; the time left is empty ("left ?") until a
// sweep is done.
std::string progressLine(const ProgressMeter& meter, int done, double elapsedSeconds,
                         double leftSeconds);

// Estimated seconds left of the whole run after `done` sweeps of the current
// analysis took the run elapsedSeconds: the time per sweep so far times the
// sweeps still to come in this and the later analyses and meta-runs. -1
// before the first sweep.
double secondsLeft(const ProgressMeter& meter, int done, double elapsedSeconds);

// Seconds as h:mm:ss.
std::string clockText(double seconds);

}  // namespace engine
