// One R/qtl2 cross read through its control file into the same Cross record
// that an R/qtl csv file gives, so that both importers build the engine's
// data set alike.
//
// R/qtl2's csv files hold one table each: a header row, then one row per
// individual whose first field is the individual's id (transposed files:
// one row per marker, phenotype or covariate, the header row holding the
// ids). Lines whose text after the comment character is blank are skipped.
// The genotype codes are mapped to numbers by the control file's genotypes
// (default A 1, H 2, B 3, D 4, C 5); the numbers mean, per cross type:
//   f2           1 AA, 2 AB, 3 BB, 4 not BB, 5 not AA (dominant: missing)
//   bc           1 AA, 2 AB
//   dh, riself, risib   1 AA, 2 BB
#pragma once

#include <string>
#include <vector>

#include "rqtl/cross.h"
#include "rqtl/qtl2_control.h"
#include "rqtl/qtl2_source.h"

namespace rqtl {

// The engine's cross type of an R/qtl2 crosstype, or 0 with a message for
// designs the engine does not model (multi-parent designs and the like).
int qtl2CrossType(const std::string& crosstype, std::string& message);

// Covariate columns of one cross: names and, per individual in the cross's
// row order, the values as written ("" where missing).
struct Qtl2Covariates {
  std::vector<std::string> names;                // [nCovar] as asked for
  std::vector<std::vector<std::string>> values;  // [nInd][nCovar]
};

// Reads the cross the control file describes. Markers are those of the
// genetic map that the genotype files hold, in the map's order; markers of
// the X chromosome (x_chr, else "X") are left out. covarNames are looked up
// among the covariate columns, then among the phenotypes. Warnings (one
// line each) are appended. Returns an empty string or a message.
std::string readQtl2Cross(Qtl2Source& src, const Qtl2Control& control,
                          const std::vector<std::string>& covarNames, Cross& cross,
                          Qtl2Covariates& covariates, std::vector<std::string>& warnings);

}  // namespace rqtl
