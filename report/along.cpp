// Founder effects along the chromosomes: the bin means, their table and the
// page's figures.
#include "report/along.h"

#include <algorithm>
#include <cmath>

#include "numerics/textfmt.h"
#include "report/colours.h"
#include "report/names.h"
#include "report/plotgeom.h"
#include "report/svg.h"
#include "report/writers.h"

namespace report {

namespace {

// Number of bins of a chromosome; the last one may be shorter.
int binCount(double lengthCM, double binCM) {
  // The 1e-9 keeps exact multiples from gaining a spurious bin through rounding: 10 cM in 2 cM
  // bins gives 5, while 5 cM gives 3 with a 1 cM last bin. A zero length still yields one bin.
  return std::max(1, static_cast<int>(std::ceil(lengthCM / binCM - 1e-9)));
}

// Bin of a position, clamped to the chromosome.
int binIndex(double pos, double binCM, int nBins) {
  // Clamping on the double avoids an overflowing int conversion for huge positions. A position of
  // -0.5 floors to -1 and lands in bin 0; a NaN fails both comparisons and also lands in bin 0.
  const double j = std::floor(pos / binCM);  // clamped before the conversion to int
  return j >= nBins - 1 ? nBins - 1 : j > 0 ? static_cast<int>(j) : 0;
}

// Ticks of an axis spanning less than 5 get two decimals; wider axes get whole numbers.
std::string tickText(double t, double span) {
  return numerics::fmtFixed(t, span < 5 ? 2 : 0);
}

}  // namespace

// Returns nothing for no founders or a bin width that is not positive (NaN included). One pass
// sums each founder's value and counts QTL per chromosome bin. A QTL on an unknown chromosome, or
// with a value count other than nPar, is skipped. Bins below max(minDraws, 1) are dropped, and the
// rest come out in chromosome then bin order.
std::vector<AlongBin> effectsAlong(const std::vector<const ChainFile*>& chains,
                                   const std::vector<double>& chrLen, double binCM, int nPar,
                                   int minDraws) {
  std::vector<AlongBin> out;
  if (nPar <= 0 || !(binCM > 0)) return out;
  const std::size_t nf = static_cast<std::size_t>(nPar);
  // [chromosome][bin * nPar + founder] sums of the values, [chromosome][bin] counts.
  std::vector<std::vector<double>> sum(chrLen.size());
  std::vector<std::vector<int>> count(chrLen.size());
  for (std::size_t c = 0; c < chrLen.size(); ++c) {
    const std::size_t nBins = static_cast<std::size_t>(binCount(chrLen[c], binCM));
    sum[c].assign(nBins * nf, 0.0);
    count[c].assign(nBins, 0);
  }
  for (const ChainFile* f : chains)
    for (const ChainSample& s : f->samples)
      for (const ChainQtl& q : s.qtl) {
        if (q.chr < 1 || q.chr > static_cast<int>(chrLen.size()) || q.alVal.size() != nf) continue;
        const std::size_t c = static_cast<std::size_t>(q.chr - 1);
        const std::size_t j =
            static_cast<std::size_t>(binIndex(q.pos, binCM, static_cast<int>(count[c].size())));
        ++count[c][j];
        for (std::size_t p = 0; p < nf; ++p) sum[c][j * nf + p] += q.alVal[p];
      }
  for (std::size_t c = 0; c < chrLen.size(); ++c)
    for (std::size_t j = 0; j < count[c].size(); ++j) {
      const int n = count[c][j];
      if (n < std::max(minDraws, 1)) continue;
      AlongBin b;
      b.chromosome = static_cast<int>(c + 1);
      const double start = static_cast<double>(j) * binCM;
      // The centre of a shortened last bin uses its true width: on 5 cM with 2 cM bins, bin 2
      // starts at 4 and is centred at 4 + 1/2 = 4.5.
      b.positionCM = start + std::min(binCM, chrLen[c] - start) / 2;
      b.nDraws = n;
      for (std::size_t p = 0; p < nf; ++p) b.mean.push_back(sum[c][j * nf + p] / n);
      out.push_back(std::move(b));
    }
  return out;
}

// One row per kept bin and founder, in engine scale without shownEffect, so the file stays
// comparable across unit settings.
std::string effectsAlongTable(const Report& r) {
  if (r.effectsAlong.empty()) return {};
  std::string s = "chromosome\tposition_cM\tfounder\tmean\tn_draws\n";
  for (const AlongBin& b : r.effectsAlong)
    for (std::size_t p = 0; p < b.mean.size(); ++p)
      s += std::to_string(b.chromosome) + "\t" + fmtNum(b.positionCM) + "\t" + std::to_string(p) +
           "\t" + fmtNum(b.mean[p]) + "\t" + std::to_string(b.nDraws) + "\n";
  return s;
}

// The leading 0 forces the axis to include zero, which the zero line drawn in effectsAlongSvg
// relies on; founder means are converted to the trait's units.
std::vector<double> effectsAlongSeries(const Report& r, int chromosome) {
  std::vector<double> values{0};
  for (const AlongBin& b : r.effectsAlong)
    if (b.chromosome == chromosome)
      for (double v : b.mean) values.push_back(shownEffect(r, v));
  return values;
}

// If the chromosome is absent from r.chromosomes, lengthCM stays 0 and the figure becomes the "not
// drawn" notice. Founder count comes from the first bin. The legend widens by 7 px per character
// of the longest founder name.
std::string effectsAlongSvg(const Report& r, int chromosome) {
  std::vector<const AlongBin*> bins;
  for (const AlongBin& b : r.effectsAlong)
    if (b.chromosome == chromosome) bins.push_back(&b);
  if (bins.empty()) return {};
  double lengthCM = 0, binCM = 1;
  for (const Chromosome& c : r.chromosomes)
    if (c.number == chromosome) {
      lengthCM = c.lengthCM;
      binCM = c.binCM;
    }
  const int nPar = static_cast<int>(bins.front()->mean.size());
  std::size_t longest = 0;
  for (int p = 0; p < nPar; ++p) longest = std::max(longest, founderName(r, p).size());
  const double legend = 30 + 7 * static_cast<double>(longest);
  const double w = 640 + legend, h = 240, left = 60, right = 10 + legend, top = 22, bottom = 40;
  const std::string title = "Chr " + chromosomeName(r, chromosome) +
                            ": founder allele effect, posterior mean per bin" + unitSuffix(r);

  const std::vector<double> values = effectsAlongSeries(r, chromosome);
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(w) +
                           "\" height=\"" + px(h) + "\" viewBox=\"0 0 " + px(w) + " " + px(h) +
                           "\">";
  if (!drawableRange(values) || !(lengthCM > 0))
    return head + svgText(10, 13, title, "start") +
           svgText(w / 2, h / 2, "values too large or not finite: not drawn") + "</svg>";
  const double lo = *std::min_element(values.begin(), values.end());
  const double hi = *std::max_element(values.begin(), values.end());
  // A flat series (for example all zeros) would give a zero-height axis; widening it to lo + 1
  // keeps the scale defined.
  const std::vector<double> yt = niceTicks(lo, hi > lo ? hi : lo + 1, 5);
  const std::vector<double> xt = niceTicks(0, lengthCM, 8);
  const LinearScale x{0, lengthCM, left, w - right};
  const LinearScale y{yt.front(), yt.back(), h - bottom, top};
  std::string s = head;
  for (double t : yt) {
    s += svgLine(left, y(t), w - right, y(t), "class=\"grid\"");
    s += svgText(left - 4, y(t) + 4, tickText(t, yt.back() - yt.front()), "end");
  }
  s += svgLine(left, y(yt.front()), left, y(yt.back()), "class=\"axis\"");
  s += svgLine(left, y(0), w - right, y(0), "class=\"axis\"");
  // niceTicks may run past the chromosome's end; those ticks are skipped.
  for (double t : xt)
    if (t <= lengthCM) {
      s += svgLine(x(t), h - bottom, x(t), h - bottom + 4, "class=\"axis\"");
      s += svgText(x(t), h - bottom + 16, tickText(t, lengthCM));
    }
  for (const Chromosome& c : r.chromosomes)
    if (c.number == chromosome)
      for (double m : c.markersCM)
        s += svgLine(x(m), h - bottom - 6, x(m), h - bottom, "class=\"tick\"");
  for (int p = 0; p < nPar; ++p) {
    const std::string colour = seriesColour(p);
    // Founders beyond the ten colours are drawn dashed.
    const std::string dash = p >= kSeriesColourCount ? " stroke-dasharray=\"5,3\"" : "";
    std::string pts;
    // The initial value is never read for the gap test, since the point list starts empty.
    double last = -1;
    for (const AlongBin* b : bins) {
      const double v = shownEffect(r, b->mean[static_cast<std::size_t>(p)]);
      // A left-out bin between two kept ones breaks the line.
      if (!pts.empty() && b->positionCM - last > 1.5 * binCM) {
        s += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"" + dash +
             " points=\"" + pts + "\"/>";
        pts.clear();
      }
      pts += px(x(b->positionCM)) + "," + px(y(v)) + " ";
      // Hovering a point tells its value and the number of sampled QTL behind it.
      s += "<circle cx=\"" + px(x(b->positionCM)) + "\" cy=\"" + px(y(v)) + "\" r=\"2\" fill=\"" +
           colour + "\"><title>" +
           htmlEscape(founderName(r, p) + " at " + fmtNum(b->positionCM) + " cM: " + fmtNum(v) +
                      ", " + std::to_string(b->nDraws) + " sampled QTL") +
           "</title></circle>";
      last = b->positionCM;
    }
    // Flushes the last run of points, which the loop only emits at a gap.
    s += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"" + dash +
         " points=\"" + pts + "\"/>";
    // Legend entries stack 14 px apart, starting at the plot's top.
    const double ly = top + 14.0 * p;
    s += "<line x1=\"" + px(w - legend + 4) + "\" y1=\"" + px(ly) + "\" x2=\"" +
         px(w - legend + 22) + "\" y2=\"" + px(ly) + "\" stroke=\"" + colour +
         "\" stroke-width=\"2\"" + dash + "/>";
    s += svgText(w - legend + 26, ly + 4, founderName(r, p), "start");
  }
  s += svgText(left, 13, title, "start");
  s += svgText((left + w - right) / 2, h - 6, "position, cM");
  return s + "</svg>";
}

// Chromosomes without kept bins are skipped. The help text reads binCM from the first chromosome,
// which exists whenever any figure was made. files is optional; each figure is also recorded there
// when it is given.
std::string effectsAlongHtml(const Report& r, std::vector<Figure>* files) {
  std::string figures;
  for (const Chromosome& c : r.chromosomes) {
    const std::string svg = effectsAlongSvg(r, c.number);
    if (svg.empty()) continue;
    // Files are numbered, not named: chromosome names come from the user.
    if (files) files->push_back({"effects_along_chr" + std::to_string(c.number), svg});
    figures += svg;
  }
  if (figures.empty()) return {};
  return "<h2>Founder effects along the chromosomes</h2>\n<p class=\"help\">Per bin of " +
         htmlEscape(fmtNum(r.chromosomes.front().binCM)) +
         " cM, each founder's allele value averaged over the samples with a QTL in the bin "
         "(values centred on the founders' mean). Bins with fewer than " +
         std::to_string(kMinAlongDraws) +
         " sampled QTL are left out; effects_along.tsv gives each bin's number of sampled "
         "QTL.</p>\n" +
         figures + "\n";
}

}  // namespace report
