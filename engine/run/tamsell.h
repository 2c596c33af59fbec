// The analysis engine's run from its banner to its end prompt.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace engine {

struct ProgressMeter;

// How a run talks to its user besides the console streams.
struct RunOptions {
  // Batch mode: a situation that would ask for new values at the console is a
  // fatal error naming the setting. The caller gives an input that is empty,
  // so that every other prompt is answered by the end of input.
  bool batch = false;
  // Observes the sweeps when given (a progress line on standard error).
  ProgressMeter* progress = nullptr;
};

// Runs the engine in working directory dir: reads "multAl_in.txt" and the
// data files there, runs every meta-run and enabled analysis, writes the
// result files there, and talks to the user on in and out. Returns the exit
// status: 0 after the end prompt, 1 after a fatal error (its message and the
// quit prompt have been printed). End of input at a prompt never waits.
int runTamsell(std::istream& in, std::ostream& out, const std::filesystem::path& dir,
               const RunOptions& options = {});

}  // namespace engine
