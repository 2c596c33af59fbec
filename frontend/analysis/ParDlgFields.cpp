// The analysis parameter dialog's text boxes and switches: which setting
// each one shows, how its text is taken, and the range checks of each box.
// A setting of the analysis file gets its control here: a row in fields()
// for a box, or in switches() for a check box; the dialog lays out every
// row with a caption itself.
#include <QRegularExpression>
#include <cmath>
#include <variant>

#include "ParDlgState.h"
#include "ParamText.h"

namespace {

// Where a control's value is held. A std::string holds a data file name as
// the analysis file writes it (with ".txt", the box shows it without); a
// char holds a prior type ('p' Poisson, 'u' uniform; the box shows POISSON or
// UNIFORM).
using Ref = std::variant<int*, double*, QString*, std::string*, char*>;
using At = Ref (*)(ParState&);

struct Field {
  const char* key;                // name of the box
  At at;                          // the value the box shows
  bool ranged;                    // whether lo..hi is checked
  double lo, hi;                  // the range of a number
  int maxLen;                     // the longest text, 0 for no limit, kFileName for a file name
  bool whole = false;             // a double taken and shown as an integer
  const char* caption = nullptr;  // set for a box the dialog lays out from this table
};

// The maxLen of a file-name field: any length, no blanks.
constexpr int kFileName = -1;

const std::vector<Field>& fields() {
  static const std::vector<Field> table = {
      {"genomeFile", [](ParState& s) -> Ref { return &s.set.genomeFile; }, false, 0, 0, kFileName},
      {"f1File", [](ParState& s) -> Ref { return &s.set.f1MarkerFile; }, false, 0, 0, kFileName},
      {"markerFile", [](ParState& s) -> Ref { return &s.set.progenyMarkerFile; }, false, 0, 0,
       kFileName},
      {"traitFile", [](ParState& s) -> Ref { return &s.set.traitFile; }, false, 0, 0, kFileName},
      {"pedFile", [](ParState& s) -> Ref { return &s.set.pedigreeFile; }, false, 0, 0, kFileName},
      {"progenyType", [](ParState& s) -> Ref { return &s.progenyType; }, false, 0, 0, 3},
      {"nMeta", [](ParState& s) -> Ref { return &s.set.nMeta; }, true, 1, 100, 0},
      {"burnIn", [](ParState& s) -> Ref { return &s.set.burnIn; }, true, 10, 100000, 0},
      {"nIter", [](ParState& s) -> Ref { return &s.set.nIter; }, true, 1000, 10000000, 0},
      {"thin", [](ParState& s) -> Ref { return &s.set.thin; }, true, 1, 100000, 0},
      {"seed", [](ParState& s) -> Ref { return &s.set.seed; }, true, 100000, 999999, 0},
      {"binRes", [](ParState& s) -> Ref { return &s.set.binRes; }, false, 0, 0, 0},
      {"nQtl", [](ParState& s) -> Ref { return &s.nQtl; }, true, 1, 100, 0},
      {"curQtl", [](ParState& s) -> Ref { return &s.curQtl; }, true, 1, 100, 0},
      {"curChr", [](ParState& s) -> Ref { return &s.curChr; }, true, 0, 100, 0},
      {"curPos", [](ParState& s) -> Ref { return &s.curPos; }, true, 0, 10000, 0},
      {"curNAl", [](ParState& s) -> Ref { return &s.curNAl; }, true, 0, 100, 0},
      {"curVar", [](ParState& s) -> Ref { return &s.curVar; }, false, 0, 0, 0},
      {"qtlPriorType", [](ParState& s) -> Ref { return &s.set.qtlNumPrior; }, false, 0, 0, 0},
      {"qtlPoisMean", [](ParState& s) -> Ref { return &s.set.qtlNumMean; }, false, 0, 0, 0},
      {"alPriorType", [](ParState& s) -> Ref { return &s.set.alNumPrior; }, false, 0, 0, 7},
      {"alPoisMean", [](ParState& s) -> Ref { return &s.set.alNumMean; }, true, 1, 100, 0, true},
      {"radPos", [](ParState& s) -> Ref { return &s.set.radQPos; }, false, 0, 0, 0},
      {"radQVar", [](ParState& s) -> Ref { return &s.set.radQtlVar; }, false, 0, 0, 0},
      {"radAlVal", [](ParState& s) -> Ref { return &s.set.radAlVal; }, true, 0, 100, 0},
      {"radMean", [](ParState& s) -> Ref { return &s.set.radFamMean; }, false, 0, 0, 0},
      {"radVar", [](ParState& s) -> Ref { return &s.set.radFamVar; }, false, 0, 0, 0},
      {"maxQVar", [](ParState& s) -> Ref { return &s.set.maxQtlVar; }, true, 0, 100, 0},
      {"maxMean", [](ParState& s) -> Ref { return &s.set.maxFamMean; }, false, 0, 0, 0},
      {"maxVar", [](ParState& s) -> Ref { return &s.set.maxFamVar; }, false, 0, 0, 0},
  };
  return table;
}

// Where a switch's value is held: a y/n letter, a 1/0 number or a bool.
using SwitchRef = std::variant<char*, int*, bool*>;

struct Switch {
  ParSwitch shown;               // key, caption and tool tip of the check box
  SwitchRef (*at)(ParState& s);  // the value it shows
};

const std::vector<Switch>& switches() {
  static const std::vector<Switch> table = {
      {{"updMissing", "Update missing markers", ""},
       [](ParState& s) -> SwitchRef { return &s.set.missingMarkers; }},
      {{"overdisperse", "Overdisperse starting chain", ""},
       [](ParState& s) -> SwitchRef { return &s.set.overdisperse; }},
      {{"singleVar", "Use single residual variance", ""},
       [](ParState& s) -> SwitchRef { return &s.set.singleVar; }},
      {{"runNoQtl", "Additional run without QTL", ""},
       [](ParState& s) -> SwitchRef { return &s.set.aTypeOn[formats::kNoQtl]; }},
      {{"saveChain", "Save MC chain values", ""},
       [](ParState& s) -> SwitchRef { return &s.set.saveMix; }},
      {{"betterMixing", "Better mixing (same posterior)",
        "Adds moves that reach the same posterior in far fewer sweeps; off, the sampler runs "
        "exactly as specified"},
       [](ParState& s) -> SwitchRef { return &s.set.ext.betterMixing; }},
  };
  return table;
}

QString bound(double v) {
  return paramtext::fmtReal(v);
}

// The text a box shows for the value at r.
QString showOne(const Field& f, const Ref& r) {
  if (auto p = std::get_if<QString*>(&r)) return **p;
  if (auto p = std::get_if<std::string*>(&r)) {
    QString name = QString::fromStdString(**p);
    if (f.maxLen == kFileName && name.endsWith(QStringLiteral(".txt"))) name.chop(4);
    return name;
  }
  if (auto p = std::get_if<char*>(&r))
    return **p == 'p' ? QStringLiteral("POISSON") : QStringLiteral("UNIFORM");
  if (auto p = std::get_if<int*>(&r)) return QString::number(**p);
  const double v = *std::get<double*>(r);
  return f.whole ? QString::number(static_cast<int>(v)) : paramtext::fmtReal(v);
}

// The message of an integer's range check, empty when v is within it.
QString intRange(const Field& f, int v) {
  if (f.ranged && (v < f.lo || v > f.hi))
    return QStringLiteral("Please enter an integer between %1 and %2.")
        .arg(bound(f.lo), bound(f.hi));
  return QString();
}

// Parses text into the value of one field; returns the message to show, or
// an empty string when the value is good.
QString takeOne(const Field& f, const Ref& r, const QString& text) {
  static const QRegularExpression blank(QStringLiteral("\\s"));
  const QString t = text.trimmed();
  if (std::holds_alternative<QString*>(r) || std::holds_alternative<std::string*>(r) ||
      std::holds_alternative<char*>(r)) {
    if (auto p = std::get_if<QString*>(&r)) **p = text;
    if (auto p = std::get_if<std::string*>(&r))
      **p = (f.maxLen == kFileName ? text + QStringLiteral(".txt") : text).toStdString();
    if (auto p = std::get_if<char*>(&r)) **p = text == QStringLiteral("POISSON") ? 'p' : 'u';
    // A file name of any length, but one token of the parameter file.
    if (f.maxLen == kFileName && (text.isEmpty() || text.contains(blank)))
      return QStringLiteral("Please enter a file name without spaces.");
    if (f.maxLen > 0 && text.size() > f.maxLen)
      return QStringLiteral("Please enter no more than %1 characters.").arg(f.maxLen);
    return QString();
  }
  if (std::holds_alternative<int*>(r) || f.whole) {
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) return QStringLiteral("Please enter an integer.");
    if (auto p = std::get_if<int*>(&r))
      **p = v;
    else
      *std::get<double*>(r) = v;
    return intRange(f, v);
  }
  double* p = std::get<double*>(r);
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return QStringLiteral("Please enter a number.");
  *p = v;
  if (f.ranged && (v < f.lo || v > f.hi))
    return QStringLiteral("Please enter a number between %1 and %2.").arg(bound(f.lo), bound(f.hi));
  return QString();
}

// The state a const function reads through the tables, which give the
// values' places only.
ParState& place(const ParState& s) {
  return const_cast<ParState&>(s);
}

}  // namespace

QStringList parFieldKeys() {
  QStringList keys;
  for (const Field& f : fields()) keys << QString::fromLatin1(f.key);
  keys << kCovFileKey;
  return keys;
}

QList<QPair<QString, QString>> parExtraFields() {
  QList<QPair<QString, QString>> extra;
  for (const Field& f : fields())
    if (f.caption != nullptr)
      extra.append({QString::fromLatin1(f.key), QString::fromUtf8(f.caption)});
  return extra;
}

QMap<QString, QString> parShowFields(const ParState& s) {
  QMap<QString, QString> texts;
  for (const Field& f : fields())
    texts.insert(QString::fromLatin1(f.key), showOne(f, f.at(place(s))));
  texts.insert(kCovFileKey, QString::fromStdString(s.set.ext.covariateFile));
  return texts;
}

QString parTakeFields(ParState& s, const QMap<QString, QString>& texts) {
  QString first;
  for (const Field& f : fields()) {
    const auto it = texts.constFind(QString::fromLatin1(f.key));
    if (it == texts.constEnd()) continue;
    const QString m = takeOne(f, f.at(s), *it);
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
      s.set.ext.covariateFile = name.toStdString();
    }
  }
  return first;
}

QList<ParSwitch> parSwitches() {
  QList<ParSwitch> shown;
  for (const Switch& w : switches()) shown << w.shown;
  return shown;
}

QMap<QString, bool> parShowSwitches(const ParState& s) {
  QMap<QString, bool> on;
  for (const Switch& w : switches()) {
    const SwitchRef r = w.at(place(s));
    bool v = false;
    if (auto p = std::get_if<bool*>(&r)) v = **p;
    if (auto p = std::get_if<int*>(&r)) v = **p == 1;
    if (auto p = std::get_if<char*>(&r)) v = **p == 'y';
    on.insert(w.shown.key, v);
  }
  return on;
}

void parTakeSwitches(ParState& s, const QMap<QString, bool>& on) {
  for (const Switch& w : switches()) {
    const auto it = on.constFind(w.shown.key);
    if (it == on.constEnd()) continue;
    const SwitchRef r = w.at(s);
    if (auto p = std::get_if<bool*>(&r)) **p = *it;
    if (auto p = std::get_if<int*>(&r)) **p = *it ? 1 : 0;
    if (auto p = std::get_if<char*>(&r)) **p = *it ? 'y' : 'n';
  }
}
