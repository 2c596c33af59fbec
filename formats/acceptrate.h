// "acceptRate.txt": one header line, then one line per analysis of the run
// (meta-runs one after the other, analysis types in increasing order within
// each). Every field is right-justified in 12 characters; numbers are in
// general format with 6 significant digits.
//
// Columns: "aType", "likeMu" (log of the mean scaled likelihood of the saved
// samples), then the acceptance rates per iteration of the moves in the order
// of kAcceptRateLabels.
#pragma once

#include <array>
#include <istream>
#include <string>
#include <vector>

#include "formats/codes.h"

namespace formats {

// Number of acceptance-rate columns.
inline constexpr int kAcceptRateCount = 8;

// The header's labels, in column order.
inline constexpr std::array<const char*, 2 + kAcceptRateCount> kAcceptRateLabels = {
    "aType",   "likeMu", "qtl_Num",   "al_Num",  "al_Conf",
    "qtl_Pos", "al_Val", "fam_Means", "qtl_Var", "res_Var"};

// One line of the file.
struct AcceptRateRow {
  AnalysisType aType = kNoQtl;                  // analysis type
  double likeMu = 0.0;                          // log mean scaled likelihood
  std::array<double, kAcceptRateCount> rate{};  // acceptance rates in column order:
                                                // QTL number, allele number,
                                                // configuration, QTL position, allele
                                                // values, family means, QTL variance,
                                                // residual variance(s)
};

// The header line, line end included.
std::string acceptRateHeader();

// The line of one analysis, line end included. A value of zero is written
// as 0 (never -0).
std::string acceptRateLine(const AcceptRateRow& row);

// Reads the whole file. Returns an empty string on success, otherwise a
// one-line message naming the line and what is wrong (rows holds the lines
// before it). likeMu must be a finite number and every rate lie in 0 .. 1.
std::string readAcceptRate(std::istream& in, std::vector<AcceptRateRow>& rows);

}  // namespace formats
