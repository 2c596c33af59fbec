// A scratch analysis folder with the engine's small golden data set, for the
// chains tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "cli/program_test_support.h"

namespace chains::testing {

namespace fs = std::filesystem;

inline const fs::path kGolden = ENGINE_GOLDEN_DIR;

using cli::testing::slurp;

// Name (relative to dir) and contents of every regular file below dir.
inline std::map<std::string, std::string> filesBelow(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = slurp(e.path());
  return files;
}

// The settings with one entry's value replaced.
inline std::string withEntry(std::string text, const std::string& label, const std::string& value) {
  const std::size_t at = text.find(label);
  const std::size_t end = text.find('\n', at);
  return text.replace(at, end - at, label + " " + value);
}

// A fresh folder per test, removed afterwards.
class ScratchFolder : public cli::testing::ProgramTest {
 protected:
  // An analysis folder: the golden data files and the settings text.
  fs::path analysis(const std::string& name, const std::string& settings) {
    return analysisFolder(kGolden / "data", name, settings);
  }
};

inline const std::string kSettings = slurp(kGolden / "qtl_mh" / "multAl_in.txt");

}  // namespace chains::testing
