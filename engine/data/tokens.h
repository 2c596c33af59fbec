// Whitespace-separated tokens of one input file, with strict number parsing
// and messages that name the file, the line and what was expected.
//
// Every data and settings file of the engine is a stream of tokens: blanks,
// tabs and line ends separate them and carry no other meaning (except at the
// end of a genome-file line, see restOfLineEnds).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/status.h"

namespace engine {

// Reads the whole file into text. False when the file cannot be opened or read.
bool readFileText(const std::filesystem::path& file, std::string& text);

// Resolves a file name from a settings file against the working directory.
std::filesystem::path resolveIn(const std::filesystem::path& dir, const std::string& name);

// "  Error in file NAME, line N: TEXT" (the line part only when line > 0).
Status fileError(const std::string& fileName, int line, const std::string& text);

class TokenReader {
 public:
  // fileName is used in messages only.
  TokenReader(std::string text, std::string fileName);

  // The next token, or false at the end of the text.
  bool next(std::string_view& token);
  // Line (1-based) of the last token returned.
  int line() const { return tokenLine_; }
  // Offset in the text just past the last token returned (0 before the first).
  std::size_t offsetAfterLast() const { return pos_; }
  const std::string& fileName() const { return fileName_; }

  // Each reads one token; `what` names the expected item in messages.
  Status skip(std::string_view what);  // a label: any token
  Status readWord(std::string& value, std::string_view what);
  Status readInt(int& value, std::string_view what);
  Status readDouble(double& value, std::string_view what);  // finite values only
  Status readLetter(char& value, std::string_view what);    // a token of one character

  // After the last token of a line: true when only blanks follow before the
  // line end (or the end of the text); the line end is consumed.
  bool restOfLineEnds();

  // Messages about the last token read.
  Status errorHere(const std::string& text) const;
  Status endError(std::string_view what) const;

 private:
  std::string text_;
  std::string fileName_;
  std::size_t pos_ = 0;
  int curLine_ = 1;    // line at pos_
  int tokenLine_ = 0;  // line of the last token
};

// Strict parsing of a whole token: an optional sign, digits; false otherwise.
bool parseInt(std::string_view token, int& value);
// Strict parsing of a whole token as a finite decimal number.
bool parseDouble(std::string_view token, double& value);

}  // namespace engine
