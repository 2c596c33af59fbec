// The whole import: read the csv files, build the data set and the starting
// settings, and write the engine's files into the output folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "rqtl/cross.h"
#include "rqtl/start_settings.h"

namespace rqtl {

struct ImportRequest {
  std::vector<std::string> families;    // FILE.csv:P1:P2 arguments, one family each
  int crossType = 0;                    // 1 .. 5, one for all families
  std::string trait;                    // phenotype name or 1-based column; empty: column 1
  std::vector<std::string> covariates;  // phenotype names or 1-based columns written to the
                                        // covariate file; empty: no covariate file
  CodeOptions codes;                    // genotype and missing-value codes of the csv files
  std::filesystem::path outDir;         // created when absent
  bool overwrite = false;               // replace engine files already in outDir
  RunLengths run;                       // run lengths of the starting settings
};

// Runs the import. Nothing is written unless every file reads and checks
// well; existing engine files in the output folder are kept (and the import
// refused) unless overwrite is set. Report lines (warnings and a summary,
// no line ends) are appended to `report`. Returns an empty string or the
// error message.
std::string runImport(const ImportRequest& req, std::vector<std::string>& report);

// The cross type of a --cross value: dh, bc1, bc2, f2, ril (any case); 0 otherwise.
int crossTypeOf(const std::string& name);

}  // namespace rqtl
