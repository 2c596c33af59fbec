// The simulator's console program, from the banner to the final key.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace simulator {

// Runs one simulation: reads "simuAl_in.txt" and the pedigree file from
// `dir`, writes the genome, F1 marker, progeny marker and trait files (and
// the logs when asked) into `dir`, talking to the user on `in` and `out`.
// Returns the exit status: 0 after a normal run, 1 after a fatal error (the
// message and the quit prompt have then been shown). Every input is read and
// checked before the first output file is written.
int runBrackwen(std::istream& in, std::ostream& out, const std::filesystem::path& dir);

}  // namespace simulator
