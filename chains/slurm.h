// The chains of one analysis as a Slurm job array: task K runs chain K with
// "ormandel chains N --only K FOLDER" on whichever node Slurm picks. The
// folder must be on a file system that the nodes share.
#pragma once

#include <string>
#include <vector>

#include "chains/runner.h"

namespace chains {

inline constexpr const char* kSlurmScript = "chains.sbatch";  // in FOLDER/chains

struct SlurmRequest {
  int nChains = 1;         // chains of the analysis
  std::vector<int> tasks;  // the chains to submit, increasing; empty: all of 1 .. nChains
  bool force = false;      // tasks redo chains that finished before
  std::string partition;   // --partition; empty leaves Slurm's default
  std::string time;        // --time limit per task; empty leaves the default
  std::string mem;         // --mem per task; empty leaves the default
  std::string ormandel;    // absolute path of the ormandel program the tasks run
  std::string folder;      // absolute path of the analysis folder
  std::string checkpointEvery = kDefaultCheckpointEvery;  // the chains' --checkpoint-every
};

// Seconds before its time limit at which Slurm signals a task (SIGTERM to the
// task's ormandel, passed on to the engine, which stops resumably), unless
// the limit is short: the lead is then half the limit. (Slurm looks at time
// limits about every 30 s, so a lead of a quarter of a one-minute limit could
// come only with the limit itself.)
inline constexpr int kSlurmSignalSeconds = 120;

// The signal lead for a --time limit in a form checkSlurmValues accepts
// (empty, Slurm's default, and 0, no limit, count as long).
int signalLeadSeconds(const std::string& time);

// The array of the tasks as sbatch takes it: "1-4", "2,5-7".
std::string arraySpec(const SlurmRequest& request);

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
