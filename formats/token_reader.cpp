/*
 * Reads a file's text and hands it out one whitespace-separated token at a time. Each read method
 * pulls a token through next, parses it strictly, and on a bad token builds one message through
 * fail. next counts line ends while it skips blanks, so fail can name the line of the offending
 * token. Once error_ is set, next returns false, and so does every later read.
 */
#include "formats/token_reader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace formats {

bool readFileText(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

namespace {

// from_chars accepts no leading '+'; the stream readers of the other programs do.
std::string_view dropPlus(std::string_view token) {
  // Only a plus sign followed by something other than another sign is dropped: "+7" becomes "7".
  // "+-3", "++3" and a lone "+" stay as they are and are refused by from_chars.
  if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+') {
    token.remove_prefix(1);
  }
  return token;
}

}  // namespace

bool parseInt(std::string_view token, int& value) {
  token = dropPlus(token);
  int v = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  // Trailing characters, as in "12abc", leave end short of the token's end. A value too large for
  // int gives an error code, so both are refused and value is left unchanged.
  if (ec != std::errc() || end != token.data() + token.size() || token.empty()) return false;
  value = v;
  return true;
}

bool parseReal(std::string_view token, double& value) {
  token = dropPlus(token);
  double v = 0.0;
  auto [end, ec] =
      std::from_chars(token.data(), token.data() + token.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != token.data() + token.size() || token.empty()) return false;
  // from_chars in general format accepts "inf" and "nan"; isfinite refuses them.
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

TokenReader::TokenReader(std::string fileName, std::string text)
    : fileName_(std::move(fileName)), text_(std::move(text)) {}

bool TokenReader::next(std::string_view& token, std::string_view what) {
  if (failed()) return false;
  auto isBlank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (pos_ < text_.size() && isBlank(text_[pos_])) {
    // Only '\n' advances the line, so "\r\n" counts once and a lone '\r' does not start a new
    // line.
    if (text_[pos_] == '\n') ++curLine_;
    ++pos_;
  }
  if (pos_ == text_.size()) {
    // Running out of text gives a message without a line number.
    error_ = fileName_ + " ends before " + std::string(what) + ".";
    return false;
  }
  std::size_t start = pos_;
  while (pos_ < text_.size() && !isBlank(text_[pos_])) ++pos_;
  token = std::string_view(text_).substr(start, pos_ - start);
  // Records the line on which this token lies; fail reports it, 0 before any token.
  tokenLine_ = curLine_;
  return true;
}

bool TokenReader::fail(std::string_view text) {
  // A later failure never overwrites the first message.
  if (!failed()) {
    error_ = fileName_ + ", line " + std::to_string(tokenLine_) + ": " + std::string(text);
  }
  return false;
}

bool TokenReader::skipLabel(std::string_view what) {
  std::string_view token;
  return next(token, what);
}

bool TokenReader::word(std::string& value, std::string_view what) {
  std::string_view token;
  if (!next(token, what)) return false;
  value = std::string(token);
  return true;
}

bool TokenReader::integer(int& value, std::string_view what) {
  std::string_view token;
  if (!next(token, what)) return false;
  if (!parseInt(token, value)) {
    return fail(std::string(what) + " is not a whole number: \"" + std::string(token) + "\".");
  }
  return true;
}

bool TokenReader::real(double& value, std::string_view what) {
  std::string_view token;
  if (!next(token, what)) return false;
  if (!parseReal(token, value)) {
    return fail(std::string(what) + " is not a number: \"" + std::string(token) + "\".");
  }
  return true;
}

bool TokenReader::letter(char& value, std::string_view what) {
  std::string_view token;
  if (!next(token, what)) return false;
  if (token.size() != 1) {
    return fail(std::string(what) + " must be a single letter (y or n): \"" + std::string(token) +
                "\".");
  }
  // Any single character is accepted here; whether it is y or n is left to the caller.
  value = token[0];
  return true;
}

}  // namespace formats
