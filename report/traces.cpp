/*
 * Builds the report's trace panels from the saved chain samples and draws each one as an SVG line
 * plot. tracePanels collects per-chain series from r.traces, r.covariates and r.regions into
 * TracePanel values in page order. Region positions arrive pooled over all chains and are cut back
 * into chains by splitByChain. traceValues and traceTicks take the y range from every non-NaN
 * value of all chains together, so every chain shares one scale. traceSvg then draws the frame,
 * the ticks, one path per chain and a legend, and styles each chain with chainStroke.
 */
#include "report/traces.h"

#include <algorithm>
#include <cmath>

#include "numerics/textfmt.h"
#include "report/names.h"
#include "report/plotgeom.h"
#include "report/report.h"
#include "report/svg.h"

namespace report {

namespace {

// Colours that readers with the common colour-vision deficiencies tell apart
// (yellow left out: too faint on white).
constexpr const char* kPalette[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#000000"};
// Seven entries. chainColour wraps modulo this count, and chainStroke dashes every chain from
// index 7 on, so chain 7 (the same colour as chain 0) can still be told apart.
constexpr std::size_t kPaletteSize = sizeof kPalette / sizeof kPalette[0];

// The stroke of chain i: its colour, dashed once the palette repeats.
std::string chainStroke(std::size_t i) {
  std::string s = "stroke=\"" + chainColour(i) + "\"";
  if (i >= kPaletteSize) s += " stroke-dasharray=\"6,3\"";
  return s;
}

// The pooled per-sample values split into the chains' lengths.
std::vector<std::vector<double>> splitByChain(const std::vector<double>& pooled, const Report& r) {
  // The pooled values are taken to follow r.traces order, and each chain spans as many samples as
  // its logL. A pooled vector that is too short leaves NaN gaps at the end. Values past the summed
  // lengths are dropped.
  std::vector<std::vector<double>> out;
  std::size_t at = 0;
  for (const ChainTrace& t : r.traces) {
    std::vector<double> v;
    for (std::size_t i = 0; i < t.logL.size(); ++i, ++at)
      v.push_back(at < pooled.size() ? pooled[at] : std::nan(""));
    out.push_back(std::move(v));
  }
  return out;
}

// A tick value as its shortest readable text ("0.02", "-1520").
std::string tickText(double t) {
  // The comparison is also true for -0.0, so a zero tick never reaches fmtG and always prints as
  // "0".
  return t == 0 ? std::string("0") : numerics::fmtG(t, 6);
}

}  // namespace

std::string chainColour(std::size_t i) {
  // Chain 9 gets kPalette[2]. Only chainStroke adds the dashes that set a wrapped colour apart.
  return kPalette[i % kPaletteSize];
}

std::vector<TracePanel> tracePanels(const Report& r) {
  std::vector<TracePanel> panels;
  // With no chains, no panel is made at all, even when there are regions or covariates.
  if (r.traces.empty()) return panels;
  TracePanel logL{"loglik", "log-likelihood", "log-likelihood", false, {}};
  for (const ChainTrace& t : r.traces) logL.chains.push_back(t.logL);
  panels.push_back(std::move(logL));
  if (r.analysis > 0) {
    // counts is true here, so traceTicks puts integer ticks on this axis.
    TracePanel n{"n_qtl", "number of QTL", "QTL-number", true, {}};
    for (const ChainTrace& t : r.traces) n.chains.push_back(t.nQtl);
    panels.push_back(std::move(n));
  }
  // nVar is the largest family count over all chains. A single variance gets an unnumbered name,
  // and several are numbered from 1.
  std::size_t nVar = 0;
  for (const ChainTrace& t : r.traces) nVar = std::max(nVar, t.residualVariances.size());
  for (std::size_t k = 0; k < nVar; ++k) {
    const std::string family = std::to_string(k + 1);
    TracePanel v =
        nVar == 1
            ? TracePanel{"residual_variance", "residual variance", "residual-variance", false, {}}
            : TracePanel{"residual_variance_family_" + family,
                         "residual variance, family " + family,
                         "family " + family + " residual-variance",
                         false,
                         {}};
    // A chain without family k gets an all-NaN series as long as its logL. It draws no line but
    // keeps its legend row and colour index.
    for (const ChainTrace& t : r.traces)
      v.chains.push_back(k < t.residualVariances.size()
                             ? t.residualVariances[k]
                             : std::vector<double>(t.logL.size(), std::nan("")));
    panels.push_back(std::move(v));
  }
  // Covariate names come from the user's file: they go into titles only,
  // while file names number the effects.
  for (std::size_t k = 0; k < r.covariates.size(); ++k) {
    const CovariateEffect& e = r.covariates[k];
    // Level "NA" means no level, so a covariate "sex" with level "M" gives "sex:M" and one with
    // level "NA" gives just "sex".
    const std::string term = e.covariate + (e.level == "NA" ? std::string() : ":" + e.level);
    TracePanel p{"covariate_effect_" + std::to_string(k + 1),
                 "covariate effect " + term,
                 "covariate effect " + term,
                 false,
                 {}};
    for (const ChainTrace& t : r.traces) {
      // The loop stops at the first chain that lacks effect k. The size check below then drops the
      // whole panel rather than show part of the chains.
      if (k >= t.covariateEffects.size()) break;
      p.chains.push_back(t.covariateEffects[k]);
    }
    if (p.chains.size() == r.traces.size()) panels.push_back(std::move(p));
  }
  for (const Region& g : r.regions) {
    if (g.position.empty()) continue;  // regions from the intensity files alone
    const std::string number = std::to_string(g.number);
    panels.push_back(
        {"region_" + number + "_position",
         "region " + number + " position, cM on chromosome " + chromosomeName(r, g.chromosome),
         "region " + number + " position", false, splitByChain(g.position, r)});
  }
  return panels;
}

std::vector<double> traceValues(const TracePanel& p) {
  std::vector<double> v;
  for (const std::vector<double>& c : p.chains)
    for (double x : c)
      if (!std::isnan(x)) v.push_back(x);
  return v;
}

std::vector<double> traceTicks(const TracePanel& p) {
  const std::vector<double> v = traceValues(p);
  // No defined value gives no ticks. traceSvg then falls back to 0 and 1.
  if (v.empty()) return {};
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return p.counts ? numerics::countTicks(*lo, *hi, 4) : niceTicks(*lo, *hi, 4);
}

std::string traceSvg(const TracePanel& p, const std::vector<std::string>& labels) {
  std::size_t longest = 0;
  for (const std::string& l : labels) longest = std::max(longest, l.size());
  const double left = 64, right = 14, top = 26, plotH = 150, line = 14;
  // Width grows by 6.5 px for each character of the longest label and is at least 480. A
  // 100-character label gives 64 + 40 + 650 = 754.
  const double w = std::max(480.0, left + 40 + 6.5 * static_cast<double>(longest));
  const double bottom = top + plotH;
  // The 44 px under the plot hold the x ticks and the caption, and each chain adds one 14 px
  // legend row. Two chains give 26 + 150 + 44 + 28 = 248.
  const double h = bottom + 44 + line * static_cast<double>(p.chains.size());
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(w) + "\" height=\"" +
                  px(h) + "\" viewBox=\"0 0 " + px(w) + " " + px(h) + "\">";
  s += svgText(left, 15, p.title, "start", " font-weight=\"bold\"");
  const std::vector<double> values = traceValues(p);
  if (!drawableRange(values)) {
    s += svgText(w / 2, top + plotH / 2, "values too large or not finite: not drawn");
    return s + "</svg>";
  }
  std::size_t n = 1;
  for (const std::vector<double>& c : p.chains) n = std::max(n, c.size());
  const std::vector<double> ticks = values.empty() ? std::vector<double>{0, 1} : traceTicks(p);
  // The first tick maps to the bottom edge and the last to the top.
  const LinearScale y{ticks.front(), ticks.back(), bottom, top};
  // Sample i (counting from 0) is drawn at x = i + 1. The domain is at least 1..2, so a
  // single-sample chain still has a span to map.
  const LinearScale x{1, std::max(2.0, static_cast<double>(n)), left, w - right};
  for (double t : ticks) {
    s += svgLine(left, y(t), w - right, y(t), "stroke=\"#e4e4e4\"");
    s += svgText(left - 5, y(t) + 4, tickText(t), "end");
  }
  for (double t : numerics::countTicks(1, static_cast<double>(n), 5)) {
    // Ticks that countTicks returns outside 1..n are skipped.
    if (t < 1 || t > static_cast<double>(n)) continue;
    s += svgLine(x(t), bottom, x(t), bottom + 4, "stroke=\"#444\"");
    s += svgText(x(t), bottom + 15, tickText(t));
  }
  s += svgLine(left, bottom, w - right, bottom, "stroke=\"#444\"");
  s += svgLine(left, bottom, left, top, "stroke=\"#444\"");
  s += svgText(w - right, bottom + 30, "saved sample", "end", " fill=\"#555\" font-size=\"10\"");
  for (std::size_t c = 0; c < p.chains.size(); ++c) {
    // One path per chain; a sample without a value breaks the line, and a
    // lone value is drawn as a dot by the round line cap.
    std::string d;
    // run counts the defined values in the current segment. For the values 5, NaN, 7, 8 this
    // builds "M..h0M..L..". The zero-length "h0" after a lone point lets the round cap draw it.
    std::size_t run = 0;
    for (std::size_t i = 0; i < p.chains[c].size(); ++i) {
      const double v = p.chains[c][i];
      if (std::isnan(v)) {
        if (run == 1) d += "h0";
        run = 0;
        continue;
      }
      d += run == 0 ? 'M' : 'L';
      d.append(px(x(static_cast<double>(i + 1)))).append(",").append(px(y(v)));
      ++run;
    }
    // The last segment can also end with a single point, so the same check is needed after the
    // loop.
    if (run == 1) d += "h0";
    // An all-NaN chain produces no path but still gets its legend row below.
    if (!d.empty())
      s += "<path fill=\"none\" " + chainStroke(c) +
           " stroke-width=\"1\" stroke-opacity=\"0.8\" stroke-linecap=\"round\" d=\"" + d + "\"/>";
  }
  for (std::size_t c = 0; c < p.chains.size(); ++c) {
    // Legend rows start 44 px below the axis, 14 px apart. The swatch sits 4 px above the text
    // baseline, and chains beyond labels.size() show only their number.
    const double ly = bottom + 44 + line * static_cast<double>(c);
    s += svgLine(left, ly - 4, left + 22, ly - 4, (chainStroke(c) + " stroke-width=\"2\"").c_str());
    std::string label = "chain " + std::to_string(c + 1);
    if (c < labels.size()) label.append(": ").append(labels[c]);
    s += svgText(left + 28, ly, label, "start");
  }
  return s + "</svg>";
}

}  // namespace report
