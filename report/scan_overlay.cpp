/*
 * Reads a genome scan's LOD table and optional permutation thresholds into a LodCurve, and draws
 * it as inline SVG on the genome axis of the intensity plot. attachScanCurve finds the scan folder
 * through scanFolderOf and fills Report::scan through readLodCurve. A table that cannot be read
 * becomes a report note. scanSection later draws r.scan with lodPlotSvg, using the report's
 * chromosome lengths and names. attachScanCurve must therefore run after r.chromosomes is filled,
 * since nChr comes from it. Every coordinate goes through pxl, so the markup does not change with
 * the locale.
 */
#include "report/scan_overlay.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "formats/tokens.h"
#include "numerics/textfmt.h"
#include "report/names.h"
#include "report/plotgeom.h"
#include "report/report.h"
#include "report/svg.h"

namespace report {

namespace {

// A coordinate with one decimal, a point whatever the locale.
std::string pxl(double x) {
  return numerics::fmtFixed(x, 1);
}

std::string line(double x1, double y1, double x2, double y2, const char* style) {
  return "<line x1=\"" + pxl(x1) + "\" y1=\"" + pxl(y1) + "\" x2=\"" + pxl(x2) + "\" y2=\"" +
         pxl(y2) + "\" " + style + "/>";
}

std::string text(double x, double y, const std::string& s, const char* anchor = "middle",
                 const std::string& extra = "") {
  // s goes into the markup as given; the chromosome label below is escaped before it gets here.
  return "<text x=\"" + pxl(x) + "\" y=\"" + pxl(y) + "\" text-anchor=\"" + anchor + "\"" + extra +
         ">" + s + "</text>";
}

bool parseReal(const std::string& s, double& v) {
  // isfinite also refuses inf and nan, so such a cell refuses its whole line, as in the test's
  // "inf" case.
  return numerics::parseNumber(s, v) && std::isfinite(v);
}

double thresholdOf(const nlohmann::json& j, const char* key) {
  // A missing key or a non-number value leaves the threshold NaN, which lodPlotSvg treats as no
  // threshold.
  return j.contains(key) && j[key].is_number() ? j[key].get<double>() : NAN;
}

}  // namespace

std::string readLodCurve(const std::filesystem::path& scanDir, int nChr, LodCurve& curve) {
  // On any failure the caller's curve stays empty, because the parsed data lives in the local c
  // until the end.
  curve = LodCurve{};
  std::string text;
  const std::filesystem::path tsv = scanDir / "scan.tsv";
  if (!formats::readFileText(tsv, text))
    return "The scan table " + tsv.string() + " cannot be read.";
  LodCurve c;
  // One vector per chromosome, indexed by chromosome number minus 1; a chromosome with no rows
  // stays empty.
  c.cM.assign(nChr, {});
  c.lod.assign(nChr, {});
  std::istringstream in(text);
  std::string lineText;
  std::getline(in, lineText);  // header
  int lineNo = 1;
  while (std::getline(in, lineText)) {
    ++lineNo;
    std::vector<std::string> cells;
    std::istringstream cellIn(lineText);
    for (std::string cell; std::getline(cellIn, cell, '\t');) cells.push_back(cell);
    double chr = 0, pos = 0, lod = 0;
    // The chromosome cell must be a whole number in 1..nChr, and the third cell is never read.
    // "2\t1e1\tm2\t-0.5" gives position 10 on chromosome 2 with LOD -0.5. One bad line aborts the
    // whole read.
    if (cells.size() < 4 || !parseReal(cells[0], chr) || !parseReal(cells[1], pos) ||
        !parseReal(cells[3], lod) || chr < 1 || chr > nChr || chr != std::floor(chr))
      return "Line " + std::to_string(lineNo) + " of " + tsv.string() +
             " is not a scan position of this genome.";
    c.cM[static_cast<int>(chr) - 1].push_back(pos);
    c.lod[static_cast<int>(chr) - 1].push_back(lod);
  }
  // summary.json is optional: an unreadable or unparsable file fails is_object, because parse is
  // called without exceptions, and both thresholds stay NaN.
  if (formats::readFileText(scanDir / "summary.json", text)) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object()) {
      c.threshold5 = thresholdOf(j, "lod_threshold_5pct");
      c.threshold10 = thresholdOf(j, "lod_threshold_10pct");
    }
  }
  curve = std::move(c);
  return {};
}

std::string lodPlotSvg(const LodCurve& curve, const std::vector<double>& chrLen,
                       const std::vector<std::string>& chrNames) {
  // The genome axis of the intensity plot: width, margins and chromosome gap.
  const double w = 960, h = 220, left = 50, right = 10, top = 10, bottom = 40;
  double genome = 0;
  for (double l : chrLen) genome += l;
  // The gap is 2% of the genome, at least 1 cM, with one gap between each neighbouring pair.
  // Chromosomes of 100 and 50 cM give a gap of 3 and a total of 153 cM.
  const double gap = std::max(genome * 0.02, 1.0);
  const double total = genome + gap * std::max<double>(0, static_cast<double>(chrLen.size()) - 1);
  // ymax starts at 1, so a flat or negative curve still gets an axis. The 5% threshold raises ymax
  // so its line stays in the plot.
  double ymax = 1;
  for (const std::vector<double>& v : curve.lod)
    for (double l : v) ymax = std::max(ymax, l);
  if (std::isfinite(curve.threshold5)) ymax = std::max(ymax, curve.threshold5);
  const std::vector<double> ticks = niceTicks(0, ymax, 5);
  const LinearScale x{0, total, left, w - right};
  // LOD 0 maps to the base line at h - bottom = 180 and x = 0 to the left margin 50, hence the
  // test's point "50.0,180.0".
  const LinearScale y{0, ticks.back(), h - bottom, top};
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + pxl(w) + "\" height=\"" +
                  pxl(h) + "\" viewBox=\"0 0 " + pxl(w) + " " + pxl(h) + "\">";
  for (double t : ticks) {
    s += line(left, y(t), w - right, y(t), "stroke=\"#e4e4e4\"");
    // When the axis ends below 5, labels carry one decimal, so small ticks are not all rounded to
    // whole numbers.
    s += text(left - 4, y(t) + 4, numerics::fmtFixed(t, ticks.back() < 5 ? 1 : 0), "end");
  }
  s += line(left, y(0), left, y(ticks.back()), "stroke=\"#444\"");
  s += text(14, (top + h - bottom) / 2, "LOD", "middle",
            " transform=\"rotate(-90 14 " + pxl((top + h - bottom) / 2) + ")\"");
  double offset = 0;
  for (std::size_t c = 0; c < chrLen.size(); ++c) {
    std::string pts;
    if (c < curve.cM.size())
      for (std::size_t j = 0; j < curve.cM[c].size(); ++j)
        pts += pxl(x(offset + curve.cM[c][j])) + "," + pxl(y(std::max(curve.lod[c][j], 0.0))) + " ";
    // A chromosome without scan positions, or beyond curve.cM, still gets its axis segment and
    // label.
    if (!pts.empty())
      s += "<polyline fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"1.5\" points=\"" + pts +
           "\"/>";
    s += line(x(offset), h - bottom, x(offset + chrLen[c]), h - bottom, "stroke=\"#444\"");
    s += text(x(offset + chrLen[c] / 2), h - bottom + 20,
              "Chr " + (c < chrNames.size() ? htmlEscape(chrNames[c]) : std::to_string(c + 1)));
    offset += chrLen[c] + gap;
  }
  const char* dash5 = "stroke=\"#a01010\" stroke-dasharray=\"5,4\"";
  const char* dash10 = "stroke=\"#d08030\" stroke-dasharray=\"2,3\"";
  if (std::isfinite(curve.threshold5))
    s += line(left, y(curve.threshold5), w - right, y(curve.threshold5), dash5);
  if (std::isfinite(curve.threshold10))
    s += line(left, y(curve.threshold10), w - right, y(curve.threshold10), dash10);
  // The legend names thresholds only when the 5% one is known.
  s += text(w - right, h - 4,
            std::isfinite(curve.threshold5) ? "dashed: genome-wide 5% (red) and 10% thresholds"
                                            : "no permutation thresholds",
            "end", " font-size=\"10\" fill=\"#555\"");
  return s + "</svg>";
}

std::filesystem::path scanFolderOf(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder's own scan comes before the study's.
  if (fs::exists(folder / "scan" / "scan.tsv", ec)) return folder / "scan";
  // A chain of independent chains lives in STUDY/chains/chain_K; the scan is
  // the study's.
  fs::path f = fs::absolute(folder, ec).lexically_normal();
  // If the path cannot be made absolute, the search does not look upward.
  if (ec) return folder / "scan";
  // A trailing separator leaves an empty filename, so step up once to reach chain_K itself.
  if (f.filename().empty()) f = f.parent_path();
  if (f.parent_path().filename() == "chains" &&
      fs::exists(f.parent_path().parent_path() / "scan" / "scan.tsv", ec))
    return f.parent_path().parent_path() / "scan";
  // This path may not exist; attachScanCurve checks for scan.tsv before reading.
  return folder / "scan";
}

void attachScanCurve(const std::filesystem::path& folder, Report& r) {
  const std::filesystem::path dir = scanFolderOf(folder);
  std::error_code ec;
  // Without scan.tsv the report silently has no scan; only a table that exists but cannot be read
  // adds a note.
  if (!std::filesystem::exists(dir / "scan.tsv", ec)) return;
  if (std::string e = readLodCurve(dir, static_cast<int>(r.chromosomes.size()), r.scan); !e.empty())
    r.notes.push_back(e + " The genome scan is not drawn.");
}

std::string scanSection(const Report& r) {
  // empty() tests only cM, which readLodCurve leaves empty on failure.
  if (r.scan.empty()) return {};
  std::vector<double> chrLen;
  std::vector<std::string> chrNames;
  for (const Chromosome& c : r.chromosomes) {
    chrLen.push_back(c.lengthCM);
    chrNames.push_back(chromosomeName(r, c.number));
  }
  return "<h2>LOD of the genome scan (ormandel scan)</h2>\n" +
         lodPlotSvg(r.scan, chrLen, chrNames) + "\n";
}

}  // namespace report
