/*
 * Turns a ChainView into pixels. chainMapping places the axes and builds the sample-to-x and
 * value-to-y maps, and paintChain draws the axes, ticks, titles, legend and both lines through
 * that same mapping. ChainPlot keeps one view, repaints when it is replaced and paints on the
 * window colour, while exported figures call paintChain with their own size and background.
 */
#include "ChainPlot.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cmath>

namespace {

constexpr int kMaxTicks = 8;

// Six significant digits: 0.123456789 prints as 0.123457, and whole sample numbers print without
// decimals.
QString tickText(double v) {
  return QString::number(v, 'g', 6);
}

}  // namespace

ChainMapping chainMapping(const ChainView& view, QSize size) {
  ChainMapping m;
  m.frame = chainFrame(size.width(), size.height());
  // With zero or one sample the x range is 0 .. 2, which keeps it non-empty and puts sample 1 in
  // the middle; with 250 samples it runs 1 .. 250.
  const int n = std::max(view.nSamples, 1);
  m.x.lo = n > 1 ? 1 : 0;
  m.x.hi = n > 1 ? n : 2;
  m.x.p0 = m.frame.left;
  m.x.p1 = m.frame.right;
  // The y range covers the values and their running mean together, so neither line leaves the
  // plot.
  std::vector<double> all = view.trace.value;
  const std::vector<double> mean = runningMean(view.trace.value);
  all.insert(all.end(), mean.begin(), mean.end());
  const NiceAxis axis = niceAxis(all, kMaxTicks);
  m.y.lo = axis.lo;
  m.y.hi = axis.hi;
  m.yTicks = axis.ticks;
  if (view.figure) {
    // No dialog around a figure: the axes start under its title and legend.
    const QFontMetrics fm{QFont()};
    // The top leaves room for the title when one is set, plus two text lines above the axes where
    // the legend goes; the bottom leaves two lines for the x tick labels and the axis title.
    m.frame.top = (view.title.isEmpty() ? 0 : fm.height() + 8) + 2 * fm.height() + 12;
    m.frame.base = size.height() - 2 * fm.height() - 12;
  }
  // Pixel y grows downward, so the lowest value maps to the base and the highest to the top.
  m.y.p0 = m.frame.base;
  m.y.p1 = m.frame.top;
  return m;
}

void paintChain(QPainter& p, QSize size, const ChainView& view, const QColor& background) {
  p.save();
  // The painter state is saved here and restored at the end, so the caller's pen, font and hints
  // are unchanged afterwards.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(QPoint(0, 0), size), background);
  const ChainMapping m = chainMapping(view, size);
  const PlotFrame& f = m.frame;
  const QFontMetrics fm = p.fontMetrics();
  const int tick = 4;

  p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  p.drawLine(f.left, f.base, f.right, f.base);
  p.drawLine(f.left, f.base, f.left, f.top);
  if (view.nSamples >= 1) {
    for (double t : niceTicks(1, std::max(view.nSamples, 1), kMaxTicks)) {
      if (t < m.x.lo || t > m.x.hi) continue;
      const int x = static_cast<int>(std::lround(m.x(t)));
      p.drawLine(x, f.base, x, f.base + tick);
      const QString s = tickText(t);
      p.drawText(x - fm.horizontalAdvance(s) / 2, f.base + tick + fm.ascent() + 1, s);
    }
  }
  if (!view.trace.value.empty()) {
    for (double t : m.yTicks) {
      const int y = static_cast<int>(std::lround(m.y(t)));
      p.drawLine(f.left - tick, y, f.left, y);
      const QString s = tickText(t);
      p.drawText(f.left - tick - 2 - fm.horizontalAdvance(s), y + fm.ascent() / 2 - 1, s);
    }
  }
  const QString xTitle = QStringLiteral("Saved sample");
  p.drawText(f.right - fm.horizontalAdvance(xTitle), f.base + tick + fm.height() + fm.ascent() + 2,
             xTitle);
  if (!view.title.isEmpty()) {
    QFont bold = p.font();
    bold.setBold(true);
    p.save();
    p.setFont(bold);
    p.drawText(QRect(0, 4, size.width(), fm.height() + 4), Qt::AlignHCenter | Qt::AlignTop,
               view.title);
    p.restore();
  }
  // The caption is drawn above the axes only when there is no title.
  if (!view.caption.isEmpty() && view.title.isEmpty())
    p.drawText(f.left, f.top - fm.height() - fm.descent() - 4, view.caption);

  const std::vector<double>& xs = view.trace.sample;
  const std::vector<double>& ys = view.trace.value;
  if (!ys.empty()) {
    // Legend of the two lines, right-aligned above the plot.
    const QString meanText = QStringLiteral("Running mean");
    const QString valText = QStringLiteral("Sampled value");
    // The running-mean entry sits at the right edge, and the sampled-value entry is placed to its
    // left by its own text width plus 40 pixels.
    int lx = f.right - fm.horizontalAdvance(meanText) - 24;
    const int ly = f.top - fm.descent() - 4;
    p.setPen(QPen(kMeanColour, 2));
    p.drawLine(lx, ly - fm.ascent() / 2, lx + 18, ly - fm.ascent() / 2);
    p.setPen(Qt::black);
    p.drawText(lx + 22, ly, meanText);
    lx -= fm.horizontalAdvance(valText) + 40;
    p.setPen(QPen(kTraceColour, 2));
    p.drawLine(lx, ly - fm.ascent() / 2, lx + 18, ly - fm.ascent() / 2);
    p.setPen(Qt::black);
    p.drawText(lx + 22, ly, valText);

    const std::vector<double> mean = runningMean(ys);
    // Joins a point to the previous one only when their sample numbers are consecutive, and draws
    // a dot for a point with no neighbour on either side. Samples 1 and 3 give two dots; samples 1
    // and 2 give one segment.
    auto draw = [&](const std::vector<double>& vals, const QColor& colour, int width) {
      p.setPen(QPen(colour, width, Qt::SolidLine));
      QPointF prev;
      for (size_t i = 0; i < vals.size(); ++i) {
        const QPointF pt(m.x(xs[i]), m.y(vals[i]));
        // Samples in which the chain does not exist break the line.
        if (i > 0 && xs[i] == xs[i - 1] + 1)
          p.drawLine(prev, pt);
        else if (i + 1 >= vals.size() || xs[i + 1] != xs[i] + 1)
          p.drawPoint(pt);
        prev = pt;
      }
    };
    draw(mean, kMeanColour, 2);
    draw(ys, kTraceColour, 1);
  }
  p.restore();
}

ChainPlot::ChainPlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(480, 260);
}

void ChainPlot::setView(ChainView view) {
  view_ = std::move(view);
  update();
}

void ChainPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintChain(p, size(), view_, palette().color(QPalette::Window));
}
