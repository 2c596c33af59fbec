// The analysis engine's run from its banner to its end prompt.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace engine {

// Runs the engine in working directory dir: reads "multAl_in.txt" and the
// data files there, runs every meta-run and enabled analysis, writes the
// result files there, and talks to the user on in and out. Returns the exit
// status: 0 after the end prompt, 1 after a fatal error (its message and the
// quit prompt have been printed). End of input at a prompt never waits.
int runTamsell(std::istream& in, std::ostream& out, const std::filesystem::path& dir);

}  // namespace engine
