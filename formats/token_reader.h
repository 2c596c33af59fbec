// Reading input files as whitespace-separated tokens.
//
// Blanks, tabs and line ends separate tokens and carry no other meaning.
// Every read names what it expects, so that a failure becomes one message
// naming the file, the line and the problem. After the first failure the
// reader stays failed and every later read returns false.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace formats {

// Reads the whole file into text. False when it cannot be opened or read.
bool readFileText(const std::filesystem::path& file, std::string& text);

// Strict parsing of a whole token: an optional sign and decimal digits that
// fit a 32-bit int.
bool parseInt(std::string_view token, int& value);
// Strict parsing of a whole token as a finite decimal number.
bool parseReal(std::string_view token, double& value);

class TokenReader {
 public:
  // fileName appears in messages only.
  TokenReader(std::string fileName, std::string text);

  // Each reads one token and returns false on failure (message in error()).
  bool skipLabel(std::string_view what);
  bool word(std::string& value, std::string_view what);
  bool integer(int& value, std::string_view what);
  bool real(double& value, std::string_view what);
  // A token of exactly one character.
  bool letter(char& value, std::string_view what);

  // Records a failure about the last token read ("file, line N: text").
  bool fail(std::string_view text);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  bool next(std::string_view& token, std::string_view what);

  std::string fileName_;
  std::string text_;
  std::size_t pos_ = 0;
  int curLine_ = 1;    // line at pos_
  int tokenLine_ = 0;  // line of the last token read
  std::string error_;  // first failure; empty while all is well
};

}  // namespace formats
