// Writing a plot to an image file: PNG, or SVG where the toolkit's SVG
// module is available. The plot is painted afresh at the given size.
#pragma once

#include <QSize>
#include <QString>
#include <functional>

#include "Prompt.h"

class QPainter;
class QWidget;

// Paints a plot of the given size into the painter.
using PlotPainter = std::function<void(QPainter&, QSize)>;

// Writes the plot to path, choosing the format by its extension (".png" or
// ".svg"). A path without extension gets the one of the filter chosen in the
// save dialog (".png" when none is given). Returns the message to show on
// failure, an empty string on success.
// dpi, when above 0, makes size the figure's pixels: the plot is laid out
// at 96 dots per inch and scaled up, so that its text keeps its size on
// paper, and a PNG records the resolution.
QString savePlotImage(QString path, QSize size, const PlotPainter& paint,
                      const QString& chosenFilter = QString(), int dpi = 0);

// The pixels of a figure: its millimetres at its resolution, rounded.
QSize figurePixels(const FigureSize& f);

// The path savePlotImage writes for path and the chosen filter.
QString plotImagePath(const QString& path, const QString& chosenFilter);

// Asks for an image file (starting in the remembered export folder) and the
// figure's size and resolution (180 mm wide at 300 dpi offered, in the
// window's proportions), writes the plot there on a white background and
// remembers the folder. name is the suggested file name without extension;
// size is the plot's size in the window. The dialogs and any failure go
// through prompter.
void exportPlot(Prompter& prompter, QWidget* parent, const QString& name, QSize size,
                const PlotPainter& paint);

// The filter offered by the save dialog.
QString plotImageFilter();
