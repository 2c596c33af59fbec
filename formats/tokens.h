// Whitespace-separated tokens of one input file, with strict number parsing
// and messages that name the file, the line and what was expected.
//
// Every data and settings file the programs read is a stream of tokens:
// blanks, tabs and line ends separate them and carry no other meaning (except
// at the end of a genome-file line, see restOfLineEnds). A line ends at "\n",
// "\r\n" or a lone "\r".
//
// The analysis engine and the simulator word their messages differently (see
// MessageStyle); the reader builds both. The first failure is kept: once a
// read has failed, every later read fails too and error() keeps the first
// message.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "formats/status.h"

namespace formats {

// Reads the whole file into text. False when the file cannot be opened or
// read, or is a folder.
bool readFileText(const std::filesystem::path& file, std::string& text);

// Resolves a file name from a settings file against the working directory.
std::filesystem::path resolveIn(const std::filesystem::path& dir, const std::string& name);

// A token as it may appear in a message: at most its first 40 characters
// (then "..."), bytes outside printable ASCII written as \xNN.
std::string shownToken(std::string_view token);

// Strict parsing of a whole token: an optional sign and decimal digits that
// fit an int; false otherwise (value unchanged).
bool parseInt(std::string_view token, int& value);
// Strict parsing of a whole token as a finite decimal number.
bool parseReal(std::string_view token, double& value);

// How a reader words its messages.
enum class MessageStyle {
  // The analysis engine: "  Error in file F, line N: WHAT must be a whole
  // number, found "x"", "  Error in file F: the file ends before WHAT".
  analysis,
  // The simulator: "F, line N: WHAT is not a whole number: "x".",
  // "F ends before WHAT.".
  simulation,
};

// "  Error in file NAME, line N: TEXT" (the line part only when line > 0):
// the analysis engine's message about a file.
Status fileError(const std::string& fileName, int line, const std::string& text);

class TokenReader {
 public:
  // fileName is used in messages only.
  TokenReader(std::string fileName, std::string text, MessageStyle style = MessageStyle::analysis);

  // The next token, or false at the end of the text (no message).
  bool next(std::string_view& token);
  // Line (1-based) of the last token returned; 0 before the first.
  int line() const { return tokenLine_; }
  // Offset in the text just past the last token returned (0 before the first).
  std::size_t offsetAfterLast() const { return pos_; }
  const std::string& fileName() const { return fileName_; }
  MessageStyle style() const { return style_; }

  // Each reads one token; `what` names the expected item in messages.
  Status skip(std::string_view what);  // a label: any token
  Status readWord(std::string& value, std::string_view what);
  Status readInt(int& value, std::string_view what);
  // readInt with the item's name made by what() only when a message needs
  // it, for long runs of tokens whose names would cost more than the reading.
  template <class What>
  requires std::is_invocable_r_v<std::string, const What&> Status readInt(int& value,
                                                                          const What& what) {
    std::string_view token;
    if (!next(token)) return endError(what());
    if (!parseInt(token, value)) return badToken(what(), "a whole number", token);
    return {};
  }
  Status readReal(double& value, std::string_view what);  // finite values only
  template <class What>
  requires std::is_invocable_r_v<std::string, const What&> Status readReal(double& value,
                                                                           const What& what) {
    std::string_view token;
    if (!next(token)) return endError(what());
    if (!parseReal(token, value)) return badToken(what(), "a number", token);
    return {};
  }
  Status readLetter(char& value, std::string_view what);  // a token of one character

  // After the last token of a line: true when only blanks follow before the
  // line end (or the end of the text); the line end is consumed.
  bool restOfLineEnds();

  // A failure about the last token read: "file, line N: text" in the
  // reader's style. Recorded as error() unless an earlier one is.
  Status fail(const std::string& text);
  // The same about a given line (1-based) of the file.
  Status failAt(int line, const std::string& text);

  bool failed() const { return !error_.empty(); }
  // The first failure's message; empty while all is well.
  const std::string& error() const { return error_; }

 private:
  Status record(std::string message);
  Status endError(std::string_view what);
  Status badToken(std::string_view what, std::string_view kind, std::string_view token);
  // Consumes one line end at pos_ if there is one.
  bool takeLineEnd();

  std::string fileName_;
  std::string text_;
  MessageStyle style_;
  std::size_t pos_ = 0;
  int curLine_ = 1;    // line at pos_
  int tokenLine_ = 0;  // line of the last token
  std::string error_;  // first failure; empty while all is well
};

}  // namespace formats
