#include "PlotExport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "Folders.h"
#include "Prompt.h"

QString plotImageFilter() {
  return QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)");
}

QString plotImagePath(const QString& path, const QString& chosenFilter) {
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  if (chosenFilter.contains(QLatin1String("*.svg"))) return path + QStringLiteral(".svg");
  return path + QStringLiteral(".png");
}

void exportPlot(QWidget* parent, const QString& name, QSize size, const PlotPainter& paint) {
  QString filter;
  const QString path = prompter().saveFileName(
      parent, QStringLiteral("Save Image"),
      QDir(exportFolder()).filePath(name + QStringLiteral(".png")), plotImageFilter(), &filter);
  if (path.isEmpty()) return;
  const QString msg = savePlotImage(path, size, paint, filter);
  if (!msg.isEmpty()) return errorMessage(parent, msg);
  rememberExportFolder(QFileInfo(plotImagePath(path, filter)).absolutePath());
}

QString savePlotImage(QString path, QSize size, const PlotPainter& paint,
                      const QString& chosenFilter) {
  path = plotImagePath(path, chosenFilter);
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QString failed = QStringLiteral("Unable to write the image file: ") +
                         QFileInfo(path).fileName() + QLatin1Char('!');
  if (suffix == QLatin1String("svg")) {
    QSvgGenerator gen;
    gen.setFileName(path);
    gen.setSize(size);
    gen.setViewBox(QRect(QPoint(0, 0), size));
    gen.setTitle(QFileInfo(path).completeBaseName());
    QPainter p;
    if (!p.begin(&gen)) return failed;
    paint(p, size);
    p.end();
    return QFileInfo::exists(path) ? QString() : failed;
  }
  if (suffix != QLatin1String("png"))
    return QStringLiteral("Save the image as a .png or .svg file!");
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    paint(p, size);
  }
  return img.save(path, "PNG") ? QString() : failed;
}
