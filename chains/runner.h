// Running the chains of one analysis as engine processes ("Tamsell -y" in
// each chain folder), a fixed number at a time.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace chains {

// The chains' engines save a checkpoint after this much running time by
// default (an engine --checkpoint-every value): rare enough to cost little
// on any data set, often enough that a kill loses little.
inline constexpr const char* kDefaultCheckpointEvery = "60s";

// In a chain folder: the fingerprint of the inputs the chain was prepared
// from (as the completion marker holds it), so that a rerun resumes a chain
// only from a checkpoint of the same analysis.
inline constexpr const char* kInputsFile = "chain.inputs";

struct ChainsRequest {
  std::filesystem::path folder;  // the analysis folder (holds multAl_in.txt)
  int nChains = 1;               // chains 1 .. nChains
  int only = 0;                  // when > 0, run only this chain (1 .. nChains)
  int jobs = 1;                  // engine processes at a time, at least 1
  bool force = false;            // redo chains that finished before
  std::string tamsell;           // the engine program: a path, or a name found on PATH
  std::string checkpointEvery = kDefaultCheckpointEvery;  // the engines' --checkpoint-every;
                                                          // empty: no checkpoints
};

struct ChainOutcome {
  enum Kind { Finished, Skipped, Failed };
  int k = 0;  // chain number, 1-based
  Kind kind = Failed;
  std::string message;  // why it failed; empty otherwise
};

// Runs the requested chains. A chain that fails does not stop the others.
// An unfinished chain whose folder holds a checkpoint of the same inputs
// resumes from it. SIGTERM or SIGINT while the chains run are passed on to
// the engines, which stop resumably; no further chain is started.
// Writes one line per chain as it starts and ends on log. When the analysis's
// settings cannot be used by any chain, returns no outcome and sets error.
// REQUIRES: no other part of the process waits for its child processes (the
// engines are reaped as they end, whichever ends first).
std::vector<ChainOutcome> runChains(const ChainsRequest& request, std::ostream& log,
                                    std::string& error);

// "3 chains: 2 finished, 0 skipped, 1 failed (chain 3)".
std::string chainsSummary(const std::vector<ChainOutcome>& outcomes);

}  // namespace chains
