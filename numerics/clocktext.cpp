#include "numerics/clocktext.h"

#include <cmath>

namespace numerics {

std::string clockText(double seconds) {
  if (!(seconds >= 0.0)) seconds = 0.0;
  const long long s = std::llround(seconds);
  std::string mm = std::to_string(s / 60 % 60);
  std::string ss = std::to_string(s % 60);
  if (mm.size() < 2) mm.insert(0, "0");
  if (ss.size() < 2) ss.insert(0, "0");
  return std::to_string(s / 3600) + ":" + mm + ":" + ss;
}

}  // namespace numerics
