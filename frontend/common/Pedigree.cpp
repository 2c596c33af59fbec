/*
 * Wraps the formats pedigree and cross-type readers and converts between std::string and QString.
 * When the file text cannot be read, the returned head stays unopened with zero counts.
 */
#include "Pedigree.h"

#include <QFile>

#include "formats/codes.h"
#include "formats/pedigree.h"

PedigreeHead readPedigreeHead(const QString& path) {
  PedigreeHead head;
  std::string text;
  // The path is turned into bytes with QFile::encodeName for the std::string reader.
  if (!formats::readFileText(QFile::encodeName(path).toStdString(), text)) return head;
  head.opened = true;
  const formats::PedigreeHead read = formats::readPedigreeHead(text);
  head.crossToken = QString::fromLocal8Bit(read.crossToken);
  head.nFam = read.nFam;
  head.nPar = read.nPar;
  return head;
}

QString progenyTypeOf(const QString& token) {
  const std::optional<formats::CrossType> type = formats::crossTypeOfToken(token.toStdString());
  // A token that names no cross type gives an empty string.
  return type ? QString::fromLatin1(formats::crossTypeName(*type)) : QString();
}
