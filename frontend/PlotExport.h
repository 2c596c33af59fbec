// Writing a plot to an image file: PNG, or SVG where the toolkit's SVG
// module is available. The plot is painted afresh at the given size.
#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QPainter;

// Paints a plot of the given size into the painter.
using PlotPainter = std::function<void(QPainter&, QSize)>;

// Writes the plot to path, choosing the format by its extension (".png" or
// ".svg"; a path without extension gets ".png"). Returns the message to show
// on failure, an empty string on success.
QString savePlotImage(QString path, QSize size, const PlotPainter& paint);

// The filter offered by the save dialog.
QString plotImageFilter();
