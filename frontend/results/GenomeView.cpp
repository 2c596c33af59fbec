/*
 * Loads one posterior file per chromosome and the marker positions from the genome file into
 * GenomeCurves. It then lays the chromosomes end to end on one cM axis and paints them under a
 * shared y top. Loading never fails outright: each problem becomes a sentence in notes, and an
 * unreadable chromosome keeps a placeholder, so chr stays indexed by chromosome number minus one.
 * genomeAxis gives the x layout and genomeTop the y scale. paintGenome uses both and serves the
 * widget and image export alike, taking the background colour as an argument.
 */
#include "GenomeView.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "PlotGeometry.h"
#include "formats/datafiles.h"

GenomeCurves loadGenomeCurves(const formats::AnalysisSettings& summary, const QString& dir,
                              bool variance) {
  GenomeCurves g;
  const QDir d(dir);
  QStringList unreadable, empty;
  for (int c = 1; c <= summary.nChr; ++c) {
    // Chromosomes are numbered from 1, while chrLen is indexed from 0 and must hold nChr entries.
    const int length = wholeCM(summary.chrLen[static_cast<size_t>(c - 1)]);
    const QString name = posteriorFileName(c, variance);
    std::ifstream in(d.filePath(name).toLocal8Bit().toStdString());
    PosteriorRows rows;
    PosteriorCurves curves;
    // A file that cannot be opened and one that cannot be parsed both count as unreadable; the
    // placeholder keeps the length so the axis still leaves room for it.
    if (!in || !readPosteriorRows(in, rows).isEmpty()) {
      unreadable << name;
      curves.length = length;
    } else {
      curves = buildCurves(rows, length, summary.binRes, variance);
      // The file was read but holds no replication yet.
      if (curves.nRep == 0) empty << name;
    }
    // nRep is the largest count of any chromosome.
    g.nRep = std::max(g.nRep, curves.nRep);
    g.chr.push_back(std::move(curves));
  }
  if (!unreadable.isEmpty())
    g.notes
        << QStringLiteral("Missing or unreadable: %1.").arg(unreadable.join(QStringLiteral(", ")));
  if (!empty.isEmpty())
    g.notes << QStringLiteral("No replication yet in %1 (the engine may still be running).")
                   .arg(empty.join(QStringLiteral(", ")));
  int fewer = 0;
  for (const PosteriorCurves& c : g.chr)
    if (c.nRep > 0 && c.nRep < g.nRep) ++fewer;
  if (fewer > 0)
    g.notes
        << QStringLiteral("%1 chromosome(s) hold fewer replications than the others.").arg(fewer);
  // The mismatch with nMeta is noted only when some replication exists.
  if (g.nRep > 0 && g.nRep != summary.nMeta)
    g.notes << QStringLiteral("The files hold %1 replications, multAl_in.txt asks for %2.")
                   .arg(g.nRep)
                   .arg(summary.nMeta);

  // The marker ticks come from the genome file read as the engine reads it,
  // against the layout the analysis file declares.
  g.markers.assign(static_cast<size_t>(summary.nChr), {});
  // g.markers was sized to nChr above, so every chromosome has a list even when the genome file
  // fails.
  const QString genomeName = QString::fromStdString(summary.genomeFile);
  QFile gf(d.filePath(genomeName));
  formats::GenomeMarkers markers;
  if (!gf.open(QIODevice::ReadOnly)) {
    g.notes
        << QStringLiteral("No marker ticks: the genome file %1 cannot be opened.").arg(genomeName);
  } else if (const formats::Status s = formats::readGenomeMarkers(
                 gf.readAll().toStdString(), summary.genomeFile, summary.nMarkPerChr, markers);
             !s.ok()) {
    g.notes << QStringLiteral("No marker ticks: ") + QString::fromStdString(s.message).trimmed();
  } else {
    for (size_t k = 0; k < markers.markChr.size(); ++k) {
      const size_t c = static_cast<size_t>(markers.markChr[k]);
      // markChr values index g.markers directly, as 0-based chromosomes; values out of range are
      // dropped.
      if (c < g.markers.size()) g.markers[c].push_back(markers.markPos[k]);
    }
  }
  return g;
}

GenomeAxis genomeAxis(const GenomeCurves& c) {
  GenomeAxis a;
  double sum = 0;
  for (const PosteriorCurves& k : c.chr) sum += std::max(k.length, 1);
  // The gap is 2% of the summed length, at least 1 cM, and none for a single chromosome. For
  // lengths 100 and 150, the sum is 250 and the gap 5, so the starts are 0 and 105 and the total
  // is 255.
  const double gap = c.chr.size() > 1 ? std::max(1.0, sum * 0.02) : 0;
  double x = 0;
  for (const PosteriorCurves& k : c.chr) {
    a.start.push_back(x);
    a.length.push_back(std::max(k.length, 1));
    x += std::max(k.length, 1) + gap;
  }
  // The trailing gap is removed, and the floor of 1 keeps xMap from dividing by zero.
  a.total = std::max(x - gap, 1.0);
  return a;
}

namespace {

// The row drawn for a chromosome, or -1 when it has none.
int rowOf(const GenomeView& v, const PosteriorCurves& c) {
  if (c.nRep < 1) return -1;
  // The code relies on value having an extra row at index nRep when nRep is at least 1.
  if (v.average) return c.nRep;  // the average row follows the replications
  // A replication the chromosome lacks draws nothing for it.
  return v.rep >= 0 && v.rep < c.nRep ? v.rep : -1;
}

}  // namespace

int genomeTop(const GenomeView& v) {
  // The top is at least 15, and stays 15 when nothing is drawn.
  int top = 15;
  if (!v.curves) return top;
  for (const PosteriorCurves& c : v.curves->chr) {
    const int row = rowOf(v, c);
    if (row >= 0) top = std::max(top, rowTop(c, row));
  }
  return top;
}

int paintGenome(QPainter& p, QSize size, const GenomeView& v, const QColor& background) {
  const int W = size.width(), H = size.height();
  p.save();
  // Lines are drawn aliased, on whole pixels.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, 0, W, H), background);
  const QFontMetrics fm = p.fontMetrics();
  PlotFrame f;
  // The left margin fits at least a three-digit label plus the tick.
  f.left = std::max(W / 15, fm.horizontalAdvance(QStringLiteral("100")) + 14);
  f.right = W - 16;
  // Leaves room for the title line when set, then for the y title line.
  f.top = (v.title.isEmpty() ? 6 : fm.height() + 12) + fm.height() + 8;
  // Leaves three text lines below the axis: the chromosome label, its length and the x title.
  f.base = H - 3 * fm.height() - 10;
  const int top = genomeTop(v);

  if (!v.title.isEmpty()) {
    QFont bold = p.font();
    bold.setBold(true);
    p.save();
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 4, W, fm.height() + 4), Qt::AlignHCenter | Qt::AlignTop, v.title);
    p.restore();
  }
  p.setPen(Qt::black);
  if (!v.yTitle.isEmpty()) p.drawText(f.left - 4, f.top - fm.descent() - 6, v.yTitle);
  p.drawLine(f.left, f.base, f.right, f.base);
  p.drawLine(f.left, f.base, f.left, f.top);
  for (int i = 0; i <= 5; ++i) {
    // Six ticks from 0 to top; top 15 gives 0, 3, 6, 9, 12 and 15.
    const double t = top * i / 5.0;
    const int y = posteriorY(f, t, top);
    p.drawLine(f.left - 4, y, f.left, y);
    const QString s = QString::number(t, 'g', 6);
    // The label is centred vertically on the tick.
    p.drawText(f.left - 6 - fm.horizontalAdvance(s), y + fm.ascent() / 2 - 1, s);
  }
  // Without curves only the axes and their ticks are drawn.
  if (!v.curves || v.curves->chr.empty()) {
    p.restore();
    return top;
  }
  const GenomeCurves& g = *v.curves;
  const GenomeAxis axis = genomeAxis(g);
  // Maps axis cM 0..total onto pixels left..right.
  const LinearMap xMap{0, axis.total, static_cast<double>(f.left), static_cast<double>(f.right)};
  for (size_t c = 0; c < g.chr.size(); ++c) {
    const double x0 = axis.start[c];
    const int L = axis.length[c];
    const int px0 = static_cast<int>(std::lround(xMap(x0)));
    const int px1 = static_cast<int>(std::lround(xMap(x0 + L)));
    // Chromosome boundaries: a shaded band on every other chromosome and a
    // dashed line at each end.
    if (c % 2 == 1) p.fillRect(QRect(px0, f.top, px1 - px0, f.base - f.top), QColor(0, 0, 0, 14));
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    p.drawLine(px0, f.top, px0, f.base);
    p.drawLine(px1, f.top, px1, f.base);
    // Marker ticks below the axis.
    p.setPen(QPen(Qt::black, 1));
    if (c < g.markers.size())
      for (double m : g.markers[c]) {
        // Markers are clamped into 0..L so they stay inside their own chromosome's band.
        const int x = static_cast<int>(std::lround(xMap(x0 + std::clamp(m, 0.0, double(L)))));
        p.drawLine(x, f.base, x, f.base + 5);
      }
    const QString label = QStringLiteral("Chr %1").arg(c + 1);
    p.drawText((px0 + px1 - fm.horizontalAdvance(label)) / 2, f.base + 8 + fm.ascent(), label);
    const QString len = QStringLiteral("%1 cM").arg(L);
    // The length label is drawn only when it fits between the boundaries.
    if (fm.horizontalAdvance(len) < px1 - px0)
      p.drawText((px0 + px1 - fm.horizontalAdvance(len)) / 2,
                 f.base + 8 + fm.height() + fm.ascent(), len);
    // The curve, smoothed as in the single-chromosome graph.
    const PosteriorCurves& k = g.chr[c];
    const int row = rowOf(v, k);
    if (row < 0) continue;
    const std::vector<double>& val = k.value[static_cast<size_t>(row)];
    // The average is drawn in blue, a single replication in red.
    p.setPen(QPen(v.average ? QColor(0, 0, 255) : QColor(255, 0, 0), 1));
    QPoint prev;
    // Points run from 1 to the curve's own length. A curve shorter than 2 draws no segment.
    for (int x = 1; x <= k.length; ++x) {
      const QPoint pt(static_cast<int>(std::lround(xMap(x0 + x))),
                      posteriorY(f, smoothedValue(val, x, k.length), top));
      if (x > 1) p.drawLine(prev, pt);
      prev = pt;
    }
  }
  p.setPen(Qt::black);
  const QString xTitle = QStringLiteral("Chromosomes (marker positions ticked), cM");
  // The x title is right-aligned on the bottom line.
  p.drawText(f.right - fm.horizontalAdvance(xTitle), H - fm.descent() - 2, xTitle);
  p.restore();
  return top;
}

GenomePlot::GenomePlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(640, 320);
}

void GenomePlot::setView(const GenomeView& v) {
  view_ = v;
  // Only schedules a repaint; paintEvent does the drawing.
  update();
}

void GenomePlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // On screen the palette's Base colour is the background, while export passes white.
  paintGenome(p, size(), view_, palette().color(QPalette::Base));
}
