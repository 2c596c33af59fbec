// Building blocks of the parameter files the dialogs write: a label padded to
// a fixed field, then a value or a list of values. Each line is built
// explicitly, so no writer depends on stream state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Width of one list element's field.
inline constexpr int kListElemWidth = 6;

// x in general format with 6 significant digits (0.1, 20, 75.5, 1e+06); a
// zero is always written 0, never -0.
std::string fmtReal(double x);

// x as the shortest text that reads back to the same double (12345.5,
// 0.1, 1e+300); a zero is always written 0.
std::string exactReal(double x);

// label left-justified in a field of width characters (never cut), then
// value and a line end.
std::string scalarLine(std::string_view label, int width, std::string_view value);

// One list element right-aligned in a field of width characters. An element
// that fills or exceeds the field gets one blank before it, so neighbouring
// elements always stay apart.
std::string listElem(std::string_view text, int width = kListElemWidth);

// label left-justified in labelWidth characters, then every element through
// listElem, then a line end.
std::string listLine(std::string_view label, int labelWidth, const std::vector<std::string>& elems,
                     int elemWidth = kListElemWidth);

}  // namespace formats
