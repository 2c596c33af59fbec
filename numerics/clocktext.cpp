#include "numerics/clocktext.h"

#include <cmath>

namespace numerics {

namespace {

// ":" and v (0 .. 59) in two digits. Built digit by digit: GCC 12 warns
// falsely (-Wrestrict) about inserting a "0" before a short string.
std::string colonTwoDigits(long long v) {
  std::string t = ":00";
  t[1] = static_cast<char>('0' + v / 10);
  t[2] = static_cast<char>('0' + v % 10);
  return t;
}

}  // namespace

std::string clockText(double seconds) {
  if (!(seconds >= 0.0)) seconds = 0.0;
  const long long s = std::llround(seconds);
  return std::to_string(s / 3600) + colonTwoDigits(s / 60 % 60) + colonTwoDigits(s % 60);
}

}  // namespace numerics
