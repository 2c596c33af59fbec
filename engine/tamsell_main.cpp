// Tamsell, the analysis engine: runs in a folder (the current one by
// default), talking to the user on the console. Options: see --help.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli/console_options.h"
#include "engine/run/progress.h"
#include "engine/run/tamsell.h"

namespace {

// Set by SIGTERM or SIGINT while checkpoints are on: the run stops after the
// current sweep with its state saved. A second signal ends the program at once.
volatile std::sig_atomic_t stopRequest = 0;

extern "C" void onStopSignal(int sig) {
  if (stopRequest != 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  stopRequest = 1;
}

}  // namespace

int main(int argc, char** argv) {
  const cli::ProgramInfo info{
      "Tamsell",
      "Tamsell, the QTL analysis engine: reads multAl_in.txt and the data files in FOLDER "
      "(default: the current folder) and writes the result files there.",
      true, true};
  const cli::ParsedCommandLine cmd =
      cli::parseConsoleOptions(argc, argv, info, std::cout, std::cerr);
  if (!cmd.run) return cmd.exitStatus;
  const cli::ConsoleOptions& opt = cmd.options;

  std::filesystem::path dir = std::filesystem::current_path();
  if (!opt.folder.empty()) {
    if (std::string err = cli::checkFolder(opt.folder); !err.empty()) {
      std::cerr << "Tamsell: " << err << "\n";
      return 1;
    }
    dir = opt.folder;
  }

  // Started without arguments the console shows exactly what it always did;
  // with arguments a terminal on standard error also gets the progress line.
  engine::ProgressMeter meter;
  meter.err = &std::cerr;
  meter.terminal = isatty(STDERR_FILENO) != 0;
  engine::RunOptions run;
  run.batch = opt.batch;
  if (opt.progress || (opt.anyArgument && meter.terminal)) run.progress = &meter;
  run.checkpointEvery = opt.checkpointEvery.sweeps;
  run.checkpointSeconds = opt.checkpointEvery.seconds;
  run.resume = opt.resume;
  if (run.checkpointEvery > 0 || run.checkpointSeconds > 0) {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    run.stopRequest = &stopRequest;
  }

  std::istringstream noInput;
  return engine::runTamsell(opt.batch ? static_cast<std::istream&>(noInput) : std::cin, std::cout,
                            dir, run);
}
