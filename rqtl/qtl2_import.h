// ormandel import-qtl2: crosses in R/qtl2's format (a control file, YAML or
// JSON, with its csv files, or a zip holding them), one family per control
// file, become the same ready-to-run folder as the R/qtl csv import.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "rqtl/start_settings.h"

namespace rqtl {

struct Qtl2ImportRequest {
  std::vector<std::string> families;  // CONTROL[:P1:P2] arguments; P1:P2 default 0:1 for one family
  std::string trait;                  // phenotype name or 1-based column; empty: column 1
  std::vector<std::string> covar;     // covariate (or phenotype) columns for the covariate file
  std::filesystem::path outDir;       // created when absent
  bool overwrite = false;             // replace files already in outDir
  RunLengths run;                     // run lengths of the starting settings
  double traitScale = 1.0;            // the trait's values are multiplied by it, > 0
};

// Runs the import: nothing is written unless every file reads and checks
// well. Report lines (warnings and a summary) are appended to `report`.
// Returns an empty string or the error message.
std::string runQtl2Import(const Qtl2ImportRequest& req, std::vector<std::string>& report);

}  // namespace rqtl
