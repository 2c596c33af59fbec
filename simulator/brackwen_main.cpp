// Brackwen, the data simulator: reads simuAl_in.txt and the pedigree from a
// folder (the current one by default) and writes the data files the analysis
// engine reads. Options: see --help.
#include <unistd.h>

#include <iostream>
#include <sstream>

#include "cli/console_options.h"
#include "simulator/brackwen.h"
#include "simulator/sim_progress.h"

int main(int argc, char** argv) {
  const cli::ProgramInfo info{
      "Brackwen",
      "Brackwen, the data simulator: reads simuAl_in.txt and the pedigree file in FOLDER "
      "(default: the current folder) and writes the simulated data files there.",
      true};
  const cli::ParsedCommandLine cmd =
      cli::parseConsoleOptions(argc, argv, info, std::cout, std::cerr);
  if (!cmd.run) return cmd.exitStatus;
  const cli::ConsoleOptions& opt = cmd.options;

  std::filesystem::path dir = ".";
  if (!opt.folder.empty()) {
    if (std::string err = cli::checkFolder(opt.folder); !err.empty()) {
      std::cerr << "Brackwen: " << err << "\n";
      return 1;
    }
    dir = opt.folder;
  }

  // Started without arguments the console shows exactly what it always did;
  // with arguments a terminal on standard error also gets the progress line.
  simulator::SimProgress meter;
  meter.err = &std::cerr;
  meter.terminal = isatty(STDERR_FILENO) != 0;
  simulator::SimProgress* progress =
      opt.progress || (opt.anyArgument && meter.terminal) ? &meter : nullptr;

  std::istringstream noInput;
  return simulator::runBrackwen(opt.batch ? static_cast<std::istream&>(noInput) : std::cin,
                                std::cout, dir, opt.batch, progress);
}
