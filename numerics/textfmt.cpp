#include "numerics/textfmt.h"

#include <cmath>
#include <cstdio>

namespace numerics {

std::string fmtG(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", x);
  return buf;
}

double trunc2(double x) {
  const double t = std::trunc(100.0 * x) * 0.01;
  return t == 0.0 ? 0.0 : t;
}

double trunc4(double x) {
  const double t = std::trunc(10000.0 * x) * 0.0001;
  return t == 0.0 ? 0.0 : t;
}

std::string padLeft(std::string_view text, int w) {
  std::string out;
  if (static_cast<int>(text.size()) < w) out.assign(w - text.size(), ' ');
  out.append(text);
  return out;
}

std::string padRight(std::string_view text, int w) {
  std::string out(text);
  if (static_cast<int>(out.size()) < w) out.append(w - out.size(), ' ');
  return out;
}

std::string rjust(long long value, int w) {
  return padLeft(std::to_string(value), w);
}

std::string rjustG(double value, int w) {
  return padLeft(fmtG(value), w);
}

std::string twoDigits(int n) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + (n / 10) % 10);
  s[1] = static_cast<char>('0' + n % 10);
  return s;
}

}  // namespace numerics
