// Drawing of a Markov chain trace: the two axes of the viewer, tick labels,
// the sampled values against the saved-sample index and their running mean.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

#include "PlotGeometry.h"
#include "formats/chainfile.h"

class QPainter;

struct ChainView {
  ChainTrace trace;     // the values to draw (empty: axes only)
  int nSamples = 0;     // saved samples in the file: the x axis runs 1 .. nSamples
  QString caption;      // drawn above the plot
  QString title;        // figure title, drawn at the top when set
  bool figure = false;  // exported figure: axes fill the area under the title
};

// Mappings of the view's data onto a W x H area: x over 1 .. nSamples, y over
// a nice range of the values and their running mean.
struct ChainMapping {
  PlotFrame frame;             // the axes
  LinearMap x;                 // sample index to pixel
  LinearMap y;                 // value to pixel
  std::vector<double> yTicks;  // values of the y-axis ticks, all within the y range
};
ChainMapping chainMapping(const ChainView& view, QSize size);

// Colours of the trace and its running mean.
inline const QColor kTraceColour = QColor(0, 0, 255);
inline const QColor kMeanColour = QColor(255, 0, 0);

// Paints the view into a W x H area at the painter's origin: the running
// mean first, then the sampled values over it, so a chain that does not move
// still shows as its own line.
void paintChain(QPainter& p, QSize size, const ChainView& view, const QColor& background);

class ChainPlot : public QWidget {
  Q_OBJECT
 public:
  explicit ChainPlot(QWidget* parent = nullptr);
  void setView(ChainView view);
  const ChainView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ChainView view_;
};
