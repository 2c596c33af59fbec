/*
 * Reads a checkpoint interval given either as a count of sweeps or as a number of seconds, minutes
 * or hours. On success it resets interval, sets one of its fields and returns an empty string;
 * otherwise it returns the message and leaves interval as it was.
 */
#include "cli/checkpoint_interval.h"

#include <cctype>
#include <limits>

namespace cli {

std::string parseCheckpointInterval(const std::string& text, CheckpointInterval& interval) {
  const std::string wanted =
      "a number of sweeps (1000) or a time (90s, 10m, 2h), found \"" + text.substr(0, 40) + "\"";
  std::size_t digits = 0;
  long long n = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
    n = n * 10 + (text[digits] - '0');
    // Checked after each digit, so n never grows far past the int range.
    if (n > std::numeric_limits<int>::max()) return wanted;
    ++digits;
  }
  // At most one character may follow the digits: "", "0" and "10ms" are refused.
  if (digits == 0 || n < 1 || text.size() > digits + 1) return wanted;
  interval = CheckpointInterval{};
  if (digits == text.size()) {
    interval.sweeps = static_cast<int>(n);
    return {};
  }
  const int unit = text.back() == 's' ? 1 : text.back() == 'm' ? 60 : text.back() == 'h' ? 3600 : 0;
  // Refuses values whose seconds would overflow int, such as 596524h.
  if (unit == 0 || n > std::numeric_limits<int>::max() / unit) return wanted;
  interval.seconds = static_cast<int>(n) * unit;
  return {};
}

}  // namespace cli
