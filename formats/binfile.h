// The per-chromosome posterior files: "qtI100_NN.txt" (QTL intensity per
// 100 cM) and "qtlVar_NN.txt" (QTL variance share, random QTL model only).
//
// Both start with the same header line: "aType" in 6 characters, then one
// label per bin, x in 7 followed by "cM", x running from binRes/2 (from 1
// when binRes is 1) in steps of binRes while x <= the chromosome length.
// Each analysis with QTL then appends one line: its type in 6 characters and
// one value per bin in 9 characters, bin j covering [j*binRes, (j+1)*binRes),
// for the trunc(length / binRes) bins that lie wholly on the chromosome (so
// a line can hold one value fewer than the header has labels). Intensities
// are truncated to 2 decimals, variance shares to 4, both then written in
// general format with 6 significant digits.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "formats/codes.h"

namespace formats {

// Which of the two files a line belongs to.
enum class BinFile { intensity, variance };

// Number of bin values on each line of a chromosome's files:
// trunc(chrLen / binRes). REQUIRES: binRes >= 1, chrLen > 0.
inline int binValueCount(double chrLen, int binRes) {
  return static_cast<int>(chrLen / binRes);
}

// The header line of a chromosome's files, line end included.
// REQUIRES: binRes >= 1.
std::string binHeaderLine(double chrLen, int binRes);

// The line of one analysis, line end included: aType, then the values
// truncated to the decimals of the file kind.
std::string binValuesLine(BinFile kind, AnalysisType aType, const std::vector<double>& values);

// The rows of one file as read back.
struct BinRows {
  int nLabels = 0;                          // bin labels of the header
  std::vector<AnalysisType> type;           // analysis type of each row
  std::vector<int> line;                    // line number of each row in the file, from 1
  std::vector<std::vector<double>> values;  // the bin values of each row, as many as
                                            // the line holds
};

// Reads a whole intensity or variance file. Returns an empty string on
// success, otherwise "The posterior file is empty!", "The posterior file is
// not in correct format at line N!" or, for a row whose first number is no
// analysis type, "The posterior file holds an unknown analysis type at line N!".
std::string readBinRows(std::istream& in, BinRows& rows);

}  // namespace formats
