// The whole import: read the csv files, build the data set and the starting
// settings, and write the engine's files into the output folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/importnames.h"
#include "rqtl/cross.h"
#include "rqtl/dataset.h"
#include "rqtl/start_settings.h"

namespace rqtl {

struct ImportRequest {
  std::vector<std::string> families;  // FILE.csv:P1:P2 arguments, one family each
  int crossType = 0;                  // 1 .. 5, one for all families
  std::string trait;                  // phenotype name or 1-based column; empty: column 1
  CodeOptions codes;                  // genotype and missing-value codes of the csv files
  std::filesystem::path outDir;       // created when absent
  bool overwrite = false;             // replace engine files already in outDir
  RunLengths run;                     // run lengths of the starting settings
  double traitScale = 1.0;            // the trait's values are multiplied by it, > 0
  std::vector<std::string> covar;     // phenotype columns for the covariate file
};

// The names file of an imported data set: its trait, scale and shift, the
// chromosomes as the source names them, and founder names (founder p named
// by founderNames[p] when given, else by its number).
formats::ImportNames importNames(const DataSet& data,
                                 const std::vector<std::string>& founderNames = {});

// File name of the covariate file that --covar writes.
inline constexpr const char kCovariateFile[] = "covariates.txt";

// The covariate file: a header of names, then one row per progeny (families
// in order), values as single tokens, "NA" where missing (empty).
std::string covariateText(const std::vector<std::string>& names,
                          const std::vector<std::vector<std::string>>& rows);

// The covariate rows of a cross: per individual, the fields of the
// phenotype columns `names` ("" where missing). Returns an empty string or a
// message naming a column that does not exist.
std::string phenotypeCovariates(const Cross& cross, const std::vector<std::string>& names,
                                const CodeOptions& codes,
                                std::vector<std::vector<std::string>>& rows);

// A covariate file to write beside the engine's files and name in the
// settings (empty name: none).
struct CovariateOutput {
  std::string name;  // file name in the output folder
  std::string text;  // whole contents
};

// Writes the engine's files, the names file and the covariate file into
// outDir (created when absent), the settings file last. Unless overwrite is
// set, a file already there keeps every file unwritten. Returns an empty
// string or a message.
std::string writeImport(const DataSet& data, const RunLengths& run,
                        const std::vector<std::string>& founderNames,
                        const std::filesystem::path& outDir, bool overwrite,
                        const CovariateOutput& covariates = {});

// The report lines of a written import: one per family and chromosome and
// the folder written, in the trait's own units where the trait was shifted.
void importSummary(const DataSet& data, const std::vector<std::string>& familySource,
                   const std::filesystem::path& outDir, std::vector<std::string>& report);

// Runs the import. Nothing is written unless every file reads and checks
// well; existing engine files in the output folder are kept (and the import
// refused) unless overwrite is set. Report lines (warnings and a summary,
// no line ends) are appended to `report`. Returns an empty string or the
// error message.
std::string runImport(const ImportRequest& req, std::vector<std::string>& report);

// The cross type of a --cross value: dh, bc1, bc2, f2, ril (any case); 0 otherwise.
int crossTypeOf(const std::string& name);

}  // namespace rqtl
