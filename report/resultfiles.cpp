#include "report/resultfiles.h"

#include <fstream>
#include <sstream>

#include "engine/run/resultnames.h"

namespace report {

namespace {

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
    std::istringstream tokens(line);
    std::vector<double> v;
    std::string token;
    while (tokens >> token) {
      double x = 0;
      if (!parseNumber(token, x))
        return file.string() + ", line " + std::to_string(lineNo) + ": \"" + token.substr(0, 40) +
               "\" is not a number";
      v.push_back(x);
    }
    if (v.empty()) continue;
    if (v.size() != 10)
      return file.string() + ", line " + std::to_string(lineNo) + ": 10 values expected, " +
             std::to_string(v.size()) + " found";
    lines.push_back({static_cast<int>(v[0]), v[1], std::vector<double>(v.begin() + 2, v.end())});
  }
  return {};
}

}  // namespace report
