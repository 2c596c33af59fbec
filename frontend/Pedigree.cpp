/*
 * Reads the first three label-value pairs of a pedigree file: the cross token, the number of
 * families and the number of parents. It also maps a cross token to a progeny type name. A file
 * that cannot be opened leaves opened false, and a count that fails to read is set to 0.
 */
#include "Pedigree.h"

#include <QFile>
#include <QTextStream>

PedigreeHead readPedigreeHead(const QString& path) {
  PedigreeHead head;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return head;
  head.opened = true;
  QTextStream in(&f);
  QString label;
  in >> label >> head.crossToken;
  in >> label >> head.nFam;
  if (in.status() != QTextStream::Ok) head.nFam = 0;
  in >> label >> head.nPar;
  if (in.status() != QTextStream::Ok) head.nPar = 0;
  return head;
}

QString progenyTypeOf(const QString& token) {
  if (token.isEmpty()) return QString();
  switch (token.at(0).toUpper().unicode()) {
    case 'D':
      return QStringLiteral("DHL");
    case 'B':
      // Only the third character is checked: "BC1" gives BC1, while "BC3" gives an empty name.
      if (token.size() >= 3 && token.at(2) == QLatin1Char('1')) return QStringLiteral("BC1");
      if (token.size() >= 3 && token.at(2) == QLatin1Char('2')) return QStringLiteral("BC2");
      return QString();
    case 'F':
      return QStringLiteral("F2");
    case 'R':
      return QStringLiteral("RIL");
    default:
      return QString();
  }
}
