// The analysis engine's run from its banner to its end prompt.
#pragma once

#include <csignal>
#include <filesystem>
#include <iosfwd>

namespace engine {

struct ProgressMeter;

// Points where a test can stop the process, to check that a run killed there
// resumes to the same files. Each callback gets its context back.
struct RunTestHooks {
  void (*afterSweep)(void* context, long long sweepsOfRun) = nullptr;  // after every sweep;
                                                                       // counts resumed runs' too
  void (*beforeCheckpointRename)(void* context) = nullptr;  // checkpoint written, not renamed
  void* context = nullptr;
};

// How a run talks to its user besides the console streams.
struct RunOptions {
  // Batch mode: a situation that would ask for new values at the console is a
  // fatal error naming the setting. The caller gives an input that is empty,
  // so that every other prompt is answered by the end of input.
  bool batch = false;
  // Observes the sweeps when given (a progress line on standard error).
  ProgressMeter* progress = nullptr;
  // Saves "tamsell.checkpoint" after every checkpointEvery-th sweep of each
  // analysis; 0 saves none (and a stop request is not watched for).
  int checkpointEvery = 0;
  // Saves it also at the first sweep end checkpointSeconds of running time
  // after the last save (or the analysis's start); 0 never.
  int checkpointSeconds = 0;
  // Goes on from "tamsell.checkpoint" when the folder holds one (the result
  // files are cut back to where the checkpoint left them); starts from the
  // beginning, saying so, when it holds none.
  bool resume = false;
  // Set nonzero (by a signal handler) to stop after the current sweep with a
  // checkpoint; watched while checkpoints are on.
  const volatile std::sig_atomic_t* stopRequest = nullptr;
  RunTestHooks testHooks;
};

// Exit status of a run stopped on request with its state saved.
inline constexpr int kStoppedResumable = 3;

// Runs the engine in working directory dir: reads "multAl_in.txt" and the
// data files there, runs every meta-run and enabled analysis, writes the
// result files there, and talks to the user on in and out. Returns the exit
// status: 0 after the end prompt, 1 after a fatal error (its message and the
// quit prompt have been printed), 3 when stopped on request with a
// checkpoint. End of input at a prompt never waits.
int runTamsell(std::istream& in, std::ostream& out, const std::filesystem::path& dir,
               const RunOptions& options = {});

}  // namespace engine
