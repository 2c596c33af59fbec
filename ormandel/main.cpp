// ormandel: QTL reports, independent chains, genome scans and data import
// around the Tamsell engine. Usage errors exit with status 2, failures with 1.
#include <CLI/CLI.hpp>

#include "ormandel/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"ormandel: reports, independent chains and data import for Tamsell", "ormandel"};
  app.set_version_flag("-V,--version", ORMANDEL_VERSION);
  app.require_subcommand(1);
  int status = 0;
  ormandel::addReportCommand(app, status);
  ormandel::addChainsCommand(app, status);
  ormandel::addImportRqtlCommand(app, status);
  ormandel::addScanCommand(app, status);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  return status;
}
