// Take values and show values for the text boxes of the analysis parameter
// dialog, with the range checks of each box.
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <variant>

#include "ParDlgState.h"
#include "ParamText.h"

namespace {

struct Field {
  const char* key;  // name of the box
  std::variant<int ParState::*, double ParState::*, QString ParState::*> member;
  bool ranged;    // whether lo..hi is checked
  double lo, hi;  // the range of a number
  int maxLen;     // the longest text, 0 for no limit, kFileName for a file name
};

// The maxLen of a file-name field: any length, no blanks.
constexpr int kFileName = -1;

const std::vector<Field>& fields() {
  static const std::vector<Field> table = {
      {"genomeFile", &ParState::genomeFile, false, 0, 0, kFileName},
      {"f1File", &ParState::f1File, false, 0, 0, kFileName},
      {"markerFile", &ParState::markerFile, false, 0, 0, kFileName},
      {"traitFile", &ParState::traitFile, false, 0, 0, kFileName},
      {"pedFile", &ParState::pedFile, false, 0, 0, kFileName},
      {"progenyType", &ParState::progenyType, false, 0, 0, 3},
      {"nMeta", &ParState::nMeta, true, 1, 100, 0},
      {"burnIn", &ParState::burnIn, true, 10, 100000, 0},
      {"nIter", &ParState::nIter, true, 1000, 10000000, 0},
      {"thin", &ParState::thin, true, 1, 100000, 0},
      {"seed", &ParState::seed, true, 100000, 999999, 0},
      {"binRes", &ParState::binRes, false, 0, 0, 0},
      {"nQtl", &ParState::nQtl, true, 1, 100, 0},
      {"curQtl", &ParState::curQtl, true, 1, 100, 0},
      {"curChr", &ParState::curChr, true, 0, 100, 0},
      {"curPos", &ParState::curPos, true, 0, 10000, 0},
      {"curNAl", &ParState::curNAl, true, 0, 100, 0},
      {"curVar", &ParState::curVar, false, 0, 0, 0},
      {"qtlPriorType", &ParState::qtlPriorType, false, 0, 0, 0},
      {"qtlPoisMean", &ParState::qtlPoisMean, false, 0, 0, 0},
      {"alPriorType", &ParState::alPriorType, false, 0, 0, 7},
      {"alPoisMean", &ParState::alPoisMean, true, 1, 100, 0},
      {"radPos", &ParState::radPos, false, 0, 0, 0},
      {"radQVar", &ParState::radQVar, false, 0, 0, 0},
      {"radAlVal", &ParState::radAlVal, true, 0, 100, 0},
      {"radMean", &ParState::radMean, false, 0, 0, 0},
      {"radVar", &ParState::radVar, false, 0, 0, 0},
      {"maxQVar", &ParState::maxQVar, true, 0, 100, 0},
      {"maxMean", &ParState::maxMean, false, 0, 0, 0},
      {"maxVar", &ParState::maxVar, false, 0, 0, 0},
  };
  return table;
}

QString bound(double v) {
  return paramtext::fmtReal(v);
}

// Parses text into the member of one field; returns the message to show, or
// an empty string when the value is good.
QString takeOne(ParState& s, const Field& f, const QString& text) {
  static const QRegularExpression blank(QStringLiteral("\\s"));
  const QString t = text.trimmed();
  if (auto p = std::get_if<QString ParState::*>(&f.member)) {
    s.*(*p) = text;
    // A file name of any length, but one token of the parameter file.
    if (f.maxLen == kFileName && (text.isEmpty() || text.contains(blank)))
      return QStringLiteral("Please enter a file name without spaces.");
    if (f.maxLen > 0 && text.size() > f.maxLen)
      return QStringLiteral("Please enter no more than %1 characters.").arg(f.maxLen);
    return QString();
  }
  if (auto p = std::get_if<int ParState::*>(&f.member)) {
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) return QStringLiteral("Please enter an integer.");
    s.*(*p) = v;
    if (f.ranged && (v < f.lo || v > f.hi))
      return QStringLiteral("Please enter an integer between %1 and %2.")
          .arg(bound(f.lo), bound(f.hi));
    return QString();
  }
  auto p = std::get<double ParState::*>(f.member);
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return QStringLiteral("Please enter a number.");
  s.*p = v;
  if (f.ranged && (v < f.lo || v > f.hi))
    return QStringLiteral("Please enter a number between %1 and %2.").arg(bound(f.lo), bound(f.hi));
  return QString();
}

}  // namespace

QStringList parFieldKeys() {
  QStringList keys;
  for (const Field& f : fields()) keys << QString::fromLatin1(f.key);
  keys << kCovFileKey;
  return keys;
}

QMap<QString, QString> parShowFields(const ParState& s) {
  QMap<QString, QString> texts;
  for (const Field& f : fields()) {
    QString t;
    if (auto p = std::get_if<QString ParState::*>(&f.member))
      t = s.*(*p);
    else if (auto p = std::get_if<int ParState::*>(&f.member))
      t = QString::number(s.*(*p));
    else
      t = paramtext::fmtReal(s.*std::get<double ParState::*>(f.member));
    texts.insert(QString::fromLatin1(f.key), t);
  }
  texts.insert(kCovFileKey, QString::fromStdString(s.ext.covariateFile));
  return texts;
}

QString parTakeFields(ParState& s, const QMap<QString, QString>& texts) {
  QString first;
  for (const Field& f : fields()) {
    const auto it = texts.constFind(QString::fromLatin1(f.key));
    if (it == texts.constEnd()) continue;
    const QString m = takeOne(s, f, *it);
    if (first.isEmpty()) first = m;
  }
  // The covariate file's name is one word of the analysis file: a name that
  // blanks would split is refused and the old one kept.
  if (const auto it = texts.constFind(kCovFileKey); it != texts.constEnd()) {
    const QString name = it->trimmed();
    if (name.contains(QRegularExpression(QStringLiteral("[\\s\\x00-\\x1f\\x7f]")))) {
      if (first.isEmpty())
        first = QStringLiteral("The covariate file name must not contain blanks: %1").arg(name);
    } else {
      s.ext.covariateFile = name.toStdString();
    }
  }
  return first;
}
