/*
 * Turns the tokens left after a parameter file's fixed entries into labelled lines, then applies
 * each line through the rule with the same label. Unknown and repeated labels are refused. The
 * value helpers require exactly one value and parse it as an int, a double, y/n or a word. Every
 * failure goes through extensionFail, which puts the entry's line and quoted label into the
 * reader's message.
 */
#include "formats/extensions.h"

#include <string_view>

namespace formats {

void readExtensionLines(TokenReader& tok, std::vector<ExtensionLine>& lines) {
  lines.clear();
  std::string_view token;
  while (tok.next(token)) {
    // A token on a different line from the last entry starts a new entry, so the first token of
    // each line becomes its label; empty lines yield no token.
    if (lines.empty() || lines.back().line != tok.line()) {
      lines.push_back(ExtensionLine{std::string(token), {}, tok.line()});
    } else {
      lines.back().values.emplace_back(token);
    }
  }
}

Status extensionFail(TokenReader& tok, const ExtensionLine& entry, const std::string& text) {
  std::string msg = "the entry \"" + shownToken(entry.label) + "\" " + text;
  // The simulation style ends its messages with a period.
  if (tok.style() == MessageStyle::simulation) msg += ".";
  return tok.failAt(entry.line, msg);
}

Status applyExtensions(TokenReader& tok, const std::vector<ExtensionLine>& lines,
                       const std::vector<ExtensionRule>& rules) {
  // One flag per rule; the second line with a label fails at that line.
  std::vector<bool> seen(rules.size(), false);
  for (const ExtensionLine& entry : lines) {
    std::size_t r = 0;
    while (r < rules.size() && entry.label != rules[r].label) ++r;
    if (r == rules.size()) return extensionFail(tok, entry, "is not a known setting");
    if (seen[r]) return extensionFail(tok, entry, "is given more than once");
    seen[r] = true;
    // The first failing rule stops the read; entries applied before it stay in the record.
    if (Status s = rules[r].apply(tok, entry); !s.ok()) return s;
  }
  return {};
}

Status readExtensions(TokenReader& tok, const std::vector<ExtensionRule>& rules) {
  std::vector<ExtensionLine> lines;
  readExtensionLines(tok, lines);
  return applyExtensions(tok, lines, rules);
}

namespace {

// The entry's single value, or a failure naming what it must be.
Status single(TokenReader& tok, const ExtensionLine& entry, const char* kind,
              std::string_view& value) {
  // The message gives the count found: 0 for a bare label, 2 for two values.
  if (entry.values.size() != 1)
    return extensionFail(
        tok, entry,
        std::string("takes one value, ") + kind + ", found " + std::to_string(entry.values.size()));
  value = entry.values[0];
  return {};
}

std::string found(std::string_view token) {
  return ", found \"" + shownToken(token) + "\"";
}

}  // namespace

Status extensionInt(TokenReader& tok, const ExtensionLine& entry, int& value) {
  std::string_view v;
  if (Status s = single(tok, entry, "a whole number", v); !s.ok()) return s;
  // Text that is not a whole number fails here, and so does one too large for an int, such as
  // 99999999999.
  if (!parseInt(v, value)) return extensionFail(tok, entry, "must be a whole number" + found(v));
  return {};
}

Status extensionReal(TokenReader& tok, const ExtensionLine& entry, double& value) {
  std::string_view v;
  if (Status s = single(tok, entry, "a number", v); !s.ok()) return s;
  if (!parseReal(v, value)) return extensionFail(tok, entry, "must be a number" + found(v));
  return {};
}

Status extensionYesNo(TokenReader& tok, const ExtensionLine& entry, bool& value) {
  std::string_view v;
  if (Status s = single(tok, entry, "y or n", v); !s.ok()) return s;
  // Only the single letters are accepted; "yes" is refused.
  if (v == "y" || v == "Y") {
    value = true;
  } else if (v == "n" || v == "N") {
    value = false;
  } else {
    return extensionFail(tok, entry, "must be y or n" + found(v));
  }
  return {};
}

Status extensionWord(TokenReader& tok, const ExtensionLine& entry, std::string& value) {
  std::string_view v;
  if (Status s = single(tok, entry, "a name", v); !s.ok()) return s;
  value = std::string(v);
  return {};
}

}  // namespace formats
