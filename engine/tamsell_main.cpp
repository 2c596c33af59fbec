// Tamsell, the analysis engine: runs in the current directory, talking to the
// user on the console.
#include <filesystem>
#include <iostream>

#include "engine/run/tamsell.h"

int main() {
  return engine::runTamsell(std::cin, std::cout, std::filesystem::current_path());
}
