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

namespace chains::testing {

namespace fs = std::filesystem;

inline const fs::path kGolden = ENGINE_GOLDEN_DIR;

inline std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / (std::string("chains_") + info->test_suite_name() + "_" +
                                         info->name() + "_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // An analysis folder: the golden data files and the settings text.
  fs::path analysis(const std::string& name, const std::string& settings) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(kGolden / "data"))
      fs::copy_file(e.path(), dir / e.path().filename());
    std::ofstream(dir / "multAl_in.txt", std::ios::binary) << settings;
    return dir;
  }

  fs::path root_;
};

inline const std::string kSettings = slurp(kGolden / "qtl_mh" / "multAl_in.txt");

}  // namespace chains::testing
