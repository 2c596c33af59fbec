/*
 * Splits comma-separated text into a CsvTable and formats fields for messages. parseCsv walks the
 * text once by index, building the current field. Its endField and endRow lambdas move that field
 * into the row and the row into the table, so rows and line always grow together. A leading quote
 * switches to an inner loop that reads up to the closing quote.
 */
#include "rqtl/csv.h"

#include <algorithm>

namespace rqtl {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool allEmpty(const std::vector<std::string>& row) {
  for (const std::string& f : row)
    if (!f.empty()) return false;
  return true;
}

}  // namespace

std::string quoted(const std::string& s) {
  std::string out;
  // At most 40 input bytes are shown, but an escaped byte takes four output characters, so the
  // result can be longer than 40.
  const std::size_t n = std::min<std::size_t>(s.size(), 40);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Control bytes and every byte outside printable ASCII, including each byte of a UTF-8
    // sequence, become \xNN in uppercase hex: a tab gives \x09.
    if (c < 0x20 || c > 0x7e) {
      const char* hex = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (s.size() > 40) out += "...";
  return "\"" + out + "\"";
}

std::string parseCsv(std::string_view text, CsvTable& table) {
  table.rows.clear();
  table.line.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> row;
  std::string field;
  // Quoted fields keep their blanks, while unquoted ones are trimmed in endField.
  bool quotedField = false;  // the current field was quoted: keep its blanks
  int line = 1, rowLine = 1;
  std::size_t i = 0;
  auto endField = [&] {
    row.push_back(quotedField ? field : trimmed(field));
    field.clear();
    quotedField = false;
  };
  auto endRow = [&] {
    endField();
    table.rows.push_back(std::move(row));
    table.line.push_back(rowLine);
    row.clear();
  };
  while (i < text.size()) {
    const char c = text[i];
    // A quote opens a quoted field only when the field so far holds nothing but blanks and no
    // quoted field has just ended. Otherwise it is kept as an ordinary character of an unquoted
    // field.
    if (c == '"' && trimmed(field).empty() && !quotedField) {
      // A quoted field: up to the closing quote, "" standing for one quote.
      const int startLine = line;
      field.clear();
      ++i;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        // Inside quotes an LF or a lone CR counts as one line, so CRLF advances line once, at its
        // LF. The break itself stays in the field text.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
          ++line;
        field += text[i++];
      }
      // On this error or the next, the table keeps the records completed before it.
      if (!closed) return "line " + std::to_string(startLine) + ": a quoted field is not closed";
      quotedField = true;
      // Blanks may follow the closing quote before the separator.
      while (i < text.size() && isBlank(text[i])) ++i;
      if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
        return "line " + std::to_string(line) + ": text follows a closing quote";
      continue;
    }
    if (c == ',') {
      endField();
      ++i;
    } else if (c == '\n' || c == '\r') {
      endRow();
      // CRLF is consumed as one pair, so it ends a single record and not an extra empty one.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      ++line;
      rowLine = line;
    } else {
      field += c;
      ++i;
    }
  }
  // A last record without a line end is still added. Text ending in a line end has nothing pending
  // here and adds no empty record.
  if (!field.empty() || quotedField || !row.empty()) endRow();
  while (!table.rows.empty() && allEmpty(table.rows.back())) {
    table.rows.pop_back();
    table.line.pop_back();
  }
  return {};
}

}  // namespace rqtl
