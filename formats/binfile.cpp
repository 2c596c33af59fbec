/*
 * Writes and reads the per-chromosome posterior bin files. binHeaderLine and binValuesLine build
 * the header and one analysis row as text. readBinRows parses a whole file back: its first
 * non-blank line is the header and every later non-blank line is a row of type code and values.
 */
#include "formats/binfile.h"

#include "formats/textline.h"
#include "numerics/textfmt.h"

namespace formats {

namespace {

constexpr int kTypeWidth = 6;   // the aType column
constexpr int kLabelWidth = 7;  // the number of a bin label, before "cM"
constexpr int kValueWidth = 9;  // each bin value

}  // namespace

std::string binHeaderLine(double chrLen, int binRes) {
  std::string line = numerics::padLeft("aType", kTypeWidth);
  // Labels are bin midpoints: binRes 4 on a 10 cM chromosome gives 2, 6 and 10. binRes 1 starts at
  // 1 and gives 1 .. 10.
  double x = binRes > 1 ? binRes * 0.5 : 1.0;
  while (x <= chrLen) {
    line += numerics::rjustG(x, kLabelWidth);
    line += "cM";
    x = x + binRes;
  }
  line += '\n';
  return line;
}

std::string binValuesLine(BinFile kind, AnalysisType aType, const std::vector<double>& values) {
  std::string line = numerics::rjust(aType, kTypeWidth);
  for (double v : values) {
    const double t = kind == BinFile::intensity ? numerics::trunc2(v) : numerics::trunc4(v);
    line += numerics::rjustG(t, kValueWidth);
  }
  line += '\n';
  return line;
}

std::string readBinRows(std::istream& in, BinRows& rows) {
  // rows is reset first, so after an error it holds only the rows read before the bad line.
  rows = BinRows{};
  std::string line;
  bool header = false;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::vector<std::string> tokens = splitTokens(line);
    // Blank lines are skipped and never taken as the header, but lineNo still counts them, so
    // messages give the file's own line numbers.
    if (tokens.empty()) continue;
    if (!header) {
      header = true;
      // The label count leaves out the aType column.
      rows.nLabels = static_cast<int>(tokens.size()) - 1;
      continue;
    }
    int code = 0;
    std::vector<double> v(tokens.size() - 1);
    bool ok = toInt(tokens[0], code);
    // A row may hold any number of values; its count is not compared with nLabels.
    for (size_t i = 1; ok && i < tokens.size(); ++i) ok = toDouble(tokens[i], v[i - 1]);
    if (!ok)
      return "The posterior file is not in correct format at line " + std::to_string(lineNo) + "!";
    // A code that parses as an integer but names no analysis type gets its own message.
    const std::optional<AnalysisType> type = analysisTypeOfCode(code);
    if (!type)
      return "The posterior file holds an unknown analysis type at line " + std::to_string(lineNo) +
             "!";
    rows.type.push_back(*type);
    rows.line.push_back(lineNo);
    rows.values.push_back(std::move(v));
  }
  if (!header) return "The posterior file is empty!";
  return {};
}

}  // namespace formats
