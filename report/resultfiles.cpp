#include "report/resultfiles.h"

#include <fstream>
#include <sstream>

#include "engine/run/resultnames.h"

namespace report {

namespace {

constexpr std::size_t kColumns = 10;  // aType, likeMu and eight rates
constexpr std::size_t kWidth = 12;    // characters per column

bool parseNumber(const std::string& token, double& value) {
  std::istringstream in(token);
  in >> value;
  return !in.fail() && in.eof();
}

}  // namespace

std::string intensityName(int chrNumber) {
  return engine::intensityFileName(chrNumber);
}
std::string chainName(int meta, int aType) {
  return engine::chainFileName(meta, aType);
}
std::string acceptRateName() {
  return engine::kAcceptRateFile;
}

std::string readIntensityLines(const std::filesystem::path& file, int aType,
                               std::vector<std::vector<double>>& lines) {
  lines.clear();
  std::ifstream in(file);
  if (!in) return file.string() + " cannot be read";
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (lineNo == 1) continue;  // bin labels
    std::istringstream tokens(line);
    std::string token;
    std::vector<double> values;
    int type = -1;
    bool first = true;
    while (tokens >> token) {
      double v = 0;
      if (!parseNumber(token, v))
        return file.string() + ", line " + std::to_string(lineNo) + ": \"" + token.substr(0, 40) +
               "\" is not a number";
      if (first) {
        type = static_cast<int>(v);
        first = false;
      } else {
        values.push_back(v);
      }
    }
    if (!first && type == aType) lines.push_back(std::move(values));
  }
  return {};
}

std::string readAcceptRates(const std::filesystem::path& file, std::vector<AcceptLine>& lines) {
  lines.clear();
  std::ifstream in(file);
  if (!in) return file.string() + " cannot be read";
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (lineNo == 1) continue;  // column names
    std::vector<std::string> tokens;
    {
      std::istringstream split(line);
      std::string token;
      while (split >> token) tokens.push_back(token);
    }
    if (tokens.empty()) continue;
    // The columns are 12 characters wide and a value that fills its column
    // touches the one before it ("0.04095885.07988e-115"): such a line is
    // read by columns.
    if (tokens.size() != kColumns && line.size() == kColumns * kWidth) {
      tokens.clear();
      for (std::size_t c = 0; c < kColumns; ++c) {
        std::istringstream field(line.substr(c * kWidth, kWidth));
        std::string token;
        field >> token;
        tokens.push_back(token);
      }
    }
    if (tokens.size() != kColumns)
      return file.string() + ", line " + std::to_string(lineNo) + ": " + std::to_string(kColumns) +
             " values expected, " + std::to_string(tokens.size()) + " found";
    std::vector<double> v;
    for (const std::string& token : tokens) {
      double x = 0;
      if (!parseNumber(token, x))
        return file.string() + ", line " + std::to_string(lineNo) + ": \"" + token.substr(0, 40) +
               "\" is not a number";
      v.push_back(x);
    }
    lines.push_back({static_cast<int>(v[0]), v[1], std::vector<double>(v.begin() + 2, v.end())});
  }
  return {};
}

}  // namespace report
