// Command-line options of the console programs (the engine and the
// simulator): PROGRAM [options] [FOLDER]. Started without arguments a program
// behaves exactly as it always has; the options are additions.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "cli/checkpoint_interval.h"

namespace cli {

// What distinguishes one console program's command line from another's.
struct ProgramInfo {
  const char* name = "";         // program name in messages and usage
  const char* description = "";  // first paragraph of --help
  bool withProgress = false;     // whether it offers --progress
  bool withCheckpoints = false;  // whether it offers --checkpoint-every and --resume
};

// The options of a run.
struct ConsoleOptions {
  bool batch = false;                  // -y/--yes: never read standard input
  bool progress = false;               // --progress: progress line even when stderr is no terminal
  bool anyArgument = false;            // started with at least one argument
  std::string folder;                  // FOLDER as given; empty when none was given
  CheckpointInterval checkpointEvery;  // --checkpoint-every: none unless given
  bool resume = false;                 // --resume: go on from the folder's checkpoint
};

// The outcome of parsing: either run with the options, or exit now with the
// status (0 after --help or --version, 2 after a usage error).
struct ParsedCommandLine {
  bool run = false;
  int exitStatus = 0;
  ConsoleOptions options;
};

// Parses argv. --help and --version print to out; a usage error prints the
// problem and a usage line to err. Reads and writes no file.
ParsedCommandLine parseConsoleOptions(int argc, const char* const* argv, const ProgramInfo& info,
                                      std::ostream& out, std::ostream& err);

// Empty when folder is a directory whose entries can be listed; otherwise a
// one-line message naming the folder and what is wrong.
std::string checkFolder(const std::filesystem::path& folder);

// "NAME VERSION", the version being the project's.
std::string versionText(const char* name);

}  // namespace cli
