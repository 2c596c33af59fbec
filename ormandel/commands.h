// The subcommands of ormandel. Each add* function registers one subcommand
// with its options; when the user picks it, its callback does the work and
// stores the program's exit status in `status` (0 success, 1 failure).
#pragma once

#include <CLI/CLI.hpp>

namespace ormandel {

void addReportCommand(CLI::App& app, int& status);
void addChainsCommand(CLI::App& app, int& status);
void addImportRqtlCommand(CLI::App& app, int& status);
void addImportQtl2Command(CLI::App& app, int& status);
void addScanCommand(CLI::App& app, int& status);
void addStudyCommand(CLI::App& app, int& status);

}  // namespace ormandel
