// study.html: one self-contained page (inline SVG, no scripts or links):
// the study table, the false calls and per true QTL a strip of the
// positions each method estimated, the truth as a vertical line.
#include <algorithm>
#include <cmath>

#include "report/plotgeom.h"
#include "report/svg.h"
#include "report/writers.h"
#include "study/writers.h"

namespace study {

namespace {

using report::fmtNum;
using report::htmlEscape;
using report::px;
using report::svgLine;
using report::svgText;

const char* kStyle = R"(<style>
body{font-family:sans-serif;margin:24px;color:#222;max-width:1000px}
h1{font-size:22px}h2{font-size:18px;margin-top:28px;border-bottom:1px solid #ccc}
table{border-collapse:collapse;font-size:13px;margin:8px 0}td,th{border:1px solid #ccc;padding:3px 7px;text-align:right}
th{background:#f2f2f2}svg{font-size:11px;display:block;margin:6px 0}
.axis{stroke:#444}.grid{stroke:#e4e4e4}.truth{stroke:#c00;stroke-width:2}
.bayes{fill:#1f77b4;fill-opacity:0.6}.scan{fill:#ff7f0e;fill-opacity:0.6}
</style>)";

std::string cell(const std::string& s) {
  return "<td>" + htmlEscape(s) + "</td>";
}

std::string shareCell(const Share& s) {
  // With no trials there is no share to show. The cell shows NA instead, for example coverage when
  // a method never detected the QTL, or the scan's partition share.
  if (s.trials == 0) return cell("NA");
  // Shows the share, then its Wilson interval in parentheses with the low and high ends joined by
  // a dash.
  return cell(fmtNum(s.value()) + " (" + fmtNum(s.low) + " - " + fmtNum(s.high) + ")");
}

// The estimated positions of both methods for one true QTL: one row of dots
// per method over kMatchCM on either side of the truth.
std::string positionPlot(const QtlMethodRow& bayes, const QtlMethodRow& scan) {
  // The plot area runs from x = 60 to 620 and from y = 10 to the axis at 80. Below the axis there
  // is room for the tick labels (y = 94) and the axis title (y = 108).
  const double w = 640, h = 110, left = 60, right = 20, top = 10, bottom = 30;
  // Only calls matched within kMatchCM of the truth give positions, so every dot lies inside the
  // span passed to niceTicks.
  const std::vector<double> ticks =
      report::niceTicks(bayes.positionCM - kMatchCM, bayes.positionCM + kMatchCM, 8);
  // The scale spans the outer ticks rather than the bare kMatchCM window, so the first and last
  // grid lines fall on the plot's edges.
  const report::LinearScale x{ticks.front(), ticks.back(), left, w - right};
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(w) + "\" height=\"" +
                  px(h) + "\" viewBox=\"0 0 " + px(w) + " " + px(h) + "\">";
  for (double t : ticks) {
    s += svgLine(x(t), top, x(t), h - bottom, "class=\"grid\"");
    s += svgText(x(t), h - bottom + 14, fmtNum(t));
  }
  s += svgLine(left, h - bottom, w - right, h - bottom, "class=\"axis\"");
  s += svgText(w / 2, h - 2,
               "estimated position, cM (chromosome " + std::to_string(bayes.chromosome) + ")");
  const QtlMethodRow* rows[] = {&bayes, &scan};
  for (int i = 0; i < 2; ++i) {
    // The Bayesian row is drawn at y = 30 and the scan row at y = 60, both inside the plot area.
    const double y = top + 20 + i * 30;
    // The method label ends 6 px left of the plot area, with "end" passed as its alignment.
    s += svgText(left - 6, y + 4, methodName(rows[i]->method), "end");
    for (double p : rows[i]->positions)
      s += "<circle cx=\"" + px(x(p)) + "\" cy=\"" + px(y) + "\" r=\"4\" class=\"" +
           methodName(rows[i]->method) + "\"/>";
  }
  // The truth is drawn last, so its line lies over the dots.
  s += svgLine(x(bayes.positionCM), top, x(bayes.positionCM), h - bottom, "class=\"truth\"");
  return s + "</svg>";
}

}  // namespace

std::string studyHtml(const StudySummary& s, const StudyInfo& info) {
  std::string p =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Study</title>";
  p += kStyle;
  // The case folder is escaped because it is text from outside. The numbers need no escaping.
  p += "</head><body>\n<h1>Study of " + htmlEscape(info.caseFolder) + "</h1>\n<p>" +
       std::to_string(s.replicates) + " finished replicates of " +
       std::to_string(info.replicatesAsked) + "; scan thresholds from " +
       std::to_string(info.nPerm) +
       " permutations. A true QTL is detected by a Bayesian region of posterior probability at "
       "least " +
       fmtNum(kCallProbability) + " or by a scan peak above the 5% threshold within " +
       fmtNum(kMatchCM) + " cM of it. Shares are followed by their 95% Wilson intervals.</p>\n";
  // Lists the replicates that did not finish, when there are any, so the counts above can be
  // checked.
  if (!info.failed.empty()) {
    p += "<p>Replicates that did not finish:";
    for (int r : info.failed) {
      p += ' ';
      p += std::to_string(r);
    }
    p += "</p>\n";
  }
  p += "<h2>True QTL</h2>\n<table><tr><th>QTL</th><th>chromosome</th><th>position cM</th>"
       "<th>method</th><th>detected</th><th>mean position cM</th><th>SD cM</th><th>interval "
       "coverage</th><th>interval width cM</th><th>partition right</th></tr>\n";
  for (const QtlMethodRow& r : s.rows)
    p += "<tr>" + cell(std::to_string(r.qtl)) + cell(std::to_string(r.chromosome)) +
         cell(fmtNum(r.positionCM)) + cell(methodName(r.method)) + shareCell(r.detected) +
         cell(fmtNum(r.positionMeanCM)) + cell(fmtNum(r.positionSdCM)) + shareCell(r.covered) +
         cell(fmtNum(r.widthMeanCM)) + shareCell(r.partitionRight) + "</tr>\n";
  p += "</table>\n<h2>False QTL</h2>\n<table><tr><th>method</th><th>false per "
       "replicate</th><th>replicates with a false QTL</th><th>number of QTL right</th></tr>\n";
  for (const FalseRow& f : s.falseRows)
    p += "<tr>" + cell(methodName(f.method)) + cell(fmtNum(f.perReplicate())) +
         shareCell(f.anyFalse) + shareCell(f.nQtlRight) + "</tr>\n";
  p += "</table>\n";
  // The rows of one QTL are consecutive, so they are taken two at a time. The bound i + 1 < size
  // keeps a lone last row from being read past the end.
  for (std::size_t i = 0; i + 1 < s.rows.size(); i += 2) {
    p += "<h2>QTL " + std::to_string(s.rows[i].qtl) + ": estimated positions</h2>\n";
    p += positionPlot(s.rows[i], s.rows[i + 1]) + "\n";
  }
  return p + "</body></html>\n";
}

}  // namespace study
