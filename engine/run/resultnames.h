// Names and header lines of the engine's result files, shared by the entry
// (which creates the files) and the driver (which appends to them).
//
// Numbers in names are written with two digits (tens then units) for 0..99;
// a number of 100 or more is written in full so that names never collide.
#pragma once

#include <string>

#include "numerics/textfmt.h"

namespace engine {

// Acceptance rates of every analysis of the run.
inline constexpr const char* kAcceptRateFile = "acceptRate.txt";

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
inline std::string chainFileName(int meta, int aType) {
  return "mix_" + resultNumber(meta) + "M" + std::to_string(aType) + ".txt";
}

// Monte-Carlo error file of meta-run meta (0-based): "MCerr_00.txt".
inline std::string mcErrFileName(int meta) {
  return "MCerr_" + resultNumber(meta) + ".txt";
}

// Number of bin values on each line of a chromosome's intensity or variance
// file: trunc(chrLen / binRes). REQUIRES: binRes >= 1, chrLen > 0.
inline int binValueCount(double chrLen, int binRes) {
  return static_cast<int>(chrLen / binRes);
}

// Header line of a chromosome's intensity and variance files, line end
// included: "aType" in 6, then one label per bin, x in 7 followed by "cM",
// x running from binRes/2 (from 1 when binRes is 1) in steps of binRes while
// x <= chrLen. REQUIRES: binRes >= 1.
inline std::string binHeaderLine(double chrLen, int binRes) {
  std::string line = numerics::padLeft("aType", 6);
  double x = binRes > 1 ? binRes * 0.5 : 1.0;
  while (x <= chrLen) {
    line += numerics::rjustG(x, 7);
    line += "cM";
    x = x + binRes;
  }
  line += '\n';
  return line;
}

// Header line of "acceptRate.txt", line end included.
inline std::string acceptRateHeader() {
  std::string line;
  for (const char* word : {"aType", "likeMu", "qtl_Num", "al_Num", "al_Conf", "qtl_Pos", "al_Val",
                           "fam_Means", "qtl_Var", "res_Var"})
    line += numerics::padLeft(word, 12);
  line += '\n';
  return line;
}

}  // namespace engine
