// ormandel chains: not built yet; the subcommand is registered so that the
// program's usage lists it.
#include <iostream>

#include "ormandel/commands.h"

namespace ormandel {

void addChainsCommand(CLI::App& app, int& status) {
  CLI::App* sub = app.add_subcommand("chains", "Run independent chains of one analysis, locally or on Slurm");
  sub->callback([&status] {
    std::cerr << "ormandel chains: not available in this build\n";
    status = 1;
  });
}

}  // namespace ormandel
