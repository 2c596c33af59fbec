// report.html: one self-contained page. Every plot is inline SVG; the page
// loads nothing (no scripts, fonts, images or style sheets from elsewhere).
#include <algorithm>
#include <cmath>

#include "numerics/textfmt.h"
#include "report/along.h"
#include "report/chaindiag.h"
#include "report/glossary.h"
#include "report/names.h"
#include "report/plotgeom.h"
#include "report/svg.h"
#include "report/traces.h"
#include "report/writers.h"

namespace report {

namespace {

// Formats x with d decimals, or "NA" for NaN and infinities. When rounding leaves only a sign,
// zeros and a point, the sign is dropped: -0.0004 at 3 places gives "-0.000" from the formatter
// and "0.000" on the page.
std::string fixed(double x, int d) {
  if (!std::isfinite(x)) return "NA";
  std::string s = numerics::fmtFixed(x, d);
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// The frame of a plot whose values cannot be drawn, with a line saying so.
std::string undrawable(double w, double h, const std::string& title) {
  // Keeps the width and height of the plot it stands for, so the page layout does not shift when a
  // plot cannot be drawn.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(w) + "\" height=\"" + px(h) +
         "\">" + svgText(10, 13, title, "start") +
         svgText(w / 2, h / 2, "values too large or not finite: not drawn") + "</svg>";
}

// Left y axis with grid lines across the plot width.
std::string yAxis(const LinearScale& y, const std::vector<double>& ticks, double x0, double x1) {
  // Each tick gets a grid line across the plot and a right-aligned label 4 px left of the axis.
  // Labels get 2 decimals when the tick span is below 5 (0 to 0.8 shows "0.40") and none otherwise
  // (0 to 20 shows "10"). ticks must not be empty, since front and back are read.
  std::string s;
  for (double t : ticks) {
    s += svgLine(x0, y(t), x1, y(t), "class=\"grid\"");
    s += svgText(x0 - 4, y(t) + 4, fixed(t, std::fabs(ticks.back() - ticks.front()) < 5 ? 2 : 0),
                 "end");
  }
  s += svgLine(x0, y(ticks.front()), x0, y(ticks.back()), "class=\"axis\"");
  return s;
}

// Genome-wide intensity: chromosomes side by side on one y scale, marker
// ticks under the axis, regions shaded, the prior intensity dashed.
std::string intensityPlot(const Report& r) {
  // The region numbers sit in the top margin, above the plot area, so that
  // no peak runs through them.
  const double w = 960, h = 314, left = 50, right = 10, top = 24, bottom = 50;
  // Checks the same series that undrawablePlots checks, so any plot replaced here is also named in
  // that list.
  if (!drawableRange(intensitySeries(r))) return undrawable(w, h, "QTL per 100 cM");
  // Chromosomes are separated by 2% of the genome length, but never less than 1 cM. A 1000 cM
  // genome on 5 chromosomes gets 20 cM gaps and a total axis of 1000 + 4 × 20 = 1080 cM. With no
  // chromosomes the max with 0 leaves the total at genomeCM.
  const double gap = std::max(r.genomeCM * 0.02, 1.0);
  const double total =
      r.genomeCM + gap * std::max<double>(0, static_cast<double>(r.chromosomes.size()) - 1);
  // priorDensity is per cM, so times 100 it is the prior line in QTL per 100 cM. Starting the
  // scale at twice that keeps the dashed line at mid-height or lower, even when every bin stays
  // below the prior. The loop then raises the scale to the highest bin.
  double ymax = r.priorDensity * 100 * 2;
  for (const Chromosome& c : r.chromosomes)
    for (double v : c.intensity) ymax = std::max(ymax, v);
  // Falls back to 1 when the prior and every bin are zero or negative, so niceTicks gets a
  // non-empty range.
  if (!(ymax > 0)) ymax = 1;
  const std::vector<double> ticks = niceTicks(0, ymax, 5);
  const LinearScale x{0, total, left, w - right};
  // The pixel range runs from bottom to top, so larger values sit higher on the page.
  const LinearScale y{0, ticks.back(), h - bottom, top};
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(w) + "\" height=\"" +
                  px(h) + "\" viewBox=\"0 0 " + px(w) + " " + px(h) + "\">";
  s += yAxis(y, ticks, left, w - right);
  s += svgText(14, (top + h - bottom) / 2, "QTL per 100 cM", "middle",
               " transform=\"rotate(-90 14 " + px((top + h - bottom) / 2) + ")\"");
  // offset is where the current chromosome starts on the shared axis. It grows by the chromosome's
  // length plus one gap, and region, bin and marker positions are added to it.
  double offset = 0;
  for (const Chromosome& c : r.chromosomes) {
    // Regions are shaded before the curve so the curve is drawn over them.
    for (const Region& g : r.regions)
      if (g.chromosome == c.number)
        s += svgRect(x(offset + g.startCM), top, x(offset + g.endCM) - x(offset + g.startCM),
                     h - bottom - top, "class=\"region\"");
    std::string pts;
    // Draws the intensity as a step curve. Each bin becomes a flat segment from its start to its
    // end, and the polyline joins neighbouring bins with vertical steps. The last bin is clipped
    // to the chromosome's length: with binCM 2 and length 7, bin 3 spans 6 to 7 cM.
    for (std::size_t j = 0; j < c.intensity.size(); ++j) {
      const double a = offset + static_cast<double>(j) * c.binCM;
      const double b = offset + std::min(static_cast<double>(j + 1) * c.binCM, c.lengthCM);
      pts += px(x(a)) + "," + px(y(c.intensity[j])) + " " + px(x(b)) + "," + px(y(c.intensity[j])) +
             " ";
    }
    // A chromosome with no bins gets no curve but still gets its axis, ticks and name.
    if (!pts.empty()) s += "<polyline class=\"curve\" points=\"" + pts + "\"/>";
    s += svgLine(x(offset), h - bottom, x(offset + c.lengthCM), h - bottom, "class=\"axis\"");
    for (double m : c.markersCM)
      s += svgLine(x(offset + m), h - bottom + 2, x(offset + m), h - bottom + 9, "class=\"tick\"");
    s += svgText(x(offset + c.lengthCM / 2), h - bottom + 24, "Chr " + chromosomeName(r, c.number));
    // Region numbers go in the top margin at each region's mode, above the tallest possible peak.
    for (const Region& g : r.regions)
      if (g.chromosome == c.number)
        s += svgText(x(offset + g.modeCM), top - 6, std::to_string(g.number), "middle",
                     " class=\"label\"");
    offset += c.lengthCM + gap;
  }
  // The dashed prior line is drawn last, over the curve, and only when the prior is positive.
  if (r.priorDensity > 0)
    s += svgLine(left, y(r.priorDensity * 100), w - right, y(r.priorDensity * 100),
                 "class=\"prior\"");
  s += svgText(w - right, h - 6, "dashed: prior intensity; shaded: regions; ticks: markers", "end",
               " class=\"small\"");
  return s + "</svg>";
}

std::string numberPlot(const Report& r) {
  const double barW = 14, left = 50, top = 10, h = 220, bottom = 40;
  // The width grows by 38 px per row (two 14 px bars and a 10 px space), plus the left margin and
  // a 120 px legend. Five rows give 50 + 20 + 190 + 120 = 380 px.
  const double w = left + 20 + static_cast<double>(r.numberRows.size()) * (2 * barW + 10) + 120;
  double ymax = 0;
  // A non-finite posterior counts as 0 for the scale, while the prior enters as it is.
  for (const NumberRow& n : r.numberRows)
    ymax = std::max({ymax, std::isfinite(n.posterior) ? n.posterior : 0.0, n.prior});
  const std::vector<double> ticks = niceTicks(0, ymax > 0 ? ymax : 1, 4);
  const LinearScale y{0, ticks.back(), h - bottom, top};
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(w) + "\" height=\"" + px(h) + "\">";
  // The axis stops 120 px short of the right edge, which leaves the room for the legend.
  s += yAxis(y, ticks, left, w - 120);
  double x = left + 10;
  for (const NumberRow& n : r.numberRows) {
    // A non-finite posterior draws no bar, but its prior bar is still drawn. Bar height is y(0) -
    // y(v) because the y scale is inverted.
    if (std::isfinite(n.posterior))
      s += svgRect(x, y(n.posterior), barW, y(0) - y(n.posterior), "class=\"post\"");
    s += svgRect(x + barW, y(n.prior), barW, y(0) - y(n.prior), "class=\"priorbar\"");
    s += svgText(x + barW, h - bottom + 16, std::to_string(n.nQtl));
    x += 2 * barW + 10;
  }
  s += svgText((left + x) / 2, h - 6, "number of QTL");
  s += svgRect(w - 110, top, 12, 12, "class=\"post\"") +
       svgText(w - 92, top + 10, "posterior", "start");
  s += svgRect(w - 110, top + 20, 12, 12, "class=\"priorbar\"") +
       svgText(w - 92, top + 30, "prior", "start");
  return s + "</svg>";
}

// A region's founder effects in the trait's own units.
std::vector<FounderEffect> shownEffects(const std::vector<FounderEffect>& effects,
                                        const Report& r) {
  // Works on a copy: the founder index is kept and mean, low and high are converted by
  // shownEffect.
  std::vector<FounderEffect> shown = effects;
  for (FounderEffect& e : shown) {
    e.mean = shownEffect(r, e.mean);
    e.low = shownEffect(r, e.low);
    e.high = shownEffect(r, e.high);
  }
  return shown;
}

std::string effectPlot(const Region& g, const Report& r) {
  const int nPar = r.nPar;
  const double left = 55, top = 10, h = 220, bottom = 40, step = 34;
  // Wide enough for the axis title with the trait's units.
  const std::string title = "founder: allele effect, mean and interval" + unitSuffix(r);
  // The width is the largest of three needs: one 34 px column per founder, a 290 px minimum, and
  // about 6 px per title character. With 8 founders the first gives 55 + 272 + 20 = 347 px.
  const double w =
      std::max({left + step * nPar + 20, 290.0, 40.0 + 6.0 * static_cast<double>(title.size())});
  // The check runs on the stored effects, while the plot draws them after conversion by
  // shownEffects.
  if (!drawableRange(effectSeries(g))) return undrawable(w, h, "founder allele effects");
  const std::vector<FounderEffect> effects = shownEffects(g.effects, r);
  // lo and hi start at 0 so zero is always on the scale and the zero line stays inside the plot.
  // Non-finite bounds are skipped. If every bound is 0, the scale runs from 0 to 1.
  double lo = 0, hi = 0;
  for (const FounderEffect& e : effects) {
    if (std::isfinite(e.low)) lo = std::min(lo, e.low);
    if (std::isfinite(e.high)) hi = std::max(hi, e.high);
  }
  const std::vector<double> ticks = niceTicks(lo, hi > lo ? hi : lo + 1, 5);
  const LinearScale y{ticks.front(), ticks.back(), h - bottom, top};
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(w) + "\" height=\"" + px(h) + "\">";
  s += yAxis(y, ticks, left, w - 10);
  s += svgLine(left, y(0), w - 10, y(0), "class=\"axis\"");
  for (const FounderEffect& e : effects) {
    // Founder f is drawn in column f, centred half a step in.
    const double x = left + step * (e.founder + 0.5);
    s += svgLine(x, y(e.low), x, y(e.high), "class=\"interval\"");
    s += "<circle cx=\"" + px(x) + "\" cy=\"" + px(y(e.mean)) + "\" r=\"4\" class=\"point\"/>";
    s += svgText(x, h - bottom + 16, founderName(r, e.founder));
  }
  s += svgText((left + w) / 2, h - 6, title);
  return s + "</svg>";
}

std::string sharingPlot(const Region& g, const Report& r) {
  const int nPar = r.nPar;
  // Room on the left for the longest founder name.
  std::size_t longest = 0;
  for (int a = 0; a < nPar; ++a) longest = std::max(longest, founderName(r, a).size());
  // Cells are 30 px for up to 12 founders. Beyond that they shrink so that the matrix stays about
  // 360 px wide, but never below 8 px: 20 founders give 18 px, 60 give 8 px. The left margin
  // allows 7.5 px per character of the longest founder name, at least 30 px.
  const double cell = nPar <= 12 ? 30 : std::max(8.0, 360.0 / nPar), top = 24;
  const double left = std::max(30.0, 10.0 + 7.5 * static_cast<double>(longest));
  const double w = left + cell * nPar + 10, h = top + cell * nPar + 26;
  // Every cell starts at 1.0, so the diagonal and any pair without a sharing entry show as
  // certainly sharing an allele. Each entry is written at both [a][b] and [b][a], which keeps the
  // matrix symmetric. Founder indices are used directly as offsets and must lie in 0 to nPar-1.
  std::vector<double> p(static_cast<std::size_t>(nPar * nPar), 1.0);
  for (const PairSharing& s : g.sharing) {
    p[static_cast<std::size_t>(s.founderA * nPar + s.founderB)] = s.pSame;
    p[static_cast<std::size_t>(s.founderB * nPar + s.founderA)] = s.pSame;
  }
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(w) + "\" height=\"" + px(h) + "\">";
  for (int a = 0; a < nPar; ++a) {
    s += svgText(left - 4, top + cell * (a + 0.5) + 4, founderName(r, a), "end");
    s += svgText(left + cell * (a + 0.5), top - 6, founderName(r, a));
    for (int b = 0; b < nPar; ++b) {
      const double v = p[static_cast<std::size_t>(a * nPar + b)];
      // The shade runs from 255 (white) at p = 0 to 55 at p = 1 with blue held at 255: p = 0.5
      // gives rgb(155,155,255).
      const int shade = static_cast<int>(std::lround(255 - 200 * v));
      char fill[64];
      std::snprintf(fill, sizeof fill, "fill=\"rgb(%d,%d,255)\" class=\"cell\"", shade, shade);
      s += svgRect(left + cell * b, top + cell * a, cell, cell, fill);
      // Numbers are printed only at the 30 px cell size. Values above 0.6 are printed in white
      // because those cells are dark.
      if (nPar <= 12)
        s += svgText(left + cell * (b + 0.5), top + cell * (a + 0.5) + 4, fixed(v, 2), "middle",
                     v > 0.6 ? " class=\"light\"" : " class=\"small\"");
    }
  }
  s += svgText(left + cell * nPar / 2, h - 6, "P(same allele)");
  return s + "</svg>";
}

// Records a figure of the page under its file name (figures.h) when figures
// are collected, and returns it for the page.
std::string figure(std::vector<Figure>* figures, const std::string& name, std::string svg) {
  // With no list given the figure is only returned, so the page can be built without collecting
  // files.
  if (figures) figures->push_back({name, svg});
  return svg;
}

// The class names here are the ones the plot and table code passes to the svg helpers and cells.
// Renaming a class means changing it in both places.
const char* kStyle = R"(<style>
body{font-family:sans-serif;margin:24px;color:#222;max-width:1000px}
h1{font-size:22px}h2{font-size:18px;margin-top:28px;border-bottom:1px solid #ccc}h3{font-size:15px}
table{border-collapse:collapse;font-size:13px;margin:8px 0}td,th{border:1px solid #ccc;padding:3px 7px;text-align:right}
th{background:#f2f2f2}td.l,th.l{text-align:left}.note{color:#8a4b00}.ok{color:#126b12;font-weight:bold}.bad{color:#a01010;font-weight:bold}
svg{font-size:11px;display:block;margin:6px 0}.grid{stroke:#e4e4e4}.axis{stroke:#444}.tick{stroke:#777}
.curve{fill:none;stroke:#1f5fa8;stroke-width:1.5}.region{fill:#ffd38a;opacity:0.55}.prior{stroke:#a01010;stroke-dasharray:5,4}
.post{fill:#1f5fa8}.priorbar{fill:#c8c8c8}.interval{stroke:#1f5fa8;stroke-width:2}.point{fill:#a01010}
.cell{stroke:#fff}.light{fill:#fff}.small{fill:#555;font-size:10px}.label{font-weight:bold;fill:#8a4b00}
dl.glossary{font-size:13px}dl.glossary dt{font-weight:bold;margin-top:6px}dl.glossary dd{margin-left:18px}
.help{font-size:13px;color:#444}.panels{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start}
</style>)";

// A region's founder effects as numbers, with the contrasts against the
// reference founder when they were asked for.
std::string effectTable(const Region& g, const Report& r) {
  // Contrast columns appear only when there is one contrast per effect and at least one of them.
  // Row i then pairs contrasts[i] with effects[i] by position.
  const bool vs = g.contrasts.size() == g.effects.size() && !g.contrasts.empty();
  const std::vector<FounderEffect> effects = shownEffects(g.effects, r);
  const std::vector<FounderEffect> contrasts = shownEffects(g.contrasts, r);
  // The unit suffix is escaped here because it is joined into raw markup, unlike text that goes
  // through cell.
  std::string s = "<table><tr><th>founder</th><th>effect" + htmlEscape(unitSuffix(r)) +
                  "</th><th>interval</th>";
  if (vs)
    s += "<th>vs founder " + htmlEscape(founderName(r, r.options.referenceFounder)) +
         "</th><th>interval</th>";
  s += "</tr>";
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const FounderEffect& e = effects[i];
    s += "<tr><td>" + htmlEscape(founderName(r, e.founder)) + "</td><td>" + fixed(e.mean, 3) +
         "</td><td>" + fixed(e.low, 3) + " - " + fixed(e.high, 3) + "</td>";
    if (vs)
      s += "<td>" + fixed(contrasts[i].mean, 3) + "</td><td>" + fixed(contrasts[i].low, 3) + " - " +
           fixed(contrasts[i].high, 3) + "</td>";
    s += "</tr>";
  }
  return s + "</table>";
}

// A region's variance explained with its interval: "0.21 (0.15 - 0.27)".
std::string explainedText(const Region& g) {
  // Only the mean decides NA for the whole text; a non-finite bound still prints as "NA" inside
  // the interval through fixed.
  if (!std::isfinite(g.explainedMean)) return "NA";
  return fixed(g.explainedMean, 3) + " (" + fixed(g.explainedLow, 3) + " - " +
         fixed(g.explainedHigh, 3) + ")";
}

// How to read the Bayes factors, their bounds and NA, and the two variances.
std::string bayesFactorHelp(const Report& r) {
  // A share of 0 or 1 among N samples is treated like one sample in 2N, so with even prior odds
  // the bound is 2 ln(2N). 1000 samples give 2 ln 2000, about 15.2. With no samples the bound is
  // "NA".
  const std::string bound =
      r.nSamples > 0 ? fixed(2 * std::log(2.0 * r.nSamples), 1) : std::string("NA");
  return "<p class=\"help\">2 ln BF compares posterior and prior odds: above 2 the data "
         "favour the larger number of QTL (or the region's QTL) positively, above 6 strongly, "
         "above 10 very strongly; a negative value favours the alternative as much. A share of "
         "0 or 1 among the " +
         std::to_string(r.nSamples) + " samples supports no more than one sample in " +
         std::to_string(2 * r.nSamples) +
         " would, so such a value is a bound (&gt;= or &lt;=, about " + bound +
         " for even prior odds), not a measurement. NA: the factor rests on fewer than " +
         std::to_string(kMinBfSamples) +
         " samples on one side, too few to measure it. Variance explained: per sample, the "
         "variance of the QTL's genotypic values among the progeny of each family under its "
         "cross type, pooled over the families, over the trait's variance within families. "
         "Allele-effect variance: the sampler's variance of the allele values (Sig(q)^2), a "
         "scale of the effects that is not a share of the trait variance and can exceed "
         "it.</p>\n";
}

// Escapes its text, so callers pass plain text. leftAlign adds class "l", which the style sheet
// aligns left.
std::string cell(const std::string& s, bool leftAlign = false) {
  return std::string(leftAlign ? "<td class=\"l\">" : "<td>") + htmlEscape(s) + "</td>";
}

}  // namespace

std::vector<double> intensitySeries(const Report& r) {
  // Holds 0 and the prior line as well as every bin, because the plot's axis starts at 0 and draws
  // the prior line. The range check therefore covers every value the plot scales.
  std::vector<double> v{0, r.priorDensity * 100};
  for (const Chromosome& c : r.chromosomes)
    v.insert(v.end(), c.intensity.begin(), c.intensity.end());
  return v;
}

std::vector<double> effectSeries(const Region& g) {
  // Holds 0 because effectPlot always keeps zero on its axis.
  std::vector<double> v{0};
  for (const FounderEffect& e : g.effects) v.insert(v.end(), {e.mean, e.low, e.high});
  return v;
}

// Names, in words for the page, every plot that would be replaced by the "not drawn" frame. The
// tests match where the page draws them: the intensity only for analysis > 0, and region effects
// only for regions that have effects.
std::vector<std::string> undrawablePlots(const Report& r) {
  std::vector<std::string> names;
  if (r.analysis > 0 && !drawableRange(intensitySeries(r))) names.push_back("the QTL intensity");
  for (const Region& g : r.regions)
    if (!g.effects.empty() && !drawableRange(effectSeries(g)))
      names.push_back("the founder effects of region " + std::to_string(g.number));
  for (const Chromosome& c : r.chromosomes)
    if (!drawableRange(effectsAlongSeries(r, c.number)))
      names.push_back("the founder effects along chromosome " + chromosomeName(r, c.number));
  // A trace no axis can show is named after the chains that make it so, or
  // as a whole when only their values together do.
  for (const TracePanel& p : tracePanels(r)) {
    if (drawableRange(traceValues(p))) continue;
    bool named = false;
    // Tests each chain's values on their own and names each chain that cannot be drawn. The chain
    // at position c takes its label from r.traces at the same position.
    for (std::size_t c = 0; c < p.chains.size() && c < r.traces.size(); ++c) {
      TracePanel one = p;
      one.chains = {p.chains[c]};
      if (drawableRange(traceValues(one))) continue;
      names.push_back("the " + p.noun + " trace of " + r.traces[c].label);
      named = true;
    }
    // When every chain can be drawn alone but not together, the trace as a whole is named.
    if (!named) names.push_back("the " + p.noun + " trace");
  }
  return names;
}

// Sections follow in a fixed order: header, notes and verdict; then, for analysis > 0, intensity,
// scan, number of QTL and regions; then effects along chromosomes, covariates, convergence,
// acceptance, traces, settings and glossary. Each figure is added to figures when that is
// non-null.
std::string reportHtml(const Report& r, std::vector<Figure>* figures) {
  std::string s =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>QTL report</title>";
  s += kStyle;
  // The trait label appears in the heading only when names were found.
  s += "</head><body>\n<h1>QTL report, analysis type " + std::to_string(r.analysis) +
       (r.namesFound ? ", trait " + htmlEscape(formats::traitLabel(r.names)) : std::string()) +
       "</h1>\n<p>Run folder(s) ";
  for (std::size_t i = 0; i < r.folders.size(); ++i)
    s += (i ? ", " : "") + htmlEscape(r.folders[i]);
  s += ": " + std::to_string(r.nChains) + " saved chain(s), " + std::to_string(r.nSamples) +
       " saved sample(s), " + std::to_string(r.nPar) + " founders, genome " + fixed(r.genomeCM, 1) +
       " cM.</p>\n";
  for (const std::string& n : r.notes) s += "<p class=\"note\">" + htmlEscape(n) + "</p>\n";
  // The verdict takes class "ok" or "bad" from the converged flag, which shows as green or red.
  s += std::string("<p class=\"") + (r.converged ? "ok" : "bad") + "\">" + htmlEscape(r.verdict) +
       "</p>\n";
  if (r.analysis > 0) {
    s += "<h2>QTL intensity along the genome</h2>\n" +
         figure(figures, "intensity", intensityPlot(r)) + "\n";
    s += scanSection(r, figures);
    s +=
        "<h2>Number of QTL</h2>\n<div class=\"panels\">" + figure(figures, "n_qtl", numberPlot(r)) +
        "<table><tr><th>n_qtl</th><th>posterior</th><th>prior</th><th>2 ln BF (k vs k-1)</th></tr>";
    for (const NumberRow& n : r.numberRows)
      s += "<tr>" + cell(std::to_string(n.nQtl)) + cell(fixed(n.posterior, 3)) +
           cell(fixed(n.prior, 3)) + cell(bfText(n.twoLnBf, n.twoLnBfBound, 2)) + "</tr>";
    s += "</table></div>\n" + bayesFactorHelp(r) + "<h2>QTL regions</h2>\n";
    // An empty region list gets a sentence instead of a table, and no per-region sections follow.
    if (r.regions.empty())
      s += "<p>No region reaches the listed probability.</p>\n";
    else {
      // The HPD column heading takes its level from the options: 0.95 shows as "95% HPD".
      s += "<table><tr><th>region</th><th>chr</th><th>span, cM</th><th>mode</th><th>mean</th><th>" +
           fixed(r.options.level * 100, 0) +
           "% HPD</th><th>P(QTL)</th><th>prior</th><th>2 ln BF</th><th>variance "
           "explained</th><th>allele-effect variance</th><th>alleles</th><th "
           "class=\"l\">partition</th></tr>";
      for (const Region& g : r.regions)
        s += "<tr>" + cell(std::to_string(g.number)) + cell(chromosomeName(r, g.chromosome)) +
             cell(fixed(g.startCM, 1) + " - " + fixed(g.endCM, 1)) + cell(fixed(g.modeCM, 1)) +
             cell(fixed(g.meanCM, 1)) + cell(fixed(g.hpdLowCM, 1) + " - " + fixed(g.hpdHighCM, 1)) +
             cell(fixed(g.posteriorProb, 3)) + cell(fixed(g.priorProb, 3)) +
             cell(bfText(g.twoLnBf, g.twoLnBfBound, 2)) + cell(explainedText(g)) +
             cell(std::isfinite(g.varianceMean) ? fmtNum(shownVariance(r, g.varianceMean)) : "NA") +
             cell(g.nAllelesMode > 0 ? std::to_string(g.nAllelesMode) : "NA") +
             cell(g.bestPartition.empty()
                      ? "NA"
                      : partitionText(g.bestPartition) + " (" + fixed(g.bestPartitionProb, 2) + ")",
                  true) +
             "</tr>";
      s += "</table>\n";
    }
    // Detail sections are written only for regions with effects. Figure names carry the region
    // number, so each region's files stay distinct.
    for (const Region& g : r.regions) {
      if (g.effects.empty()) continue;
      s += "<h3>Region " + std::to_string(g.number) + ": chromosome " +
           htmlEscape(chromosomeName(r, g.chromosome)) + ", region span " + fixed(g.startCM, 1) +
           " - " + fixed(g.endCM, 1) + " cM, " + fixed(r.options.level * 100, 0) +
           "% HPD interval " + fixed(g.hpdLowCM, 1) + " - " + fixed(g.hpdHighCM, 1) +
           " cM</h3>\n<p>Number of alleles (posterior): " +
           htmlEscape(alleleNumberText(g.nAlleles)) + "; most probable partition " +
           htmlEscape(partitionText(g.bestPartition)) + " (" + fixed(g.bestPartitionProb, 2) +
           ")</p>\n<div class=\"panels\">" +
           figure(figures, "effects_region_" + std::to_string(g.number), effectPlot(g, r)) +
           figure(figures, "sharing_region_" + std::to_string(g.number), sharingPlot(g, r)) +
           effectTable(g, r) + "</div>\n";
    }
  }
  s += effectsAlongHtml(r, figures);
  s += covariateHtml(r);
  // The convergence table and chain numbers appear only when there are convergence rows.
  if (!r.convergence.empty()) {
    s += "<h2>Convergence</h2>\n<table><tr><th class=\"l\">parameter</th><th>R-hat</th><th>ESS "
         "bulk</th><th>ESS tail</th><th class=\"l\">remark</th></tr>";
    for (const ConvergenceRow& c : r.convergence)
      s += "<tr>" + cell(c.parameter, true) + cell(fixed(c.rhat, 3)) + cell(fixed(c.essBulk, 0)) +
           cell(fixed(c.essTail, 0)) + cell(c.remark, true) + "</tr>";
    s += "</table>\n" + chainNumbersHtml(r);
  }
  if (!r.acceptance.empty()) {
    s += "<h3>Acceptance rates</h3>\n<table><tr><th class=\"l\">analysis</th><th>likeMu</th>";
    // The header has kAcceptCount rate columns, while each row prints every value in a.rates. The
    // columns line up only when the two counts agree.
    for (int k = 0; k < kAcceptCount; ++k) s += std::string("<th>") + acceptRateLabel(k) + "</th>";
    s += "</tr>";
    for (const AcceptRow& a : r.acceptance) {
      s += "<tr>" + cell(a.source, true) + cell(fixed(a.likeMu, 2));
      for (double v : a.rates) s += cell(fixed(v, 3));
      s += "</tr>";
    }
    s += "</table>\n";
  }
  if (!r.traces.empty()) {
    std::vector<std::string> labels;
    for (const ChainTrace& t : r.traces) labels.push_back(t.label);
    const std::vector<TracePanel> panels = tracePanels(r);
    // The note on position traces is added only when some panel's name ends in "_position".
    const bool positions = std::any_of(panels.begin(), panels.end(), [](const TracePanel& p) {
      return p.name.ends_with("_position");
    });
    s += "<h2>Traces</h2>\n<p class=\"help\">Every chain in its own colour on one scale per "
         "parameter: chains that sample the same posterior overlap; a chain apart from the others "
         "is what raises R-hat.";
    if (positions) s += " A region's position is drawn in the samples that hold its QTL.";
    s += "</p>\n<div class=\"panels\">";
    // Each trace panel is saved as a figure named "trace_" plus the panel's name.
    for (const TracePanel& p : panels) s += figure(figures, "trace_" + p.name, traceSvg(p, labels));
    s += "</div>\n";
  }
  s += settingsHtml(r) + glossaryHtml();
  s += "</body></html>\n";
  return s;
}

}  // namespace report
