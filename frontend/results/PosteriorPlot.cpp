#include "PosteriorPlot.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "PlotGeometry.h"

namespace {

// The 16-colour table of the original drawing: black, blue, navy, lime,
// green, cyan, teal, red, maroon, magenta, purple, yellow, olive, grey,
// silver, white.
const QColor kTable[16] = {
    QColor(0, 0, 0),     QColor(0, 0, 255),     QColor(0, 0, 128),     QColor(0, 255, 0),
    QColor(0, 128, 0),   QColor(0, 255, 255),   QColor(0, 128, 128),   QColor(255, 0, 0),
    QColor(128, 0, 0),   QColor(255, 0, 255),   QColor(128, 0, 128),   QColor(255, 255, 0),
    QColor(128, 128, 0), QColor(128, 128, 128), QColor(192, 192, 192), QColor(255, 255, 255),
};

// The first ten replications: hues far apart, each dark enough to stand out
// on white, so that neighbours in the legend are never two shades of one hue.
const QColor kFirstTen[10] = {QColor(0, 0, 0),     QColor(0, 92, 230),  QColor(220, 20, 20),
                              QColor(0, 140, 0),   QColor(200, 100, 0), QColor(140, 40, 200),
                              QColor(0, 140, 140), QColor(210, 0, 160), QColor(100, 100, 100),
                              QColor(128, 128, 0)};

// One colour per replication: the ten above, then the table's colours that
// stand out on white and differ from those, then further hues spread round
// the colour circle, darkened until they stand out too.
const std::vector<QColor>& replicationPalette() {
  static const std::vector<QColor> palette = [] {
    std::vector<QColor> p(std::begin(kFirstTen), std::end(kFirstTen));
    auto distinct = [&p](const QColor& c) {
      for (const QColor& q : p) {
        const int d = std::abs(q.red() - c.red()) + std::abs(q.green() - c.green()) +
                      std::abs(q.blue() - c.blue());
        if (d < 40) return false;
      }
      return true;
    };
    for (const QColor& c : kTable)
      if (contrastOnWhite(c) >= 3 && distinct(c)) p.push_back(c);
    for (int i = 0; p.size() < 100 && i < 2000; ++i) {
      const double hue = std::fmod(0.11 + i * 0.618033988749895, 1.0);
      const double sat = i % 3 == 0 ? 0.9 : i % 3 == 1 ? 0.65 : 1.0;
      for (double val = 0.75; val >= 0.3; val -= 0.05) {
        const QColor c = QColor::fromHsvF(static_cast<float>(hue), static_cast<float>(sat),
                                          static_cast<float>(val));
        if (contrastOnWhite(c) < 3 || !distinct(c)) continue;
        p.push_back(c);
        break;
      }
    }
    return p;
  }();
  return palette;
}

QString tickText(double v) {
  return QString::number(v, 'g', 6);
}

void drawCurve(QPainter& p, const PlotFrame& f, const std::vector<double>& v, int length, int top,
               const QColor& colour) {
  p.setPen(QPen(colour, 1, Qt::SolidLine));
  QPoint prev;
  for (int x = 1; x <= length; ++x) {
    const QPoint pt(posteriorX(f, x, length), posteriorY(f, smoothedValue(v, x, length), top));
    if (x > 1) p.drawLine(prev, pt);
    prev = pt;
  }
  if (length == 1) p.drawPoint(prev);
}

void drawTicks(QPainter& p, const PlotFrame& f, int length, int top) {
  const QFontMetrics fm = p.fontMetrics();
  const int tick = 4;
  p.setPen(QPen(Qt::black, 1));
  for (double t : niceTicks(0, length, 10)) {
    if (t > length) break;
    const int x = posteriorX(f, static_cast<int>(t), length);
    p.drawLine(x, f.base, x, f.base + tick);
    const QString s = tickText(t);
    p.drawText(x - fm.horizontalAdvance(s) / 2, f.base + tick + fm.ascent() + 1, s);
  }
  // Round steps (1, 2, 2.5 or 5 times a power of ten) up to the axis top.
  for (double t : niceTicks(0, top, 5)) {
    if (t > top * (1 + 1e-9)) break;
    const int y = posteriorY(f, t, top);
    p.drawLine(f.left - tick, y, f.left, y);
    const QString s = tickText(t);
    p.drawText(f.left - tick - 2 - fm.horizontalAdvance(s), y + fm.ascent() / 2 - 1, s);
  }
}

int legendColumns(const QFontMetrics& fm, const PlotFrame& f) {
  const int entryW = fm.horizontalAdvance(QStringLiteral("Rep 100")) + 26;
  return std::max(1, (f.right - f.left) / std::max(entryW, 1));
}

// The legend sits above the plot area, right-aligned, filling rows from the
// top; at y0 when it is given (not negative). Beside the y-axis title (above
// the axis, reserve pixels wide) it keeps clear of it by taking more rows.
void drawLegend(QPainter& p, QSize size, const PlotFrame& f, int nRep, int y0Given, int reserve) {
  const QFontMetrics fm = p.fontMetrics();
  const int rowH = fm.height();
  const int entryW = fm.horizontalAdvance(QStringLiteral("Rep 100")) + 26;
  int cols = legendColumns(fm, f);
  if (reserve > 0) cols = std::max(1, std::min(cols, (f.right - f.left - reserve) / entryW));
  // Above the plot area, right-aligned, filling rows from the top.
  int x0 = f.right - std::min(cols, nRep) * entryW;
  int y0 = y0Given >= 0 ? y0Given : std::max(2, f.top - ((nRep + cols - 1) / cols) * rowH - 4);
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

double contrastOnWhite(const QColor& c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  const double l = 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
  return 1.05 / (l + 0.05);
}

QColor replicationColour(int r) {
  const std::vector<QColor>& p = replicationPalette();
  return p[static_cast<size_t>(std::max(r, 0)) % p.size()];
}

int viewTop(const PosteriorView& view) {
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
  PlotFrame f = posteriorFrame(W, H);
  const PosteriorCurves* c = view.curves;
  const int length = c ? c->length : std::max(view.length, 1);
  const int top = viewTop(view);
  const QFontMetrics fm0 = p.fontMetrics();
  int yTitleBase = -1, legendTop = -1;
  if (view.figure) {
    // A figure has no dialog controls around it: the axes start under the
    // title, the y-axis title and (when all replications are drawn) the legend.
    int head = 6;
    if (!view.title.isEmpty()) head += fm0.height() + 6;
    yTitleBase = head + fm0.ascent();
    if (!view.yTitle.isEmpty()) head += fm0.height() + 4;
    legendTop = head;
    if (c && view.mode == PosteriorView::Mode::all && c->nRep > 0)
      head += ((c->nRep + legendColumns(fm0, f) - 1) / legendColumns(fm0, f)) * fm0.height() + 4;
    f.top = head + fm0.ascent() / 2;
    f.base = H - 2 * fm0.height() - 12;
    f.left = std::max(f.left, fm0.horizontalAdvance(QStringLiteral("100")) + 12);
  }
  if (!view.title.isEmpty()) {
    QFont bold = p.font();
    bold.setBold(true);
    p.save();
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 4, W, fm0.height() + 4), Qt::AlignHCenter | Qt::AlignTop, view.title);
    p.restore();
  }

  p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  p.drawLine(f.left, f.base, f.right, f.base);
  p.drawLine(f.left, f.base, f.left, f.top);
  drawTicks(p, f, length, top);
  const QFontMetrics fm = p.fontMetrics();
  p.drawText(f.right - fm.horizontalAdvance(QStringLiteral("Linkage distance, cM")),
             f.base + 4 + fm.height() + fm.ascent() + 2, QStringLiteral("Linkage distance, cM"));
  if (!view.yTitle.isEmpty())
    p.drawText(f.left - 4, yTitleBase >= 0 ? yTitleBase : f.top - fm.descent() - 6, view.yTitle);

  const bool drawn =
      c && c->nRep > 0 &&
      (view.mode != PosteriorView::Mode::single || (view.rep >= 0 && view.rep < c->nRep));
  if (!drawn && !view.notice.isEmpty()) {
    p.setPen(QColor(138, 75, 0));
    p.drawText(QRect(f.left + 10, f.top, f.width() - 20, f.height()),
               Qt::AlignCenter | Qt::TextWordWrap, view.notice);
  }
  if (c && c->nRep > 0) {
    p.setClipRect(QRect(0, 0, W, H));
    switch (view.mode) {
      case PosteriorView::Mode::all:
        for (int r = 0; r < c->nRep; ++r)
          drawCurve(p, f, c->value[static_cast<size_t>(r)], length, top, replicationColour(r));
        drawLegend(
            p, size, f, c->nRep, legendTop,
            legendTop >= 0 || view.yTitle.isEmpty() ? 0 : fm.horizontalAdvance(view.yTitle) + 16);
        break;
      case PosteriorView::Mode::average:
        drawCurve(p, f, c->value.back(), length, top, QColor(0, 0, 255));
        break;
      case PosteriorView::Mode::single:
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
