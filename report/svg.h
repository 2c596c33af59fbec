// Pieces of the self-contained HTML pages (report, scan, study): text made
// safe for HTML, and SVG elements with coordinates in one decimal.
#pragma once

#include <string>

namespace report {

// The text with &, <, > and " written as entities.
std::string htmlEscape(const std::string& s);

// A pixel coordinate in one decimal.
std::string px(double x);

// <text> at (x, y), anchored start, middle or end; extra goes into the tag.
std::string svgText(double x, double y, const std::string& s, const char* anchor = "middle",
                    const std::string& extra = "");

// <line> from (x1, y1) to (x2, y2); style goes into the tag.
std::string svgLine(double x1, double y1, double x2, double y2, const char* style);

// <rect> with a width and height of at least 0; style goes into the tag.
std::string svgRect(double x, double y, double w, double h, const std::string& style);

}  // namespace report
