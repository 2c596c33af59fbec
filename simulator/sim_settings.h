// The simulator's settings: the parameter file "simuAl_in.txt" (defined in
// formats/simuparams.h) and the pedigree file it names, read into one record
// that the entry holds for the whole run.
//
// The run reads the parameter file's head, then the pedigree, then the rest
// of the parameter file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/allelefiles.h"
#include "formats/simuparams.h"
#include "formats/tokens.h"

namespace simulator {

using formats::kConfLogName;
using formats::kResidualLogName;
using formats::kValueLogName;
using formats::parseInt;
using formats::readFileText;
using formats::TokenReader;

// Records text as r's failure about its last token; always false.
inline bool reject(TokenReader& r, const std::string& text) {
  r.fail(text);
  return false;
}

inline constexpr const char* kParamFileName = formats::kSimuParamFileName;

// The parameter file's contents, plus the pedigree and the cross type.
struct SimulationSettings : formats::SimulationParams {
  std::string crossToken;    // cross-type token as written in the pedigree
  int crossCode = 0;         // 1 DHL, 2 BC1, 3 BC2, 4 F2
  std::string crossName;     // display name: the token, or the name of a re-entered code
  int nFam = 0;              // mapping families, >= 1
  int nPar = 0;              // founder parents, >= 1
  std::vector<int> famSize;  // [nFam] progeny per family, >= 0
  std::vector<int> parent1;  // [nFam] founder index of the F1's first parent, 0 .. nPar-1
  std::vector<int> parent2;  // [nFam] founder index of the F1's second parent, 0 .. nPar-1
};

// The pedigree: the cross-type token, the number of families and of founder
// parents, and per family its size and two founder parents (range-checked).
// The cross type is left to resolveCrossToken.
bool readPedigree(TokenReader& r, SimulationSettings& s);

// The cross code named by a pedigree token: 1 for a token starting with D
// or d, 2 or 3 for B or b with 1 or 2 as the third character, 4 for F or f;
// 0 when the token names none of these.
int crossCodeFromToken(std::string_view token);

// "DHL", "BC1", "BC2" or "F2" for codes 1 to 4.
const char* crossNameOfCode(int code);

// Checks that the files the run writes are all different and none of them
// is an input of the run. Returns an empty string when they are, else the
// message.
std::string checkOutputNames(const SimulationSettings& s);

}  // namespace simulator
