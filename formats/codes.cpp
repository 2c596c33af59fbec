/*
 * Maps the numeric codes and written names of analysis types, samplers and cross types to their
 * enums by a linear search of the header's tables. A lookup that finds no match returns nullopt,
 * or an empty name. crossTypeOfToken does not use a table: it reads a pedigree token by its first
 * character and, for a back cross, its third.
 */
#include "formats/codes.h"

namespace formats {

std::optional<AnalysisType> analysisTypeOfCode(int code) {
  for (const AnalysisTypeName& a : kAnalysisTypeNames)
    if (a.type == code) return a.type;
  return std::nullopt;
}

std::optional<McmcType> mcmcTypeOfCode(int code) {
  for (const McmcTypeName& m : kMcmcTypeNames)
    if (static_cast<int>(m.type) == code) return m.type;
  return std::nullopt;
}

const char* crossTypeName(CrossType type) {
  for (const CrossTypeName& c : kCrossTypeNames)
    if (c.type == type) return c.name;
  // A CrossType value that is not in kCrossTypeNames gets an empty name.
  return "";
}

std::optional<CrossType> crossTypeOfName(std::string_view name) {
  for (const CrossTypeName& c : kCrossTypeNames)
    if (name == c.name) return c.type;
  return std::nullopt;
}

std::optional<CrossType> crossTypeOfToken(std::string_view token) {
  if (token.empty()) return std::nullopt;
  switch (token[0]) {
    case 'D':
    case 'd':
      return CrossType::DHL;
    case 'B':
    case 'b':
      // Case is ignored only for the first character. The third character picks the parent: "bx1"
      // is BC1, while "BC" and "B_3" are refused.
      if (token.size() >= 3 && token[2] == '1') return CrossType::BC1;
      if (token.size() >= 3 && token[2] == '2') return CrossType::BC2;
      return std::nullopt;
    case 'F':
    case 'f':
      return CrossType::F2;
    case 'R':
    case 'r':
      return CrossType::RIL;
    default:
      return std::nullopt;
  }
}

}  // namespace formats
