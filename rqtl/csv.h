// Comma-separated text as R writes it: one record per line, fields split at
// commas, a field in double quotes may hold commas and doubled quotes ("").
// Blanks around an unquoted field are dropped; CRLF and CR line ends are
// accepted, and a UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rqtl {

struct CsvTable {
  std::vector<std::vector<std::string>> rows;  // [records][fields] field text, quotes removed
  std::vector<int> line;                       // [records] 1-based line where the record starts
};

// Splits text into records. Lines holding nothing but blanks and commas are
// kept as records of empty fields (the caller decides what they mean), except
// trailing ones at the end of the text, which are dropped. Returns an empty
// string, or a message when a quoted field is not closed.
std::string parseCsv(std::string_view text, CsvTable& table);

// A field as messages quote it: in double quotes, cut to 40 characters
// followed by "...", bytes outside printable ASCII shown as \xNN.
std::string quoted(const std::string& field);

}  // namespace rqtl
