#include "Pedigree.h"

#include <QFile>

#include "formats/pedigree.h"

PedigreeHead readPedigreeHead(const QString& path) {
  PedigreeHead head;
  std::string text;
  if (!formats::readFileText(QFile::encodeName(path).toStdString(), text)) return head;
  head.opened = true;
  const formats::PedigreeHead read = formats::readPedigreeHead(text);
  head.crossToken = QString::fromLocal8Bit(read.crossToken);
  head.nFam = read.nFam;
  head.nPar = read.nPar;
  return head;
}

QString progenyTypeOf(const QString& token) {
  if (token.isEmpty()) return QString();
  switch (token.at(0).toUpper().unicode()) {
    case 'D':
      return QStringLiteral("DHL");
    case 'B':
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
