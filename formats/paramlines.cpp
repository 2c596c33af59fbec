/*
 * Formats reals and builds fixed-field parameter lines: a padded label followed by a value or by
 * list elements, each returned as a new string.
 */
#include "formats/paramlines.h"

#include "numerics/textfmt.h"

namespace formats {

std::string fmtReal(double x) {
  // -0 == 0 holds, so this replaces a negative zero by +0 before formatting and leaves every other
  // value as it is.
  if (x == 0) x = 0;  // folds -0 into 0
  return numerics::fmtG(x);
}

std::string exactReal(double x) {
  // The comparison also matches -0.0, so both zeros give "0".
  if (x == 0.0) return "0";
  return numerics::fmtShortest(x);
}

std::string scalarLine(std::string_view label, int width, std::string_view value) {
  std::string line = numerics::padRight(label, width);
  line += value;
  line += '\n';
  return line;
}

std::string listElem(std::string_view text, int width) {
  std::string elem(1, ' ');
  // Text of 6 characters in width 6 becomes " " + text, 7 characters; shorter text is padded on
  // the left to exactly width.
  if (static_cast<int>(text.size()) >= width) return elem.append(text);
  return numerics::padLeft(text, width);
}

std::string listLine(std::string_view label, int labelWidth, const std::vector<std::string>& elems,
                     int elemWidth) {
  std::string line = numerics::padRight(label, labelWidth);
  for (const std::string& e : elems) line += listElem(e, elemWidth);
  line += '\n';
  return line;
}

}  // namespace formats
