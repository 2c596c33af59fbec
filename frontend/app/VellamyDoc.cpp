/*
 * Keeps the state of one text document: the path it came from and whether its lines ended in
 * carriage return plus line feed. load records both and hands the text back with plain line feeds.
 * save turns the line feeds back into the recorded ending before writing, so a file loaded with
 * CRLF is saved with CRLF. reset returns to the untitled state, and title takes the caption from
 * the stored path.
 */
#include "VellamyDoc.h"

#include <QFile>
#include <QFileInfo>

// Each entry ends with a line feed, and every entry made by line also carries one trailing space
// after its text; the blank entries are runs of four or eight spaces.
QString CVellamyDoc::welcomeText() {
  const QString rule = QString(70, QLatin1Char('='));
  auto line = [](int indent, const QString& text) {
    return QString(indent, QLatin1Char(' ')) + text + QLatin1Char(' ');
  };
  const QStringList lines = {
      QString(4, QLatin1Char(' ')),
      QString(4, QLatin1Char(' ')),
      line(4, rule),
      line(18, QStringLiteral("ORMANDEL: Bayesian analysis of QTL in interconnected populations")),
      line(4, rule),
      line(4, QStringLiteral("Ormandel V1.10 - the Ormandel developers, 2026")),
      QString(4, QLatin1Char(' ')),
      QString(4, QLatin1Char(' ')),
      line(8, QStringLiteral("Before beginning the analysis, make sure that the following files "
                             "are ready and")),
      line(8, QStringLiteral("in the correct formats. In a simulation analysis, however, you only "
                             "need to prepare the")),
      line(8, QStringLiteral("first file (pedigree.txt) by hand: files 2 through 5 are "
                             "generated automatically.")),
      QString(8, QLatin1Char(' ')),
      line(8, QStringLiteral("1) pedigree.txt   containing pedigree information")),
      line(8, QStringLiteral("2) genome.txt     containing genome information")),
      line(8, QStringLiteral("3) f1.txt         containing marker genotypes of F1 parents")),
      line(8, QStringLiteral("4) markers.txt    containing marker genotypes of progeny")),
      line(8, QStringLiteral("5) pheno.txt      containing trait values of progeny")),
      QString(8, QLatin1Char(' ')),
      line(8, QStringLiteral("Any questions, please feel free to contact us:")),
      QString(8, QLatin1Char(' ')),
      line(8, QStringLiteral("The Ormandel project")),
      line(8, QStringLiteral("See README.md in the source distribution for contacts")),
      QString(8, QLatin1Char(' ')),
  };
  QString text;
  for (const QString& l : lines) text += l + QLatin1Char('\n');
  return text;
}

bool CVellamyDoc::load(const QString& path, QString* text) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  // A read error after a successful open also fails the load, leaving the text, the path and the
  // line-end flag as they were.
  if (f.error() != QFile::NoError) return false;
  QString t = QString::fromUtf8(bytes);
  // The flag is set by any CRLF in the text, and then every CRLF is replaced; a lone line feed in
  // a mixed file is therefore also written as CRLF by save.
  crlf = t.contains(QStringLiteral("\r\n"));
  if (crlf) t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  *text = t;
  filePath = path;
  return true;
}

bool CVellamyDoc::save(const QString& path, const QString& text) {
  QString t = text;
  if (crlf) t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = t.toUtf8();
  // A short write or a failed flush reports failure and keeps the previous path.
  if (f.write(bytes) != bytes.size() || !f.flush()) return false;
  filePath = path;
  return true;
}

void CVellamyDoc::reset() {
  filePath.clear();
  crlf = false;
}

QString CVellamyDoc::title() const {
  return filePath.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath).fileName();
}
