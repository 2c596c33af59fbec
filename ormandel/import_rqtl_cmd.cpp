// ormandel import-rqtl: crosses in R/qtl's csv layout become the engine's
// data files and a starting multAl_in.txt in one folder.
#include <iostream>
#include <string>
#include <vector>

#include "ormandel/commands.h"
#include "rqtl/import.h"

namespace ormandel {

namespace {

// Filled by CLI11 from the import-rqtl options. The text fields are split into lists only when
// runImportCommand builds the request.
struct ImportOptions {
  std::string out;
  std::string cross;
  std::string trait;
  // Default codes of missing values, split at commas into "-" and "NA".
  std::string naStrings = "-,NA";
  std::string genotypes = "A,H,B,D,C";
  std::string covar;
  double scale = 1.0;
  bool force = false;
  std::vector<std::string> families;
};

int runImportCommand(const ImportOptions& o) {
  rqtl::ImportRequest req;
  req.families = o.families;
  req.crossType = rqtl::crossTypeOf(o.cross);
  req.trait = o.trait;
  req.outDir = o.out;
  req.overwrite = o.force;
  req.traitScale = o.scale;
  req.covar = rqtl::splitList(o.covar);
  req.codes.naStrings = rqtl::splitList(o.naStrings);
  const std::vector<std::string> g = rqtl::splitList(o.genotypes);
  // Exactly five codes are needed, in the order AA, AB, BB, not-BB, not-AA. Any other count is a
  // usage error that exits 2 before any file is read; for example "A,H,B" reports "found 3".
  if (g.size() != 5) {
    std::cerr << "ormandel import-rqtl: --genotypes needs five codes (A,H,B,D,C), found "
              << g.size() << "\n";
    return 2;
  }
  // Copies the codes by position, so the first code always stands for AA and the fifth for not-AA.
  for (int i = 0; i < 5; ++i) req.codes.genotypes[i] = g[i];
  std::vector<std::string> report;
  const std::string error = rqtl::runImport(req, report);
  // Report lines go to stdout even on failure; the error then follows on stderr with exit status
  // 1.
  for (const std::string& line : report) std::cout << line << "\n";
  if (!error.empty()) {
    std::cerr << "ormandel import-rqtl: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

void addImportRqtlCommand(CLI::App& app, int& status) {
  CLI::App* sub = app.add_subcommand(
      "import-rqtl",
      "Import crosses in R/qtl's csv layout: writes the engine's data files and a starting "
      "multAl_in.txt");
  // Held by a shared_ptr that the callback captures, so the bound fields outlive this function.
  auto o = std::make_shared<ImportOptions>();
  sub->add_option("--out", o->out, "Folder for the engine's files (created when absent)")
      ->required();
  sub->add_option("--cross", o->cross, "Cross type of every family")
      ->required()
      ->check(CLI::IsMember({"dh", "bc1", "bc2", "f2", "ril"}, CLI::ignore_case));
  sub->add_option("--trait", o->trait,
                  "Phenotype column: its name, or its number among the phenotypes (default 1)");
  sub->add_option("--na-strings", o->naStrings,
                  "Comma-separated codes of missing values (default \"-,NA\")");
  sub->add_option("--genotypes", o->genotypes,
                  "Comma-separated codes of AA, AB, BB, not-BB, not-AA (default \"A,H,B,D,C\")");
  sub->add_option("--covar", o->covar,
                  "Comma-separated phenotype columns for the covariate file (covariates.txt)");
  sub->add_option("--scale", o->scale,
                  "Multiply the trait by this factor (> 0) for very large or small units; "
                  "recorded in import_names.txt")
      ->check(CLI::PositiveNumber);
  sub->add_flag("--force", o->force, "Replace engine files already in the output folder");
  // Each positional argument names one family's csv file and its two founders.
  sub->add_option("families", o->families,
                  "FILE.csv:P1:P2 per family: a cross of founders P1 (allele A) and P2 (allele B)")
      ->required();
  sub->callback([o, &status] { status = runImportCommand(*o); });
}

}  // namespace ormandel
