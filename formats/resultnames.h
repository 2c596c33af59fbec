// Names of the engine's result files, shared by the engine (which creates
// and appends to them) and their readers.
//
// Numbers in names are written with two digits (tens then units) for 0..99;
// a number of 100 or more is written in full so that names never collide.
#pragma once

#include <string>

#include "formats/codes.h"

namespace formats {

// Acceptance rates of every analysis of the run.
inline constexpr const char* kAcceptRateFile = "acceptRate.txt";

// The engine's saved state of a run that can be resumed (--checkpoint-every).
inline constexpr const char* kCheckpointFile = "tamsell.checkpoint";

// The folder, inside the run folder, in which a run with checkpoints writes
// its result files until it has finished.
inline constexpr const char* kPartialFolder = "tamsell.partial";

// Two-digit form of a file-name number: "07", "12"; 100 and above in full.
inline std::string resultNumber(int n) {
  if (n >= 0 && n < 100) return std::string{char('0' + n / 10), char('0' + n % 10)};
  return std::to_string(n);
}

// QTL intensity file of chromosome chrNumber (1-based): "qtI100_01.txt".
inline std::string intensityFileName(int chrNumber) {
  return "qtI100_" + resultNumber(chrNumber) + ".txt";
}

// QTL variance file of chromosome chrNumber (1-based): "qtlVar_01.txt".
inline std::string varianceFileName(int chrNumber) {
  return "qtlVar_" + resultNumber(chrNumber) + ".txt";
}

// Chain file of analysis type aType in meta-run meta (0-based): "mix_00M1.txt".
inline std::string chainFileName(int meta, AnalysisType aType) {
  return "mix_" + resultNumber(meta) + "M" + std::to_string(aType) + ".txt";
}

// Monte-Carlo error file of meta-run meta (0-based): "MCerr_00.txt".
inline std::string mcErrFileName(int meta) {
  return "MCerr_" + resultNumber(meta) + ".txt";
}

}  // namespace formats
