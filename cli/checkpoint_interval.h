// How often a run saves its checkpoint: every N sweeps ("1000"), or after a
// span of running time ("90s", "10m", "2h"; checked at the end of each sweep).
#pragma once

#include <string>

namespace cli {

struct CheckpointInterval {
  int sweeps = 0;   // save after every sweeps-th sweep of each analysis; 0 none
  int seconds = 0;  // save at the first sweep end this long after the last save; 0 none
};

// Reads text into interval. Empty on success; otherwise what is wrong.
std::string parseCheckpointInterval(const std::string& text, CheckpointInterval& interval);

}  // namespace cli
