// Brackwen, the data simulator: reads simuAl_in.txt and the pedigree from a
// folder (the current one by default) and writes the data files the analysis
// engine reads. Options: see --help.
#include <iostream>
#include <sstream>

#include "cli/console_options.h"
#include "simulator/brackwen.h"

int main(int argc, char** argv) {
  const cli::ProgramInfo info{
      "Brackwen",
      "Brackwen, the data simulator: reads simuAl_in.txt and the pedigree file in FOLDER "
      "(default: the current folder) and writes the simulated data files there.",
      false};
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

  std::istringstream noInput;
  return simulator::runBrackwen(opt.batch ? static_cast<std::istream&>(noInput) : std::cin,
                                std::cout, dir, opt.batch);
}
