// ormandel import-qtl2: crosses in R/qtl2's format become the engine's data
// files, the names file and a starting multAl_in.txt in one folder.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ormandel/commands.h"
#include "rqtl/cross.h"
#include "rqtl/qtl2_import.h"

namespace ormandel {

namespace {

// Filled by CLI11 from the import-qtl2 options; runQtl2Command turns it into the import request.
struct Qtl2Options {
  std::string out;
  std::string trait;
  std::string covar;
  double scale = 1.0;
  bool force = false;
  std::vector<std::string> families;
};

int runQtl2Command(const Qtl2Options& o) {
  rqtl::Qtl2ImportRequest req;
  req.families = o.families;
  req.trait = o.trait;
  // The comma-separated --covar text becomes a list of column names or numbers.
  req.covar = rqtl::splitList(o.covar);
  req.outDir = o.out;
  req.overwrite = o.force;
  req.traitScale = o.scale;
  std::vector<std::string> report;
  // The report lines are printed even when the import fails, so the user sees how far it got
  // before the error line on stderr.
  const std::string error = rqtl::runQtl2Import(req, report);
  for (const std::string& line : report) std::cout << line << "\n";
  if (!error.empty()) {
    std::cerr << "ormandel import-qtl2: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

void addImportQtl2Command(CLI::App& app, int& status) {
  CLI::App* sub = app.add_subcommand(
      "import-qtl2",
      "Import crosses in R/qtl2's format (control file .yaml/.json or a .zip): writes the "
      "engine's data files and a starting multAl_in.txt");
  // The options live in a shared_ptr captured by the callback. This keeps the fields that CLI11
  // writes into alive after this function returns.
  auto o = std::make_shared<Qtl2Options>();
  sub->add_option("--out", o->out, "Folder for the engine's files (created when absent)")
      ->required();
  sub->add_option("--trait", o->trait,
                  "Phenotype column: its name, or its number among the phenotypes (default 1)");
  sub->add_option("--covar", o->covar,
                  "Comma-separated covariate (or phenotype) columns for the covariate file");
  // PositiveNumber refuses zero and negative factors as a usage error.
  sub->add_option("--scale", o->scale,
                  "Multiply the trait by this factor (> 0) for very large or small units; "
                  "recorded in import_names.txt")
      ->check(CLI::PositiveNumber);
  sub->add_flag("--force", o->force, "Replace files already in the output folder");
  sub->add_option("families", o->families,
                  "CONTROL[:P1:P2] per family: a cross of founders P1 (allele 1) and P2 (allele "
                  "2); default 0:1 for a single family")
      ->required();
  // status is captured by reference, so it must outlive parsing, as main's local does.
  sub->callback([o, &status] { status = runQtl2Command(*o); });
}

}  // namespace ormandel
