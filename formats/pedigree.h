// The pedigree file: the cross type and, per mapping family, its size and the
// two founder parents of its F1.
//
// Tokens: a label and the cross-type token ("DHL", "BC1", "BC2", "F2",
// "RIL"), a label and nFam, a label and nPar, then per family a label, the
// family size (progeny including those with a missing trait), parent1 and
// parent2 (founder indices 0 .. nPar-1). Labels are not checked on reading.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "formats/status.h"
#include "formats/tokens.h"

namespace formats {

// Labels and field widths as the front end writes the file.
inline constexpr const char* kPedCrossLabel = "Type_of_inbred_cross";
inline constexpr const char* kPedFamiliesLabel = "Number_Of_mapping_families";
inline constexpr const char* kPedFoundersLabel = "Number_Of_founder_pParents";
inline constexpr int kPedHeadLabelWidth = 30;    // head labels, left-justified
inline constexpr int kPedFamilyLabelWidth = 16;  // family labels, left-justified
inline constexpr int kPedSizeWidth = 8;          // family size, right-justified, >= 1 blank before
inline constexpr int kPedParentWidth = 6;        // each parent, right-justified, >= 1 blank before

// The name of family f (0-based) in messages: "Family_1", "Family_2", ...
std::string famName(int f);

// "Family_1_structures" .. "Family_9_structures", "Family10_structures", ...
std::string pedigreeFamilyLabel(int f);

struct PedigreeFile {
  std::string crossToken;    // cross-type token as written
  int nFam = 0;              // mapping families, >= 1
  int nPar = 0;              // founder parents, 1 .. the reader's maxPar
  std::vector<int> famSize;  // [nFam] progeny per family, >= 0
  std::vector<int> parent1;  // [nFam] founder index of the F1's first parent, 0 .. nPar-1
  std::vector<int> parent2;  // [nFam] founder index of the F1's second parent, 0 .. nPar-1
};

// Reads a whole pedigree from tok, checking the ranges above; messages are
// worded in tok's style. maxPar bounds the number of founders.
Status readPedigree(TokenReader& tok, PedigreeFile& ped, int maxPar = INT_MAX);

// The text of a pedigree file, with crossToken as its cross-type token.
std::string pedigreeText(const PedigreeFile& ped);

// The head of a pedigree file as the dialogs take it: the second, fourth and
// sixth token, each number 0 when it is missing or not a whole number.
struct PedigreeHead {
  std::string crossToken;  // empty when missing
  int nFam = 0;
  int nPar = 0;
};
PedigreeHead readPedigreeHead(std::string_view text);

}  // namespace formats
