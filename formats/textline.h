// Small pieces the result-file readers share: splitting a line into blank
// separated tokens and whole-token number parses.
#pragma once

#include <string>
#include <vector>

namespace formats {

// The blank-separated tokens of a line.
std::vector<std::string> splitTokens(const std::string& line);

// Parses the whole token as a double (inf and nan included, as the engine's
// writers can produce them); false when any character is left over. The
// decimal mark is always '.', whatever the locale.
bool toDouble(const std::string& s, double& v);

// Parses the whole token as a whole number within int range (written as an
// integer or as a whole double).
bool toInt(const std::string& s, int& v);

}  // namespace formats
