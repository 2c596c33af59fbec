// The covariate file: the trial's design recorded per progeny (block, sex,
// batch, a numeric measurement ...), named by the analysis settings' entry
// "Covariate_file NAME".
//
// Layout: a header line of covariate names, then one row per progeny in the
// trait file's order (the first family's progeny first, progeny with a
// missing trait included), values separated by blanks or tabs. A line whose
// first non-blank character is '#' is a comment; blank lines are skipped.
// "NA" is a missing value. A column whose values (NA aside) are all numbers
// is numeric; a column holding any other token is categorical, its levels
// taken in order of first appearance, the first one the reference.
//
// The reader refuses, naming the file, the line and the column: a row with
// the wrong number of values, too few or too many rows, a number that is
// not finite, a column (or a level of a categorical column) that is
// constant within every family (it cannot be told apart from the family
// means), and a categorical column of more than kMaxCovariateLevels levels.
#pragma once

#include <string>
#include <vector>

#include "formats/status.h"

namespace formats {

inline constexpr const char* kCovariateMissing = "NA";  // the missing value
inline constexpr int kMaxCovariateLevels = 100;         // levels of one categorical column

// One column of the file.
struct CovariateColumn {
  std::string name;                 // the header's name of the column
  bool categorical = false;         // true: levels; false: numbers
  std::vector<std::string> levels;  // categorical: levels in order of first appearance
  std::vector<double> values;       // [rows] the number, or the level's index; NaN for NA
};

// The whole file.
struct CovariateFile {
  std::vector<CovariateColumn> columns;  // in header order
  int nRow = 0;                          // progeny rows, the sum of the family sizes
};

// Reads text (fileName for messages) for families of the given sizes
// (pedigree order, missing traits included).
Status readCovariateFile(const std::string& text, const std::string& fileName,
                         const std::vector<int>& famSize, CovariateFile& file);

// One column of the model's design: a numeric covariate, or one level (not
// the reference) of a categorical one, coded 1 for progeny at that level.
struct CovariateTerm {
  int column = 0;     // index in CovariateFile::columns
  int level = -1;     // the level's index for a categorical column; -1 for a numeric one
  std::string label;  // "NAME" for a numeric column, "NAME:LEVEL" for a level
};

// The design's terms, columns in file order, levels in level order after the
// reference.
std::vector<CovariateTerm> covariateTerms(const CovariateFile& file);

}  // namespace formats
