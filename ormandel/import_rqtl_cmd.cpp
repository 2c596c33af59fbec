// ormandel import-rqtl: not built yet; the subcommand is registered so that the
// program's usage lists it.
#include <iostream>

#include "ormandel/commands.h"

namespace ormandel {

void addImportRqtlCommand(CLI::App& app, int& status) {
  CLI::App* sub = app.add_subcommand("import-rqtl", "Import crosses in R/qtl's csv layout");
  sub->callback([&status] {
    std::cerr << "ormandel import-rqtl: not available in this build\n";
    status = 1;
  });
}

}  // namespace ormandel
