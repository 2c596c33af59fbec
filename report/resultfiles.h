// Readers of the engine's result files that the report uses besides the chain
// files: the per-chromosome QTL intensity files and "acceptRate.txt".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/codes.h"

namespace report {

// Only regular files are read: a folder, a device or a pipe in a result
// file's place counts as a file that cannot be read.

// Result file names, as the engine writes them.
std::string intensityName(int chrNumber);                      // "qtI100_01.txt"
std::string chainName(int meta, formats::AnalysisType aType);  // "mix_00M1.txt"
std::string acceptRateName();                                  // "acceptRate.txt"

// The bin values of every line of analysis type aType in an intensity file,
// in file order (one line per meta-run). Returns an empty string on success,
// else a one-line message; lines read before a bad line are kept. A bin
// value that is negative or not finite makes its line bad.
std::string readIntensityLines(const std::filesystem::path& file, formats::AnalysisType aType,
                               std::vector<std::vector<double>>& lines);

// One line of "acceptRate.txt".
struct AcceptLine {
  formats::AnalysisType aType = formats::kNoQtl;  // the analysis type
  double likeMu = 0;                              // log mean likelihood
  std::vector<double> rates;                      // the eight acceptance rates in file order
};

// Reads "acceptRate.txt". Returns an empty string on success, else a one-line
// message; lines read before a bad line are kept.
std::string readAcceptRates(const std::filesystem::path& file, std::vector<AcceptLine>& lines);

}  // namespace report
