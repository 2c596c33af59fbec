/*
 * Builds HTML and SVG fragments as strings: htmlEscape replaces the four markup characters, px
 * prints a coordinate with one decimal, and the SVG helpers put both into element attributes. Only
 * the text content in svgText is escaped; the anchor, extra and style strings are inserted exactly
 * as given.
 */
#include "report/svg.h"

#include <algorithm>

#include "numerics/textfmt.h"

namespace report {

std::string htmlEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    switch (c) {
      case '&':
        o += "&amp;";
        break;
      case '<':
        o += "&lt;";
        break;
      case '>':
        o += "&gt;";
        break;
      case '"':
        o += "&quot;";
        break;
      default:
        o += c;
    }
  }
  return o;
}

std::string px(double x) {
  return numerics::fmtFixed(x, 1);
}

std::string svgText(double x, double y, const std::string& s, const char* anchor,
                    const std::string& extra) {
  return "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" text-anchor=\"" + anchor + "\"" + extra +
         ">" + htmlEscape(s) + "</text>";
}

std::string svgLine(double x1, double y1, double x2, double y2, const char* style) {
  return "<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) +
         "\" " + style + "/>";
}

std::string svgRect(double x, double y, double w, double h, const std::string& style) {
  // A negative width or height is drawn as 0.
  return "<rect x=\"" + px(x) + "\" y=\"" + px(y) + "\" width=\"" + px(std::max(w, 0.0)) +
         "\" height=\"" + px(std::max(h, 0.0)) + "\" " + style + "/>";
}

}  // namespace report
