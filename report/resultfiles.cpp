// Adapter over the formats library's readers of the engine's result files.
#include "report/resultfiles.h"

#include <fstream>

#include "formats/acceptrate.h"
#include "formats/binfile.h"
#include "formats/resultnames.h"

namespace report {

std::string intensityName(int chrNumber) {
  return formats::intensityFileName(chrNumber);
}
std::string chainName(int meta, int aType) {
  return formats::chainFileName(meta, aType);
}
std::string acceptRateName() {
  return formats::kAcceptRateFile;
}

std::string readIntensityLines(const std::filesystem::path& file, int aType,
                               std::vector<std::vector<double>>& lines) {
  lines.clear();
  std::ifstream in(file);
  if (!in) return file.string() + " cannot be read";
  formats::BinRows rows;
  const std::string error = formats::readBinRows(in, rows);
  for (std::size_t i = 0; i < rows.type.size(); ++i)
    if (rows.type[i] == aType) lines.push_back(rows.values[i]);
  return error.empty() ? error : file.string() + ": " + error;
}

std::string readAcceptRates(const std::filesystem::path& file, std::vector<AcceptLine>& lines) {
  lines.clear();
  std::ifstream in(file);
  if (!in) return file.string() + " cannot be read";
  std::vector<formats::AcceptRateRow> rows;
  const std::string error = formats::readAcceptRate(in, rows);
  for (const formats::AcceptRateRow& r : rows)
    lines.push_back({r.aType, r.likeMu, std::vector<double>(r.rate.begin(), r.rate.end())});
  return error.empty() ? error : file.string() + ": " + error;
}

}  // namespace report
