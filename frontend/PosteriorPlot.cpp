/*
 * Paints the posterior curves of one chromosome. paintPosterior fills the background, then draws
 * the axes, the ticks and the x caption through the frame and the mappings of PlotGeometry. It
 * then draws the curves of the view's mode: every replication with a legend, the average row, or
 * one chosen replication. It returns the y-axis top it used. viewTop takes that top from the
 * curves' allTop or avgTop, or computes it for the one row in single mode. PosteriorPlot keeps a
 * copy of the view and paints it on each paint event, using the window colour as background.
 */
#include "PosteriorPlot.h"

#include <QPainter>
#include <QPen>

#include "PlotGeometry.h"

namespace {

const QColor kTable[16] = {
    QColor(0, 0, 0),       QColor(0, 0, 255),     QColor(0, 0, 128),   QColor(0, 255, 0),
    QColor(0, 128, 0),     QColor(0, 255, 255),   QColor(0, 128, 128), QColor(255, 0, 0),
    QColor(128, 0, 0),     QColor(255, 0, 255),   QColor(128, 0, 128), QColor(255, 255, 0),
    QColor(128, 128, 0),   QColor(128, 128, 128), QColor(192, 192, 192), QColor(255, 255, 255),
};

QString tickText(double v) { return QString::number(v, 'g', 6); }

void drawCurve(QPainter& p, const PlotFrame& f, const std::vector<double>& v, int length, int top,
               const QColor& colour) {
  p.setPen(QPen(colour, 1, Qt::SolidLine));
  QPoint prev;
  for (int x = 1; x <= length; ++x) {
    const QPoint pt(posteriorX(f, x, length), posteriorY(f, smoothedValue(v, x, length), top));
    if (x > 1) p.drawLine(prev, pt);
    prev = pt;
  }
  // A one-position chromosome draws no line segment, so its only point is drawn alone.
  if (length == 1) p.drawPoint(prev);
}

void drawTicks(QPainter& p, const PlotFrame& f, int length, int top) {
  const QFontMetrics fm = p.fontMetrics();
  const int tick = 4;
  p.setPen(QPen(Qt::black, 1));
  for (double t : niceTicks(0, length, 10)) {
    // niceTicks can round its last tick past the chromosome end; for length 95 the step is 10 and
    // the last tick is 100, which is dropped here.
    if (t > length) break;
    const int x = posteriorX(f, static_cast<int>(t), length);
    p.drawLine(x, f.base, x, f.base + tick);
    const QString s = tickText(t);
    p.drawText(x - fm.horizontalAdvance(s) / 2, f.base + tick + fm.ascent() + 1, s);
  }
  for (int i = 0; i <= 5; ++i) {
    // The y labels split the top into five equal steps; top 60 gives 0, 12, 24, 36, 48 and 60.
    const double t = top * i / 5.0;
    const int y = posteriorY(f, t, top);
    p.drawLine(f.left - tick, y, f.left, y);
    const QString s = tickText(t);
    p.drawText(f.left - tick - 2 - fm.horizontalAdvance(s), y + fm.ascent() / 2 - 1, s);
  }
}

void drawLegend(QPainter& p, QSize size, const PlotFrame& f, int nRep) {
  const QFontMetrics fm = p.fontMetrics();
  const int rowH = fm.height();
  const int entryW = fm.horizontalAdvance(QStringLiteral("Rep 100")) + 26;
  const int cols = std::max(1, (f.right - f.left) / std::max(entryW, 1));
  // Above the plot area, right-aligned, filling rows from the top.
  int x0 = f.right - std::min(cols, nRep) * entryW;
  // Row count is nRep divided by cols, rounded up. The block ends 4 pixels above the plot top but
  // never starts above y = 2.
  int y0 = std::max(2, f.top - ((nRep + cols - 1) / cols) * rowH - 4);
  (void)size;
  for (int r = 0; r < nRep; ++r) {
    const int x = x0 + (r % cols) * entryW;
    const int y = y0 + (r / cols) * rowH;
    p.setPen(QPen(replicationColour(r), 2));
    p.drawLine(x, y + rowH / 2, x + 18, y + rowH / 2);
    p.setPen(Qt::black);
    p.drawText(x + 22, y + fm.ascent(), QStringLiteral("Rep %1").arg(r + 1));
  }
}

}  // namespace

// Two consecutive replications share a colour: r = 0 and 1 take entry 0, r = 2 and 3 take entry 1,
// and the colours repeat after 32 replications. A negative r is treated as 0.
QColor replicationColour(int r) { return kTable[(std::max(r, 0) / 2) % 16]; }

int viewTop(const PosteriorView& view) {
  // Without curves or replications the top falls back to 15, the smallest top that axisTop gives.
  if (!view.curves || view.curves->nRep < 1) return 15;
  switch (view.mode) {
    case PosteriorView::Mode::all:
      return view.curves->allTop;
    case PosteriorView::Mode::average:
      return view.curves->avgTop;
    case PosteriorView::Mode::single:
      return rowTop(*view.curves, view.rep);
  }
  return 15;
}

int paintPosterior(QPainter& p, QSize size, const PosteriorView& view, const QColor& background) {
  const int W = size.width(), H = size.height();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, 0, W, H), background);
  const PlotFrame f = posteriorFrame(W, H);
  const PosteriorCurves* c = view.curves;
  // Without curves the x axis still spans view.length, at least 1, so an empty plot keeps a usable
  // axis.
  const int length = c ? c->length : std::max(view.length, 1);
  const int top = viewTop(view);

  p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  p.drawLine(f.left, f.base, f.right, f.base);
  p.drawLine(f.left, f.base, f.left, f.top);
  drawTicks(p, f, length, top);
  const QFontMetrics fm = p.fontMetrics();
  p.drawText(f.right - fm.horizontalAdvance(QStringLiteral("Linkage distance, cM")),
             f.base + 4 + fm.height() + fm.ascent() + 2, QStringLiteral("Linkage distance, cM"));
  if (!view.yTitle.isEmpty()) p.drawText(f.left - 4, f.top - fm.descent() - 6, view.yTitle);

  if (c && c->nRep > 0) {
    p.setClipRect(QRect(0, 0, W, H));
    switch (view.mode) {
      case PosteriorView::Mode::all:
        for (int r = 0; r < c->nRep; ++r)
          drawCurve(p, f, c->value[static_cast<size_t>(r)], length, top, replicationColour(r));
        drawLegend(p, size, f, c->nRep);
        break;
      case PosteriorView::Mode::average:
        // value.back() is the average row, which follows the replication rows.
        drawCurve(p, f, c->value.back(), length, top, QColor(0, 0, 255));
        break;
      case PosteriorView::Mode::single:
        // An index outside the replications leaves only the axes drawn.
        if (view.rep >= 0 && view.rep < c->nRep)
          drawCurve(p, f, c->value[static_cast<size_t>(view.rep)], length, top, QColor(255, 0, 0));
        break;
    }
  }
  p.restore();
  return top;
}

PosteriorPlot::PosteriorPlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(480, 320);
}

void PosteriorPlot::setView(const PosteriorView& view) {
  view_ = view;
  update();
}

void PosteriorPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintPosterior(p, size(), view_, palette().color(QPalette::Window));
}
