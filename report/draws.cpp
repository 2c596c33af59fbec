#include "report/draws.h"

#include <charconv>
#include <cmath>

namespace report {

namespace {

std::string number(double x) {
  if (!std::isfinite(x)) return "NA";
  if (x == 0) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, res.ptr);
}

// A header field: quoted (with doubled quotes) when it holds a comma, a
// quote or a line break.
std::string field(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string o = "\"";
  for (char c : s) {
    if (c == '"') o += '"';
    o += c;
  }
  return o + "\"";
}

}  // namespace

std::string drawsCsv(const DrawTable& table) {
  std::string s = "chain,draw";
  for (const std::string& c : table.columns) {
    s += ',';
    s += field(c);
  }
  s += '\n';
  for (std::size_t i = 0; i < table.values.size(); ++i) {
    s += std::to_string(table.chain[i]);
    s += ',';
    s += std::to_string(table.draw[i]);
    for (double v : table.values[i]) {
      s += ',';
      s += number(v);
    }
    s += '\n';
  }
  return s;
}

}  // namespace report
