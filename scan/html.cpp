// scan.html: one self-contained page (inline SVG, no scripts or links).
#include "report/scan_overlay.h"
#include "report/svg.h"
#include "scan/writers.h"

namespace scan {

namespace {

// Escapes the text so that markup characters in a marker name are shown as text in the cell.
std::string cell(const std::string& s) {
  return "<td>" + report::htmlEscape(s) + "</td>";
}

// The style sheet is placed inline in the head. Table cells are right-aligned, which lines up the
// numeric columns.
const char* kStyle = R"(<style>
body{font-family:sans-serif;margin:24px;color:#222;max-width:1000px}
h1{font-size:22px}h2{font-size:18px;margin-top:28px;border-bottom:1px solid #ccc}
table{border-collapse:collapse;font-size:13px;margin:8px 0}td,th{border:1px solid #ccc;padding:3px 7px;text-align:right}
th{background:#f2f2f2}svg{font-size:11px;display:block;margin:6px 0}
</style>)";

}  // namespace

std::string scanHtml(const ScanResult& r) {
  report::LodCurve curve;
  curve.cM.assign(r.chrLen.size(), {});
  curve.lod.assign(r.chrLen.size(), {});
  for (std::size_t j = 0; j < r.pos.size(); ++j) {
    curve.cM[r.pos[j].chr].push_back(r.pos[j].cM);
    curve.lod[r.pos[j].chr].push_back(r.lod[j]);
  }
  curve.threshold5 = r.threshold5;
  curve.threshold10 = r.threshold10;

  std::string s =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Genome scan</title>";
  s += kStyle;
  s += "</head><body>\n<h1>Genome scan, " + std::string(modelName(r.options.model)) +
       " model</h1>\n<p>Haley-Knott regression on " + std::to_string(r.nInd) + " progeny in " +
       std::to_string(r.nFam) + " families, " + std::to_string(r.pos.size()) +
       " positions (grid step " + fmtCM(r.options.stepCM) + " cM, genotyping error probability " +
       fmtEffect(r.options.errorProb) + ").</p>\n";
  // Thresholds exist only with permutations; otherwise they stay NaN and are not printed.
  if (r.options.nPerm > 0)
    s += "<p>Genome-wide thresholds from " + std::to_string(r.options.nPerm) +
         " permutations within families (seed " + std::to_string(r.seed) + "): 5% " +
         fmtLod(r.threshold5) + ", 10% " + fmtLod(r.threshold10) + ".</p>\n";
  else
    s += "<p>No permutations: no thresholds.</p>\n";
  s += "<h2>LOD along the genome</h2>\n" + report::lodPlotSvg(curve, r.chrLen) + "\n";
  s += "<h2>Peaks</h2>\n";
  if (r.peaks.empty()) {
    s += "<p>No chromosome reaches the 5% threshold.</p>\n";
  } else {
    s += "<table><tr><th>chromosome</th><th>position (cM)</th><th>marker</th><th>LOD</th>"
         "<th>support interval (cM)</th></tr>";
    // Chromosomes are printed 1-based. A grid point shows "-" as its marker name, and the interval
    // column shows lowCM to highCM.
    for (const Peak& p : r.peaks)
      s += "<tr>" + cell(std::to_string(p.chr + 1)) + cell(fmtCM(r.pos[p.index].cM)) +
           cell(r.markerName[p.index]) + cell(fmtLod(p.lod)) +
           cell(fmtCM(p.lowCM) + " - " + fmtCM(p.highCM)) + "</tr>";
    s += "</table>\n<p>Effects of every peak are in peaks.tsv and summary.json.</p>\n";
  }
  return s + "</body></html>\n";
}

}  // namespace scan
