/*
 * Runs parseCheckpointInterval over a table of texts. Plain counts must become sweeps, and s, m
 * and h suffixes must become seconds. Zero, empty, negative, unknown-suffix and too-large texts
 * must be refused.
 */
#include "cli/checkpoint_interval.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(CheckpointInterval, SweepsOrATimeSpan) {
  struct Case {
    const char* text;
    int sweeps;  // -1: refused
    int seconds;
  };
  // 2147483648 is one past the largest 32-bit int, and 1000000h would be 3,600,000,000 seconds,
  // also past it.
  for (const Case& c : {Case{"1000", 1000, 0}, Case{"1", 1, 0}, Case{"90s", 0, 90},
                        Case{"10m", 0, 600}, Case{"2h", 0, 7200}, Case{"0", -1, 0}, Case{"", -1, 0},
                        Case{"5x", -1, 0}, Case{"m", -1, 0}, Case{"-5", -1, 0}, Case{"10ms", -1, 0},
                        Case{"2147483648", -1, 0}, Case{"1000000h", -1, 0}}) {
    CheckpointInterval interval;
    const std::string err = parseCheckpointInterval(c.text, interval);
    // For a refused text only the message is checked, not what was left in interval.
    if (c.sweeps < 0) {
      EXPECT_NE(err, "") << c.text;
      continue;
    }
    EXPECT_EQ(err, "") << c.text;
    EXPECT_EQ(interval.sweeps, c.sweeps) << c.text;
    EXPECT_EQ(interval.seconds, c.seconds) << c.text;
  }
}

}  // namespace
}  // namespace cli
