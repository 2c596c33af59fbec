#include "formats/textline.h"

#include <istream>
#include <sstream>

#include "numerics/textfmt.h"

namespace formats {

std::vector<std::string> splitTokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream ss(line);
  std::string t;
  while (ss >> t) tokens.push_back(t);
  return tokens;
}

bool toDouble(const std::string& s, double& v) {
  return numerics::parseNumber(s, v);
}

bool toInt(const std::string& s, int& v) {
  double d = 0;
  // The comparisons are false for NaN, so NaN fails this range test as well as infinities and
  // out-of-range values.
  if (!toDouble(s, d) || !(d >= -2147483647.0 && d <= 2147483647.0)) return false;
  // A fraction does not survive truncation: 2.5 becomes 2, which differs, so it is refused, while
  // 7.0 passes.
  if (d != static_cast<double>(static_cast<long long>(d))) return false;
  v = static_cast<int>(d);
  return true;
}

}  // namespace formats
