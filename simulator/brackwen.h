// The simulator's console program, from the banner to the final key.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace simulator {

struct SimProgress;

// Runs one simulation: reads "simuAl_in.txt" and the pedigree file from
// `dir`, writes the genome, F1 marker, progeny marker and trait files (and
// the logs when asked) into `dir`, talking to the user on `in` and `out`.
// Returns the exit status: 0 after a normal run, 1 after a fatal error (the
// message and the quit prompt have then been shown). Every input is read and
// checked before the first output file is written. In batch mode an
// unrecognised cross type is a fatal error instead of a re-entry prompt (the
// caller gives an empty input, so the other prompts see its end). progress,
// when given, follows the marker walk (a progress line on standard error).
int runBrackwen(std::istream& in, std::ostream& out, const std::filesystem::path& dir,
                bool batch = false, SimProgress* progress = nullptr);

}  // namespace simulator
