// Extension entries: settings that the parameter files carry beyond their
// fixed sequence of entries. They follow the last fixed entry (the seed of
// "multAl_in.txt", the QTL variances of "simuAl_in.txt"), one per line: a
// label token, then the entry's values on the same line.
//
// Unlike the fixed entries, which are read by position with their labels
// skipped, extension entries are matched by label: the label is the whole
// first token of its line, compared exactly. They may come in any order and
// each at most once. An unknown label, a repeated one, a missing or surplus
// value or a value out of range stops the reader with a message naming the
// file, the line and the label. A file without extension entries reads as it
// always did; writers write an entry only when its value differs from its
// default, so such files stay as they were too.
//
// Adding an entry: a field and its default in the settings record, its label
// beside the others, and the entry in the file's table: for the analysis
// file one row of analysis_extensions.cpp (reader, condition, writer); for
// the simulation file one rule in simulation_extensions.cpp and one line in
// its writer. docs/file-formats.md lists every entry with its default, and
// docs/developers.md walks through a new analysis setting end to end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formats/status.h"
#include "formats/tokens.h"

namespace formats {

// One extension entry as it stands in the file.
struct ExtensionLine {
  std::string label;                // the first token of the line
  std::vector<std::string> values;  // the further tokens of the same line
  int line = 0;                     // 1-based line of the label
};

// Reads every token left in tok and groups them by line. Empty lines carry
// no entry. Never fails (the entries are checked by applyExtensions).
void readExtensionLines(TokenReader& tok, std::vector<ExtensionLine>& lines);

// What an entry's rule does with its line: parse and check the values and
// store them in the record, or return the failure (made with extensionFail).
using ExtensionApply = std::function<Status(TokenReader& tok, const ExtensionLine& entry)>;

struct ExtensionRule {
  const char* label;     // matched exactly against the line's first token
  ExtensionApply apply;  // reads the values into the settings record
};

// Applies every line through the rule with its label, in file order. An
// unknown or repeated label fails.
Status applyExtensions(TokenReader& tok, const std::vector<ExtensionLine>& lines,
                       const std::vector<ExtensionRule>& rules);

// Reads the rest of tok as extension entries under rules: readExtensionLines
// then applyExtensions.
Status readExtensions(TokenReader& tok, const std::vector<ExtensionRule>& rules);

// A failure about an entry, in the reader's style: "file, line N: the entry
// "LABEL" TEXT".
Status extensionFail(TokenReader& tok, const ExtensionLine& entry, const std::string& text);

// Value readers for rules: each requires exactly one value on the line.
// A whole number (int).
Status extensionInt(TokenReader& tok, const ExtensionLine& entry, int& value);
// A finite number.
Status extensionReal(TokenReader& tok, const ExtensionLine& entry, double& value);
// y or n (either case); true for y.
Status extensionYesNo(TokenReader& tok, const ExtensionLine& entry, bool& value);
// Any single token (a file name, say).
Status extensionWord(TokenReader& tok, const ExtensionLine& entry, std::string& value);

}  // namespace formats
