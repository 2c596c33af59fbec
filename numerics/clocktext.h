// Durations as the progress lines of the console programs show them.
#pragma once

#include <string>

namespace numerics {

// Seconds as h:mm:ss, rounded to the second; a negative or non-number value
// counts as 0.
std::string clockText(double seconds);

}  // namespace numerics
