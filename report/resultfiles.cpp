// Adapter over the formats library's readers of the engine's result files.
#include "report/resultfiles.h"

#include <cmath>
#include <sstream>

#include "formats/acceptrate.h"
#include "formats/binfile.h"
#include "formats/resultnames.h"
#include "formats/tokens.h"

namespace report {

std::string intensityName(int chrNumber) {
  return formats::intensityFileName(chrNumber);
}
std::string chainName(int meta, formats::AnalysisType aType) {
  return formats::chainFileName(meta, aType);
}
std::string acceptRateName() {
  return formats::kAcceptRateFile;
}

// Parses every bin row first, then checks and filters them in file order.
std::string readIntensityLines(const std::filesystem::path& file, formats::AnalysisType aType,
                               std::vector<std::vector<double>>& lines) {
  lines.clear();
  std::string text;
  if (!formats::readFileText(file, text)) return file.string() + " cannot be read";
  std::istringstream in(std::move(text));
  formats::BinRows rows;
  const std::string error = formats::readBinRows(in, rows);
  // The range check covers rows of every analysis type, so a damaged row of another type also
  // fails the file. NaN fails the v >= 0 test.
  for (std::size_t i = 0; i < rows.type.size(); ++i) {
    // A bin holds a posterior mean (a count of QTL, a variance share): a
    // negative or non-finite one marks a damaged file.
    for (double v : rows.values[i])
      if (!(v >= 0 && std::isfinite(v)))
        return file.string() + ": line " + std::to_string(rows.line[i]) +
               " holds a bin value that is negative or not a finite number.";
    // A bad value returns at once, so only the rows of aType before it are kept.
    if (rows.type[i] == aType) lines.push_back(rows.values[i]);
  }
  // A parse error from readBinRows is reported only after the value checks, prefixed with the file
  // name; the rows it did parse stay in lines.
  return error.empty() ? error : file.string() + ": " + error;
}

std::string readAcceptRates(const std::filesystem::path& file, std::vector<AcceptLine>& lines) {
  lines.clear();
  std::string raw;
  if (!formats::readFileText(file, raw)) return file.string() + " cannot be read";
  std::istringstream in(std::move(raw));
  std::vector<formats::AcceptRateRow> rows;
  const std::string error = formats::readAcceptRate(in, rows);
  for (const formats::AcceptRateRow& r : rows)
    lines.push_back({r.aType, r.likeMu, std::vector<double>(r.rate.begin(), r.rate.end())});
  return error.empty() ? error : file.string() + ": " + error;
}

}  // namespace report
