// Phenotype columns of the csv files taken as covariates: the covariate file
// of the analysis (see docs/file-formats.md, "Covariate file").
#pragma once

#include <string>
#include <vector>

#include "rqtl/cross.h"

namespace rqtl {

// The name the import gives the covariate file.
inline constexpr const char* kCovariateFileName = "covariates.txt";

// The covariate file of the phenotype columns `names` (each a column name or
// a 1-based column number, as --trait takes them) of every family, rows in
// family order and csv row order within a family, as the trait file holds
// them. An empty field or a missing-value string becomes NA; blanks and
// control bytes inside a field or name become '_', and ':' in a name too.
// The text is checked as the engine reads it (famSize: the families' sizes),
// so a column the engine would refuse is refused here. Returns an empty
// string or a message.
std::string covariateText(const std::vector<Cross>& crosses, const std::vector<std::string>& names,
                          const CodeOptions& codes, const std::vector<int>& famSize,
                          std::string& text);

}  // namespace rqtl
