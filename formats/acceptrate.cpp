#include "formats/acceptrate.h"

#include <cmath>

#include "formats/textline.h"
#include "numerics/textfmt.h"

namespace formats {

namespace {

constexpr int kWidth = 12;

std::string field(double x) {
  return numerics::rjustG(x == 0.0 ? 0.0 : x, kWidth);
}

std::string atLine(int lineNo, const std::string& what) {
  return "The acceptance-rate file is not in the expected layout at line " +
         std::to_string(lineNo) + ": " + what + ".";
}

// The tokens of one line. Every field is right-justified in kWidth characters
// with nothing between the fields, so a value that fills its field touches
// the one before it ("0.04095885.07988e-115"): a line of the full width with
// too few tokens is split by fields instead.
std::vector<std::string> lineTokens(const std::string& line) {
  constexpr std::size_t kColumns = kAcceptRateLabels.size();
  std::vector<std::string> tok = splitTokens(line);
  if (line.size() != kColumns * kWidth || tok.size() == kColumns) return tok;
  std::string split;
  for (std::size_t c = 0; c < kColumns; ++c) split += line.substr(c * kWidth, kWidth) + ' ';
  return splitTokens(split);
}

}  // namespace

std::string acceptRateHeader() {
  std::string line;
  for (const char* word : kAcceptRateLabels) line += numerics::padLeft(word, kWidth);
  line += '\n';
  return line;
}

std::string acceptRateLine(const AcceptRateRow& row) {
  std::string line = numerics::rjust(row.aType, kWidth) + field(row.likeMu);
  for (double r : row.rate) line += field(r);
  line += '\n';
  return line;
}

std::string readAcceptRate(std::istream& in, std::vector<AcceptRateRow>& rows) {
  rows.clear();
  std::string line;
  int lineNo = 0;
  bool header = false;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::vector<std::string> tok = lineTokens(line);
    if (tok.empty()) continue;
    if (!header) {
      header = true;
      if (tok.size() != kAcceptRateLabels.size() || tok[0] != kAcceptRateLabels[0])
        return atLine(lineNo, "the header does not name the columns");
      continue;
    }
    if (tok.size() != kAcceptRateLabels.size())
      return atLine(lineNo, std::to_string(kAcceptRateLabels.size()) + " values expected, " +
                                std::to_string(tok.size()) + " found");
    AcceptRateRow row;
    int code = 0;
    const std::optional<AnalysisType> type =
        toInt(tok[0], code) ? analysisTypeOfCode(code) : std::nullopt;
    if (!type) return atLine(lineNo, "the analysis type is not 0, 1 or 2");
    row.aType = *type;
    if (!toDouble(tok[1], row.likeMu)) return atLine(lineNo, "likeMu is not a number");
    if (!std::isfinite(row.likeMu)) return atLine(lineNo, "likeMu is not a finite number");
    for (int k = 0; k < kAcceptRateCount; ++k) {
      if (!toDouble(tok[2 + k], row.rate[k])) return atLine(lineNo, "a rate is not a number");
      // A share of iterations: NaN fails this test too.
      if (!(row.rate[k] >= 0 && row.rate[k] <= 1)) return atLine(lineNo, "a rate is not in 0 .. 1");
    }
    rows.push_back(row);
  }
  if (!header) return "The acceptance-rate file is empty.";
  return {};
}

}  // namespace formats
