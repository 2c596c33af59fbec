#include "numerics/textfmt.h"

#include <locale.h>  // newlocale and strtod_l: a reader bound to the C locale

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace numerics {

std::string fmtG(double x, int digits) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, digits);
  return std::string(buf, r.ptr);
}

std::string fmtFixed(double x, int decimals) {
  // Fixed notation of 1e308 takes 309 digits before the point.
  char buf[420];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return fmtG(x, 17);  // more decimals than fit: never for our callers
  return std::string(buf, r.ptr);
}

std::string fmtShortest(double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

bool parseNumber(std::string_view token, double& value) {
  // from_chars takes no leading '+'; "+-1" and "++1" stay refused.
  if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+')
    token.remove_prefix(1);
  if (token.empty()) return false;
  double v = 0.0;
  const char* end = token.data() + token.size();
  const auto r = std::from_chars(token.data(), end, v, std::chars_format::general);
  if (r.ptr != end) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: +-inf or a zero, as the C library's
    // reader in the C locale gives it (the callers judge finiteness).
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(token);
    v = strtod_l(text.c_str(), nullptr, cLocale);
  } else if (r.ec != std::errc()) {
    return false;
  }
  value = v;
  return true;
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
