/*
 * Provides the shared text-input helpers. One loads a whole file into a string, one joins a name
 * to a directory, and one formats error messages with an optional line number. TokenReader walks
 * the loaded text as whitespace-separated tokens, counting newlines so that each token's line is
 * known. Its typed reads turn a missing token or a bad value into a failure Status. parseInt and
 * parseDouble require the whole token to be a number.
 */
#include "engine/data/tokens.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine {

bool readFileText(const std::filesystem::path& file, std::string& text) {
  std::error_code ec;
  // The error_code overload does not throw. A path that cannot be inspected is simply not treated
  // as a directory.
  if (std::filesystem::is_directory(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // bad() is checked after the copy so that a failed read is reported rather than returning
  // partial text.
  if (in.bad()) return false;
  text = std::move(buffer).str();
  return true;
}

std::filesystem::path resolveIn(const std::filesystem::path& dir, const std::string& name) {
  return dir / std::filesystem::path(name);
}

Status fileError(const std::string& fileName, int line, const std::string& text) {
  std::string msg = "  Error in file " + fileName;
  // A line of 0 leaves out the line part; endError uses this because there is no token to point
  // at.
  if (line > 0) msg += ", line " + std::to_string(line);
  msg += ": " + text;
  return Status::failure(std::move(msg));
}

TokenReader::TokenReader(std::string text, std::string fileName)
    : text_(std::move(text)), fileName_(std::move(fileName)) {}

namespace {
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A token quoted for a message, shortened when it is long.
std::string quoted(std::string_view token) {
  std::string text(1, '"');
  text += token.substr(0, 40);
  // A token longer than 40 characters shows its first 40 characters followed by "...".
  text += token.size() > 40 ? "...\"" : "\"";
  return text;
}
}  // namespace

bool TokenReader::next(std::string_view& token) {
  while (pos_ < text_.size() && isSpace(text_[pos_])) {
    // Only newlines that are skipped raise the count. The reader never steps past a newline inside
    // a token, because a newline ends the token.
    if (text_[pos_] == '\n') ++curLine_;
    ++pos_;
  }
  if (pos_ >= text_.size()) return false;
  std::size_t start = pos_;
  while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
  // The view points into text_, so it stays valid only while the reader and its text are
  // unchanged.
  token = std::string_view(text_).substr(start, pos_ - start);
  // Errors are then reported at the line of the token just read, not at the line where scanning
  // stopped.
  tokenLine_ = curLine_;
  return true;
}

Status TokenReader::errorHere(const std::string& text) const {
  return fileError(fileName_, tokenLine_, text);
}

Status TokenReader::endError(std::string_view what) const {
  return fileError(fileName_, 0, "the file ends before " + std::string(what));
}

Status TokenReader::skip(std::string_view what) {
  std::string_view token;
  if (!next(token)) return endError(what);
  return {};
}

Status TokenReader::readWord(std::string& value, std::string_view what) {
  std::string_view token;
  if (!next(token)) return endError(what);
  value = std::string(token);
  return {};
}

Status TokenReader::readInt(int& value, std::string_view what) {
  std::string_view token;
  if (!next(token)) return endError(what);
  if (!parseInt(token, value))
    return errorHere(std::string(what) + " must be a whole number, found " + quoted(token));
  return {};
}

Status TokenReader::readDouble(double& value, std::string_view what) {
  std::string_view token;
  if (!next(token)) return endError(what);
  if (!parseDouble(token, value))
    return errorHere(std::string(what) + " must be a number, found " + quoted(token));
  return {};
}

Status TokenReader::readLetter(char& value, std::string_view what) {
  std::string_view token;
  if (!next(token)) return endError(what);
  if (token.size() != 1)
    return errorHere(std::string(what) + " must be a single letter, found " + quoted(token));
  value = token[0];
  return {};
}

bool TokenReader::restOfLineEnds() {
  // Form feed and vertical tab are not skipped here, so either one makes the line count as not
  // ended.
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
    ++pos_;
  if (pos_ >= text_.size()) return true;
  if (text_[pos_] != '\n') return false;
  // The newline is consumed and counted here, so next does not count it a second time.
  ++pos_;
  ++curLine_;
  return true;
}

bool parseInt(std::string_view token, int& value) {
  // from_chars does not accept a leading '+', so it is stripped first. "+-5" is still refused.
  if (!token.empty() && token[0] == '+') {
    token.remove_prefix(1);
    if (!token.empty() && token[0] == '-') return false;
  }
  if (token.empty()) return false;
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, value);
  // Requiring ptr == end refuses trailing characters such as "5x". Values outside int's range give
  // result_out_of_range.
  return ec == std::errc() && ptr == end;
}

bool parseDouble(std::string_view token, double& value) {
  if (!token.empty() && token[0] == '+') {
    token.remove_prefix(1);
    if (!token.empty() && token[0] == '-') return false;
  }
  if (token.empty()) return false;
  const char* end = token.data() + token.size();
  // The result is parsed into a local, so value is left unchanged on every failure.
  double v = 0.0;
  auto [ptr, ec] = std::from_chars(token.data(), end, v, std::chars_format::general);
  // Infinity, NaN and out-of-range values are refused. A large finite value such as 1e300 is
  // accepted here and left to range checks.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace engine
