// The simulator's progress line on standard error: how far the marker walk
// (the long part of a simulation) has come, with the time spent and left.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

#include "numerics/progress_line.h"

namespace simulator {

// The line itself (err, terminal) is the shared progress line.
struct SimProgress : numerics::ProgressLine {
  std::chrono::steady_clock::time_point start;  // when the walk began
};

// Starts the clock of the walk.
void startSimProgress(SimProgress& meter);

// A WalkTick function (the context is the SimProgress): writes the line when
// enough time has passed, and after the last marker.
void simProgressTick(void* meter, long long done, long long total);

// Clears the in-place line at the end of a run.
void endSimProgress(SimProgress& meter);

// "marker 1200 of 5000, elapsed 0:00:02, left 0:00:06".
std::string simProgressLine(long long done, long long total, double elapsedSeconds);

}  // namespace simulator
