/*
 * Turns an SVG figure of the HTML page into a standalone file and writes a set of them to a
 * folder. standaloneSvg accepts text that starts with "<svg", ends with "</svg>" and has numeric
 * width and height on its opening tag. It rebuilds that tag with millimetre sizes and a pixel
 * viewBox, adds a white background, and swaps each known class for its style through
 * inlineClasses; any other text only gets the XML declaration in front. writeFigureFiles clears
 * old .svg files from the folder, then writes each figure through writeTextFile.
 */
#include "report/figures.h"

#include <fstream>
#include <string_view>

#include "numerics/textfmt.h"
#include "report/svg.h"

namespace report {

namespace {

namespace fs = std::filesystem;

// The page's style of each class an SVG element of the report may carry,
// as presentation attributes.
struct ClassStyle {
  std::string_view name;
  std::string_view attributes;
};
// A class missing from this table stays in the output as class="NAME" unchanged.
constexpr ClassStyle kClassStyles[] = {
    {"grid", "stroke=\"#e4e4e4\""},
    {"axis", "stroke=\"#444\""},
    {"tick", "stroke=\"#777\""},
    {"curve", "fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"1.5\""},
    {"region", "fill=\"#ffd38a\" opacity=\"0.55\""},
    {"prior", "stroke=\"#a01010\" stroke-dasharray=\"5,4\""},
    {"post", "fill=\"#1f5fa8\""},
    {"priorbar", "fill=\"#c8c8c8\""},
    {"interval", "stroke=\"#1f5fa8\" stroke-width=\"2\""},
    {"point", "fill=\"#a01010\""},
    {"cell", "stroke=\"#fff\""},
    {"light", "fill=\"#fff\""},
    {"small", "fill=\"#555\" font-size=\"10\""},
    {"label", "font-weight=\"bold\" fill=\"#8a4b00\""},
};

// The value of attribute name in an opening tag; empty when absent.
std::string attribute(std::string_view tag, std::string_view name) {
  // The leading space keeps a name from matching the end of a longer one: for "width" the key is `
  // width="`, which does not match inside stroke-width="1.5".
  std::string key = " ";
  key.append(name).append("=\"");
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + key.size();
  const std::size_t to = tag.find('"', from);
  // An opening quote with no closing quote also gives an empty value.
  return to == std::string_view::npos ? std::string() : std::string(tag.substr(from, to - from));
}

// The body with every class="NAME" of a known class replaced by its style.
std::string inlineClasses(std::string_view body) {
  std::string out;
  const std::string_view key = "class=\"";
  std::size_t pos = 0;
  while (true) {
    const std::size_t at = body.find(key, pos);
    if (at == std::string_view::npos) break;
    const std::size_t end = body.find('"', at + key.size());
    if (end == std::string_view::npos) break;
    const std::string_view name = body.substr(at + key.size(), end - at - key.size());
    // Text between matches is copied unchanged; only the class attribute itself is replaced.
    out += body.substr(pos, at - pos);
    std::string_view style;
    for (const ClassStyle& c : kClassStyles)
      if (c.name == name) style = c.attributes;
    // For an unknown class the whole class="NAME" is copied, quotes included.
    out += style.empty() ? body.substr(at, end + 1 - at) : style;
    pos = end + 1;
  }
  // Also covers a class=" with no closing quote: from there on, the rest is copied unchanged.
  out += body.substr(pos);
  return out;
}

// Pixels (96 to the inch) in millimetres.
std::string millimetres(double pixels) {
  // 96 pixels is one inch, so 96 gives "25.4mm" and 48 gives "12.7mm".
  return numerics::fmtFixed(pixels * 25.4 / 96, 1) + "mm";
}

}  // namespace

std::string standaloneSvg(const std::string& inlineSvg) {
  const std::string_view close = "</svg>";
  const std::size_t tagEnd = inlineSvg.find('>');
  double w = 0, h = 0;
  if (inlineSvg.rfind("<svg", 0) != 0 || tagEnd == std::string::npos ||
      inlineSvg.size() < tagEnd + 1 + close.size() ||
      inlineSvg.compare(inlineSvg.size() - close.size(), close.size(), close) != 0 ||
      !numerics::parseNumber(attribute(std::string_view(inlineSvg).substr(0, tagEnd), "width"),
                             w) ||
      !numerics::parseNumber(attribute(std::string_view(inlineSvg).substr(0, tagEnd), "height"), h))
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + inlineSvg + "\n";
  // The opening tag's own attributes are dropped here; only its width and height carry into the
  // rebuilt root.
  const std::string_view body =
      std::string_view(inlineSvg).substr(tagEnd + 1, inlineSvg.size() - tagEnd - 1 - close.size());
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         millimetres(w) + "\" height=\"" + millimetres(h) + "\" viewBox=\"0 0 " + px(w) + " " +
         px(h) +
         "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"11\" fill=\"#222\">\n" +
         svgRect(0, 0, w, h, "fill=\"#fff\"") + "\n" + inlineClasses(body) + "\n</svg>\n";
}

std::string writeTextFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  // Closing first flushes the stream, so a failure while flushing is also caught by the check.
  if (!out) return "The file " + path.string() + " cannot be written.";
  return {};
}

std::string writeFigureFiles(const std::vector<Figure>& figures, const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The is_directory test also catches a path that already exists as a plain file.
  if (ec || !fs::is_directory(dir))
    return "The figure folder " + dir.string() + " cannot be created.";
  // Figures of an earlier report (a region it had and this one has not) must
  // not pass for this report's.
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".svg") fs::remove(e.path(), ec);
  // Writing stops at the first failure, and figures written before it stay on disk.
  for (const Figure& f : figures)
    if (std::string problem = writeTextFile(dir / (f.name + ".svg"), standaloneSvg(f.svg));
        !problem.empty())
      return problem;
  return {};
}

}  // namespace report
