/*
 * Hands out the tokens of one input file and turns each bad or missing token into a Status whose
 * message is worded in the analysis or the simulator style. next skips blanks, and takeLineEnd
 * counts "\n", "\r\n" and a lone "\r" as one line each, so tokenLine_ names the token's line. The
 * typed reads go through next, then a strict parse, then badToken or endError. Both of these end
 * in record, which keeps the first message in error_. After a failure next returns false, so every
 * later read lands in endError, which hands back that first message.
 */
#include "formats/tokens.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "numerics/textfmt.h"

namespace formats {

bool readFileText(const std::filesystem::path& file, std::string& text) {
  // Only regular files hold data: a folder, a device or a pipe would fail to
  // read or never end.
  std::error_code ec;
  // The error_code overload reports a missing or unreadable path as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  // Moving the rvalue stream hands over its buffer instead of copying the whole file once more.
  text = std::move(buffer).str();
  return true;
}

std::filesystem::path resolveIn(const std::filesystem::path& dir, const std::string& name) {
  // Under filesystem's operator/, an absolute name replaces dir rather than being appended to it.
  return dir / std::filesystem::path(name);
}

std::string shownToken(std::string_view token) {
  constexpr std::size_t kShown = 40;
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  // At most 40 characters are shown; a shorter token is taken whole.
  for (char ch : token.substr(0, kShown)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      text += ch;
    } else {
      text += "\\x";
      // Each byte is split into its high and low four bits, so 0x1B is shown as \x1B.
      text += kHex[c >> 4];
      text += kHex[c & 0xf];
    }
  }
  // The "..." marks only tokens that were cut.
  if (token.size() > kShown) text += "...";
  return text;
}

namespace {

// from_chars accepts no leading '+'; the stream readers of the first release did.
std::string_view dropPlus(std::string_view token) {
  if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+')
    token.remove_prefix(1);
  return token;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool parseInt(std::string_view token, int& value) {
  token = dropPlus(token);
  // An empty token is refused before from_chars. A lone "+" is kept by dropPlus and refused by
  // from_chars.
  if (token.empty()) return false;
  int v = 0;
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, v);
  if (ec != std::errc() || ptr != end) return false;
  value = v;
  return true;
}

bool parseReal(std::string_view token, double& value) {
  double v = 0.0;
  // isfinite refuses inf and nan even where parseNumber accepts them, so a settings value is
  // always finite.
  if (!numerics::parseNumber(token, v) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

Status fileError(const std::string& fileName, int line, const std::string& text) {
  std::string msg = "  Error in file " + fileName;
  // A line of 0 or less omits the line part; endError uses this for end-of-file messages.
  if (line > 0) msg += ", line " + std::to_string(line);
  msg += ": " + text;
  return Status::failure(std::move(msg));
}

TokenReader::TokenReader(std::string fileName, std::string text, MessageStyle style)
    : fileName_(std::move(fileName)), text_(std::move(text)), style_(style) {}

bool TokenReader::takeLineEnd() {
  if (pos_ >= text_.size()) return false;
  if (text_[pos_] == '\n') {
    ++pos_;
  } else if (text_[pos_] == '\r') {
    ++pos_;
    // "\r\n" is taken as one line end, and a lone '\r' also counts as one.
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else {
    return false;
  }
  ++curLine_;
  return true;
}

bool TokenReader::next(std::string_view& token) {
  if (failed()) return false;
  while (pos_ < text_.size() && isSpace(text_[pos_])) {
    // Line ends go through takeLineEnd so that curLine_ advances once per line end; other blanks
    // only step pos_.
    if (!takeLineEnd()) ++pos_;
  }
  // The end of the text gives no message here; each caller decides whether that is an error.
  if (pos_ >= text_.size()) return false;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
  token = std::string_view(text_).substr(start, pos_ - start);
  tokenLine_ = curLine_;
  return true;
}

bool TokenReader::restOfLineEnds() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  // The end of the text counts as a line end.
  return pos_ >= text_.size() || takeLineEnd();
}

Status TokenReader::record(std::string message) {
  // The returned Status always carries this message, while error() keeps the first one recorded.
  if (error_.empty()) error_ = message;
  return Status::failure(std::move(message));
}

Status TokenReader::fail(const std::string& text) {
  return failAt(tokenLine_, text);
}

Status TokenReader::failAt(int line, const std::string& text) {
  if (style_ == MessageStyle::analysis) return record(fileError(fileName_, line, text).message);
  return record(fileName_ + ", line " + std::to_string(line) + ": " + text);
}

Status TokenReader::endError(std::string_view what) {
  // After a failure next returns false without reading. Returning the stored message here avoids a
  // false "ends before" claim.
  if (failed()) return Status::failure(error_);
  if (style_ == MessageStyle::analysis)
    return record(fileError(fileName_, 0, "the file ends before " + std::string(what)).message);
  return record(fileName_ + " ends before " + std::string(what) + ".");
}

// kind is the analysis engine's wording ("a whole number", "a number", "a
// single letter"); the simulator words the same three its own way.
Status TokenReader::badToken(std::string_view what, std::string_view kind, std::string_view token) {
  // Appended piece by piece: GCC 12 warns falsely about "..." + std::string.
  std::string shown(1, '"');
  shown += shownToken(token);
  shown += '"';
  if (style_ == MessageStyle::analysis)
    return fail(std::string(what) + " must be " + std::string(kind) + ", found " + shown);
  // The simulator words the letter case with its allowed values, unlike the other two kinds.
  if (kind == "a single letter")
    return fail(std::string(what) + " must be a single letter (y or n): " + shown + ".");
  return fail(std::string(what) + " is not " + std::string(kind) + ": " + shown + ".");
}

Status TokenReader::skip(std::string_view what) {
  std::string_view token;
  if (!next(token)) return endError(what);
  // An empty Status means success.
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
  if (!parseInt(token, value)) return badToken(what, "a whole number", token);
  return {};
}

Status TokenReader::readReal(double& value, std::string_view what) {
  std::string_view token;
  if (!next(token)) return endError(what);
  if (!parseReal(token, value)) return badToken(what, "a number", token);
  return {};
}

Status TokenReader::readLetter(char& value, std::string_view what) {
  std::string_view token;
  if (!next(token)) return endError(what);
  if (token.size() != 1) return badToken(what, "a single letter", token);
  value = token[0];
  return {};
}

}  // namespace formats
