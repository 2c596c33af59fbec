// Drawing of the posterior graphs: axes with tick labels, the curves of one
// replication, of all replications (with a legend) or of their average. The
// paint function draws into any painter, so tests paint into an image and
// "Save Image..." into a PNG or SVG file.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

#include "PosteriorData.h"

class QPainter;

// What to draw.
struct PosteriorView {
  enum class Mode { single, all, average };
  const PosteriorCurves* curves = nullptr;  // null: axes only
  Mode mode = Mode::single;                 // which curves
  int rep = 0;                              // replication row of Mode::single (0-based)
  int length = 150;                         // L, whole cM of the chromosome (axes only)
  QString yTitle;                           // name of the graph kind
  QString notice;                           // what is missing, drawn when no curve is
  QString title;                            // figure title, drawn at the top when set
  bool figure = false;                      // exported figure: axes fill the area under the title
};

// Colour of replication row r (0-based) when all are shown: every one of the
// first 100 replications has its own colour, readable on white (a contrast
// of at least 3 to 1). The first are black, blue, navy, green, teal, red,
// maroon, magenta, purple, olive and grey; the light colours of the original
// 16-colour table (lime, cyan, yellow, silver, white) are left out.
QColor replicationColour(int r);

// Contrast ratio of a colour against white (1 for white, 21 for black).
double contrastOnWhite(const QColor& c);

// The axis top the view uses (15 .. 100); 15 when there are no curves.
int viewTop(const PosteriorView& view);

// Paints the view into a W x H area starting at the painter's origin, on the
// given background; returns the axis top used.
int paintPosterior(QPainter& p, QSize size, const PosteriorView& view, const QColor& background);

// The widget that shows the posterior graph.
class PosteriorPlot : public QWidget {
  Q_OBJECT
 public:
  explicit PosteriorPlot(QWidget* parent = nullptr);
  void setView(const PosteriorView& view);
  const PosteriorView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PosteriorView view_;
};
