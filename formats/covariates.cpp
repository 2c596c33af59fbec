/*
 * Reads the covariate file in two passes. The first pass takes the header and splits each progeny
 * row into blank-separated tokens, checking the row count, the field count and finiteness, and
 * keeps each token with its line number. The second pass decides per column whether it is numeric
 * or categorical and codes its values as numbers or level indices, with NaN for NA. It then
 * refuses the column, or any non-reference level, if it is constant within every family.
 * LineCursor, splitFields and skipped share the line handling, classify judges tokens in both
 * passes, and covariateTerms turns the finished columns into design terms.
 */
#include "formats/covariates.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "formats/tokens.h"

namespace formats {

namespace {

// The lines of a text with their 1-based numbers; "\n", "\r\n" and a lone
// "\r" end a line.
struct LineCursor {
  std::string_view text;
  // Offset of the next unread character of text.
  std::size_t pos = 0;
  // The number of the line last returned, 0 before the first call.
  int number = 0;

  bool next(std::string_view& line) {
    if (pos >= text.size()) return false;
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
    line = text.substr(start, pos - start);
    if (pos < text.size()) {
      // A "\r\n" pair is consumed as one break, so it does not count as two lines.
      if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
      ++pos;
    }
    ++number;
    return true;
  }
};

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Runs of spaces and tabs separate fields. Leading and trailing blanks make no empty field, so a
// blank line gives no fields.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
}

// A comment ('#' first) or a line of blanks only: neither header nor row.
bool skipped(std::string_view line) {
  for (char c : line) {
    if (isBlank(c)) continue;
    return c == '#';
  }
  return true;
}

enum class Cell { number, notFinite, word };

// Whether a token is a number: the whole token in decimal notation. A
// number too large for a double, or written as inf or nan, is not finite.
Cell classify(std::string_view token, double& value) {
  std::string_view t = token;
  // std::from_chars does not accept a leading '+', so it is dropped here: "+3" reads as 3, and a
  // lone "+" is a word.
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return Cell::word;
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(t.data(), end, value, std::chars_format::general);
  // Characters left after the number make the token a word, so "3x" turns its column categorical.
  if (ptr != end) return Cell::word;
  // A decimal beyond the range of a double, such as "1e999", still consumes the whole token, but
  // the range error marks it not finite rather than a word.
  if (ec == std::errc::result_out_of_range) return Cell::notFinite;
  if (ec != std::errc()) return Cell::word;
  // from_chars reads "inf" and "nan" spellings as values, which end up here as not finite.
  return std::isfinite(value) ? Cell::number : Cell::notFinite;
}

std::string columnName(int j, const std::string& name) {
  return "column " + std::to_string(j + 1) + " (" + shownToken(name) + ")";
}

// Whether the values v[start .. start+n-1] of every family, NA aside, are
// all equal; with indicator >= 0, whether "value == indicator" is.
bool constantInEveryFamily(const std::vector<double>& v, const std::vector<int>& famSize,
                           double indicator) {
  std::size_t start = 0;
  for (int n : famSize) {
    bool seen = false;
    bool first = false;
    double firstValue = 0.0;
    // Families take consecutive runs of v in famSize order, so v needs at least as many entries as
    // the sizes add up to.
    for (std::size_t i = start; i < start + static_cast<std::size_t>(n); ++i) {
      if (std::isnan(v[i])) continue;
      // For a level, only membership counts. With indicator 2, the values 2, 0, 2 vary, but 1, 0,
      // NaN do not, since all of them are off the level.
      if (indicator >= 0.0) {
        const bool at = v[i] == indicator;
        if (!seen)
          first = at;
        else if (at != first)
          return false;
      } else {
        if (!seen)
          firstValue = v[i];
        else if (v[i] != firstValue)
          return false;
      }
      // A family with no non-NA value, or only one, never contradicts, so a column that is all NA
      // counts as constant.
      seen = true;
    }
    start += static_cast<std::size_t>(n);
  }
  // Reached only if no family varies, which includes an empty famSize.
  return true;
}

}  // namespace

Status readCovariateFile(const std::string& text, const std::string& fileName,
                         const std::vector<int>& famSize, CovariateFile& file) {
  // Clears earlier contents. On a refusal, file keeps whatever columns this call built before the
  // error.
  file = CovariateFile{};
  long long nRowWanted = 0;
  // The sum is a long long, so large family sizes are added up without int overflow before being
  // compared with row counts.
  for (int n : famSize) nRowWanted += n;

  LineCursor lines{text};
  std::string_view line;
  std::vector<std::string_view> fields;
  int headerLine = 0;
  while (lines.next(line)) {
    if (skipped(line)) continue;
    headerLine = lines.number;
    break;
  }
  if (headerLine == 0) return fileError(fileName, 0, "the file holds no header of covariate names");
  splitFields(line, fields);
  // A header line is not skipped, so it holds at least one field and nCol is at least 1.
  const int nCol = static_cast<int>(fields.size());
  for (int j = 0; j < nCol; ++j) {
    CovariateColumn col;
    col.name = std::string(fields[j]);
    // ':' parts an effect's covariate from its level ("block:B").
    if (col.name.find(':') != std::string::npos)
      return fileError(fileName, headerLine, columnName(j, col.name) + " holds a ':' in its name");
    // Each name is compared with all earlier ones, so the second of two equal names is the one
    // reported.
    for (int k = 0; k < j; ++k)
      if (file.columns[k].name == col.name)
        return fileError(
            fileName, headerLine,
            columnName(j, col.name) + " repeats the name of column " + std::to_string(k + 1));
    file.columns.push_back(std::move(col));
  }

  // Cells as read: the token's line for messages about levels.
  std::vector<std::vector<std::string>> tokens(static_cast<std::size_t>(nCol));
  std::vector<std::vector<int>> tokenLines(static_cast<std::size_t>(nCol));
  long long nRow = 0;
  while (lines.next(line)) {
    if (skipped(line)) continue;
    splitFields(line, fields);
    // The surplus check runs before the width check, so an extra row is refused as surplus
    // whatever its width.
    if (nRow == nRowWanted)
      return fileError(
          fileName, lines.number,
          "a row beyond the " + std::to_string(nRowWanted) + " progeny of the pedigree's families");
    if (static_cast<int>(fields.size()) != nCol)
      return fileError(fileName, lines.number,
                       std::to_string(fields.size()) + " values where the header names " +
                           std::to_string(nCol) + " covariates");
    for (int j = 0; j < nCol; ++j) {
      double v = 0.0;
      // NA is kept as a token. Only finiteness is checked here, because whether a column is
      // numeric is known only once all rows are in.
      if (fields[j] != kCovariateMissing && classify(fields[j], v) == Cell::notFinite)
        return fileError(fileName, lines.number,
                         columnName(j, file.columns[j].name) + " holds \"" + shownToken(fields[j]) +
                             "\", a number that is not finite");
      tokens[j].emplace_back(fields[j]);
      tokenLines[j].push_back(lines.number);
    }
    ++nRow;
  }
  if (nRow < nRowWanted)
    return fileError(fileName, lines.number,
                     "the file ends after " + std::to_string(nRow) + " progeny rows; the " +
                         "pedigree's families hold " + std::to_string(nRowWanted) + " progeny");
  file.nRow = static_cast<int>(nRow);

  const double na = std::numeric_limits<double>::quiet_NaN();
  for (int j = 0; j < nCol; ++j) {
    CovariateColumn& col = file.columns[j];
    const std::vector<std::string>& cells = tokens[j];
    col.values.assign(cells.size(), na);
    // Stops at the first token that is not a number. Any numbers stored before it are overwritten
    // by the categorical pass below.
    for (std::size_t i = 0; i < cells.size() && !col.categorical; ++i) {
      double v = 0.0;
      if (cells[i] == kCovariateMissing) continue;
      if (classify(cells[i], v) == Cell::number)
        col.values[i] = v;
      else
        col.categorical = true;
    }
    std::vector<int> levelLine;
    if (col.categorical) {
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == kCovariateMissing) {
          col.values[i] = na;
          continue;
        }
        std::size_t a = 0;
        while (a < col.levels.size() && col.levels[a] != cells[i]) ++a;
        if (a == col.levels.size()) {
          // Checked before a level is added, so exactly kMaxCovariateLevels levels pass, and the
          // next new token is refused at its own line.
          if (static_cast<int>(a) == kMaxCovariateLevels)
            return fileError(fileName, tokenLines[j][i],
                             columnName(j, col.name) + " has more than " +
                                 std::to_string(kMaxCovariateLevels) + " levels");
          col.levels.push_back(cells[i]);
          levelLine.push_back(tokenLines[j][i]);
        }
        col.values[i] = static_cast<double>(a);
      }
    }
    // An indicator of -1 compares raw values. For a categorical column these are level indices,
    // which catches a factor that never varies inside a family.
    if (constantInEveryFamily(col.values, famSize, -1.0))
      return fileError(fileName, headerLine,
                       columnName(j, col.name) +
                           " is constant within every family; the family means already "
                           "hold its effect");
    // Starts at 1 because the reference level gets no term. The error cites the line where the
    // level first appeared.
    for (std::size_t a = 1; a < col.levels.size(); ++a) {
      if (constantInEveryFamily(col.values, famSize, static_cast<double>(a)))
        return fileError(fileName, levelLine[a],
                         "level \"" + shownToken(col.levels[a]) + "\" of " +
                             columnName(j, col.name) +
                             " is constant within every family; the family means already "
                             "hold its effect");
    }
  }
  return {};
}

// A numeric column gives one term with level -1, and a categorical column gives one per
// non-reference level, so a column with a single level gives none.
std::vector<CovariateTerm> covariateTerms(const CovariateFile& file) {
  std::vector<CovariateTerm> terms;
  for (int j = 0; j < static_cast<int>(file.columns.size()); ++j) {
    const CovariateColumn& col = file.columns[j];
    if (!col.categorical) {
      terms.push_back(CovariateTerm{j, -1, col.name});
      continue;
    }
    for (int a = 1; a < static_cast<int>(col.levels.size()); ++a)
      terms.push_back(CovariateTerm{j, a, col.name + ":" + col.levels[a]});
  }
  return terms;
}

}  // namespace formats
