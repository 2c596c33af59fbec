/*
 * Turns a plot-painting callback into a PNG or SVG file. exportPlot asks the Prompter for a path
 * and a figure size, and figurePixels turns the figure's millimetres and dpi into pixels.
 * savePlotImage then repaints the plot at those pixels through the callback. plotImagePath is used
 * both when writing and when remembering the folder, so the folder stored is the one of the file
 * actually written.
 */
#include "PlotExport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "Folders.h"
#include "Prompt.h"

QString plotImageFilter() {
  return QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)");
}

QString plotImagePath(const QString& path, const QString& chosenFilter) {
  // Any suffix the user typed is kept, even one other than png or svg; savePlotImage then refuses
  // it with a message.
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  // Only the pattern is matched, so any filter not naming *.svg, the empty one included, gives
  // .png.
  if (chosenFilter.contains(QLatin1String("*.svg"))) return path + QStringLiteral(".svg");
  return path + QStringLiteral(".png");
}

void exportPlot(Prompter& prompter, QWidget* parent, const QString& name, QSize size,
                const PlotPainter& paint) {
  QString filter;
  const QString path = prompter.saveFileName(
      parent, QStringLiteral("Save Image"),
      QDir(exportFolder()).filePath(name + QStringLiteral(".png")), plotImageFilter(), &filter);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  FigureSize figure;
  // Offers a height in the window's proportions, heightMm = widthMm × height / width, for example
  // widthMm × 520 / 1000 for a 1000 x 520 window; the guard avoids dividing by zero.
  if (size.width() > 0) figure.heightMm = figure.widthMm * size.height() / size.width();
  if (!prompter.figureSize(parent, size, figure)) return;
  const QString msg = savePlotImage(path, figurePixels(figure), paint, filter, figure.dpi);
  // On failure the folder is not remembered.
  if (!msg.isEmpty()) return errorMessage(prompter, parent, msg);
  rememberExportFolder(QFileInfo(plotImagePath(path, filter)).absolutePath());
}

QSize figurePixels(const FigureSize& f) {
  const auto px = [&f](double mm) {
    // Millimetres to inches to dots, at least 1: 180 mm at 300 dpi gives 180 / 25.4 × 300 =
    // 2125.98, rounded to 2126.
    return std::max(1, static_cast<int>(std::lround(mm / 25.4 * f.dpi)));
  };
  return QSize(px(f.widthMm), px(f.heightMm));
}

QString savePlotImage(QString path, QSize size, const PlotPainter& paint,
                      const QString& chosenFilter, int dpi) {
  // The plot is laid out at screen resolution and scaled to the figure's.
  const double scale = dpi > 0 ? dpi / 96.0 : 1.0;
  // The plot is laid out at the pixel size divided by the scale. For example, 2126 px at 300 dpi
  // (scale 3.125) gives 680. The floor of 1 keeps the later division by layout from being zero.
  const QSize layout(std::max(1, static_cast<int>(std::lround(size.width() / scale))),
                     std::max(1, static_cast<int>(std::lround(size.height() / scale))));
  path = plotImagePath(path, chosenFilter);
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QString failed = QStringLiteral("Unable to write the image file: ") +
                         QFileInfo(path).fileName() + QLatin1Char('!');
  if (suffix == QLatin1String("svg")) {
    QSvgGenerator gen;
    gen.setFileName(path);
    gen.setSize(size);
    // Size is the output size, while the view box is in layout units, so the layout-sized drawing
    // is stretched to fill it.
    gen.setViewBox(QRect(QPoint(0, 0), layout));
    gen.setTitle(QFileInfo(path).completeBaseName());
    QPainter p;
    if (!p.begin(&gen)) return failed;
    paint(p, layout);
    p.end();
    // Success is judged only by whether the file exists after the painter ends.
    return QFileInfo::exists(path) ? QString() : failed;
  }
  if (suffix != QLatin1String("png"))
    return QStringLiteral("Save the image as a .png or .svg file!");
  QImage img(size, QImage::Format_RGB32);
  // RGB32 has no alpha and a new QImage is not cleared, so the white fill is the background.
  img.fill(Qt::white);
  {
    // The painter is scoped so that it ends before the image is saved.
    QPainter p(&img);
    // The scale is per axis, size / layout, for example 2126 / 680. The rounded layout then still
    // fills the whole image.
    p.scale(static_cast<double>(size.width()) / layout.width(),
            static_cast<double>(size.height()) / layout.height());
    paint(p, layout);
  }
  // Recorded after painting, so that the fonts were laid out at the screen's
  // resolution.
  if (dpi > 0) {
    // 300 dpi / 0.0254 m per inch gives 11811 dots per metre.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dotsPerMetre);
    img.setDotsPerMeterY(dotsPerMetre);
  }
  return img.save(path, "PNG") ? QString() : failed;
}
