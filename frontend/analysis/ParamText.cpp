/*
 * Formats parameter-file lines and reads and writes those files as UTF-8 text. Scalar and list
 * lines pad the label with leftJustified and end with kEol. List lines append each element through
 * listElem, which, like fmtReal, passes the work to the shared formats helpers and converts the
 * result back to QString. qtlWriteOrder returns a permutation of indices and leaves the QTL table
 * itself untouched. replaceKeepingBackup reads the current file before anything is truncated, so
 * the backup is written first.
 */
#include "ParamText.h"

#include <QFile>
#include <algorithm>
#include <numeric>

#include "QTL.h"
#include "formats/paramlines.h"

namespace paramtext {

// Labels and numbers are ASCII, so the shared byte-wise helpers give the same
// text as character-wise padding would.
QString fmtReal(double x) {
  return QString::fromStdString(formats::fmtReal(x));
}

QString scalarLine(const QString& label, int width, const QString& value) {
  return label.leftJustified(width, QLatin1Char(' ')) + value + kEol;
}

QString listElem(const QString& text, int width) {
  return QString::fromStdString(formats::listElem(text.toStdString(), width));
}

QString listLine(const QString& label, int labelWidth, const QStringList& elems, int elemWidth) {
  QString line = label.leftJustified(labelWidth, QLatin1Char(' '));
  for (const QString& e : elems) line += listElem(e, elemWidth);
  return line + kEol;
}

std::vector<int> qtlWriteOrder(const QTL* qtl, int n) {
  // std::max turns a negative n into an empty order rather than an invalid vector size.
  std::vector<int> order(std::max(n, 0));
  std::iota(order.begin(), order.end(), 0);
  // stable_sort keeps table order among QTL with equal chromosome and position; std::sort would
  // not guarantee that.
  std::stable_sort(order.begin(), order.end(), [qtl](int a, int b) {
    if (qtl[a].chr() != qtl[b].chr()) return qtl[a].chr() < qtl[b].chr();
    return qtl[a].position() < qtl[b].position();
  });
  return order;
}

bool writeTextFile(const QString& path, const QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = text.toUtf8();
  // Success needs every byte written and a successful flush; a short write returns false and
  // leaves a partial file behind.
  return f.write(bytes) == bytes.size() && f.flush();
}

QString readTextFile(const QString& path, bool* exists) {
  QFile f(path);
  const bool opened = f.open(QIODevice::ReadOnly);
  // exists only reports whether opening succeeded, so a file that exists but cannot be read counts
  // as absent.
  if (exists != nullptr) *exists = opened;
  return opened ? QString::fromUtf8(f.readAll()) : QString();
}

bool replaceKeepingBackup(const QString& path, const QString& text) {
  bool exists = false;
  const QString present = readTextFile(path, &exists);
  // A missing or unchanged file makes no backup, so rewriting identical settings leaves any older
  // .bak in place.
  if (exists && present != text) {
    const QString backup = path + QStringLiteral(".bak");
    // A failed backup returns before path is truncated, so the old content survives.
    if (!writeTextFile(backup, present)) return false;
  }
  return writeTextFile(path, text);
}

}  // namespace paramtext
