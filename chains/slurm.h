// The chains of one analysis as a Slurm job array: task K runs chain K with
// "ormandel chains N --only K FOLDER" on whichever node Slurm picks. The
// folder must be on a file system that the nodes share.
#pragma once

#include <string>
#include <vector>

namespace chains {

inline constexpr const char* kSlurmScript = "chains.sbatch";  // in FOLDER/chains

struct SlurmRequest {
  int nChains = 1;        // array tasks 1 .. nChains
  bool force = false;     // tasks redo chains that finished before
  std::string partition;  // --partition; empty leaves Slurm's default
  std::string time;       // --time limit per task; empty leaves the default
  std::string mem;        // --mem per task; empty leaves the default
  std::string ormandel;   // absolute path of the ormandel program the tasks run
  std::string folder;     // absolute path of the analysis folder
};

// Empty when partition, time and memory are in forms Slurm accepts (and
// that cannot carry anything else into the script); else the message.
std::string checkSlurmValues(const SlurmRequest& request);

// The sbatch script. REQUIRES: checkSlurmValues(request) is empty.
std::string sbatchScript(const SlurmRequest& request);

// The sbatch command that submits the script: output files and the tasks'
// working folder are FOLDER/chains.
std::vector<std::string> sbatchCommand(const SlurmRequest& request);

// A word quoted for a POSIX shell: 'text', each ' written as '\''.
std::string shellQuote(const std::string& word);

}  // namespace chains
