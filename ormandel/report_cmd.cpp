// ormandel report: not built yet; the subcommand is registered so that the
// program's usage lists it.
#include <iostream>

#include "ormandel/commands.h"

namespace ormandel {

void addReportCommand(CLI::App& app, int& status) {
  CLI::App* sub = app.add_subcommand("report", "Summarise finished runs: QTL regions, founder effects, convergence");
  sub->callback([&status] {
    std::cerr << "ormandel report: not available in this build\n";
    status = 1;
  });
}

}  // namespace ormandel
