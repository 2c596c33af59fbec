// The page's figures as standalone SVG files for slides and papers
// (REPORT/figures/NAME.svg): an XML header, a physical size with a viewBox,
// a white background and every style written on the elements themselves, so
// that a file needs neither the page nor its style sheet.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace report {

// One figure of the page.
struct Figure {
  std::string name;  // file name without ".svg": "intensity", "trace_loglik", ...
  std::string svg;   // the inline SVG as the page shows it
};

// The standalone file of an inline SVG of the page: the XML declaration; the
// width and height in millimetres (96 pixels to the inch) with the pixel
// sizes as viewBox; fonts and the page's classes written as attributes.
std::string standaloneSvg(const std::string& inlineSvg);

// Writes text to path as it is; an empty string on success, else a
// one-line message naming the file.
std::string writeTextFile(const std::filesystem::path& path, const std::string& text);

// Writes each figure as dir/NAME.svg (creating dir) after removing the .svg
// files an earlier report left there. Returns an empty string on success,
// else a one-line message naming the file.
std::string writeFigureFiles(const std::vector<Figure>& figures, const std::filesystem::path& dir);

}  // namespace report
