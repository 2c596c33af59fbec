// The analysis parameter dialog's file actions: "Ok" writes the analysis
// parameter file, "Set as default" and "Use default" save and load the
// dialog's default file.
#include <QFile>
#include <QStringList>
#include <cmath>
#include <sstream>

#include "ParDlgState.h"
#include "ParamText.h"
#include "formats/analysis_settings.h"
#include "formats/datafiles.h"
#include "formats/pedigree.h"
#include "formats/settings_check.h"

namespace {

// A refused action with its one message.
ParResult refused(const QString& message) {
  return ParResult{false, {message}};
}

// Counts the QTL 1..n on each chromosome of the table into its record;
// false when some QTL lies on a chromosome outside the table.
bool countQtlPerChr(ParState& s) {
  int total = 0;
  for (int c = 1; c <= s.nChr; ++c) {
    int count = 0;
    for (int k = 0; k < s.nQtl; ++k)
      if (s.qtl[k].chr() == c) ++count;
    s.chr[c - 1].setNQtl(count);
    total += count;
  }
  return total >= s.nQtl;
}

// The checks "Ok" and "Set as default" share: the message of the first
// that fails, empty when all pass.
QString tablesProblem(ParState& s, const QString& wrongChrMessage) {
  if (s.nChr < 1) return QStringLiteral("Prior information of QTL are not confirmed!");
  if (s.nQtl < 1 || s.nQtl > kMaxQtl)
    return QStringLiteral("Please enter an integer between 1 and 100.");
  if (!countQtlPerChr(s)) return wrongChrMessage;
  return QString();
}

// What the folder's pedigree and trait files tell the settings' check: the
// founders and each family's observed trait mean. Whatever cannot be read
// stays unknown; the engine names the file when it runs.
formats::SettingsData folderData(const ParState& s, const ParCtx& ctx) {
  formats::SettingsData data;
  const auto read = [&ctx](const std::string& name, std::string& text) {
    const QString path = ctx.dir.filePath(QString::fromStdString(name));
    return formats::readFileText(QFile::encodeName(path).toStdString(), text);
  };
  std::string text;
  if (!read(s.set.pedigreeFile, text)) return data;
  formats::TokenReader tok("pedigree", std::move(text));
  formats::PedigreeFile ped;
  if (!formats::readPedigree(tok, ped).ok()) return data;
  data.nPar = ped.nPar;
  std::vector<double> traits;
  if (read(s.set.traitFile, text) && formats::readTraits(text, "traits", ped.famSize, traits).ok())
    data.familyMeans = formats::familyTraitMeans(ped.famSize, traits);
  return data;
}

// The engine's own check of the settings the dialog would write: every
// problem in one message, empty when there is none.
QString engineProblem(const ParState& s, const ParCtx& ctx) {
  const std::vector<formats::SettingsProblem> problems =
      formats::checkAnalysisSettings(parSettings(s), folderData(s, ctx));
  QStringList lines;
  for (const formats::SettingsProblem& p : problems)
    lines << QString::fromStdString(p.message).trimmed();
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

formats::AnalysisExtensions parFileExtensions(const QString& path) {
  std::string text;
  if (!formats::readFileText(QFile::encodeName(path).toStdString(), text)) return {};
  formats::TokenReader tok(formats::kSettingsFile, std::move(text));
  formats::AnalysisSettings set;
  std::ostringstream cautions;  // the engine's notes are not the dialog's
  if (!formats::readSettingsHead(tok, set, cautions).ok() ||
      !formats::readSettingsBody(tok, set).ok() || !formats::readSeed(tok, set).ok() ||
      !formats::readSettingsExtensions(tok, set).ok())
    return {};
  return set.ext;
}

formats::AnalysisSettings parSettings(const ParState& s) {
  formats::AnalysisSettings set = s.set;
  // Any other type is written as inbred lines.
  set.crossType =
      formats::crossTypeOfName(s.progenyType.toStdString()).value_or(formats::CrossType::RIL);
  set.nChr = std::max(s.nChr, 0);
  set.chrLen.clear();
  set.nMarkPerChr.clear();
  set.nQtlPerChr.clear();
  for (int c = 0; c < set.nChr; ++c) {
    set.chrLen.push_back(s.chr[c].length());
    set.nMarkPerChr.push_back(s.chr[c].nMark());
    set.nQtlPerChr.push_back(s.chr[c].nQtl());
  }
  const int nQtl = std::clamp(s.nQtl, 0, kMaxQtl);
  set.qtlChr.clear();
  set.qDist.clear();
  set.nAl.clear();
  set.qtlVar.clear();
  set.sigQ.clear();
  for (int k : paramtext::qtlWriteOrder(s.qtl.data(), nQtl)) {
    set.qtlChr.push_back(s.qtl[k].chr() - 1);
    set.qDist.push_back(s.qtl[k].position());
    set.nAl.push_back(s.qtl[k].nAllele());
    set.qtlVar.push_back(s.qtl[k].variance());
    set.sigQ.push_back(std::sqrt(s.qtl[k].variance()));
  }
  set.nQTL = nQtl;
  return set;
}

QString parFileText(const ParState& s, bool defaultFile) {
  const formats::SettingsFileKind kind =
      defaultFile ? formats::SettingsFileKind::defaults : formats::SettingsFileKind::run;
  return QString::fromStdString(formats::settingsText(parSettings(s), kind));
}

ParResult parOk(ParState& s, const ParCtx& ctx) {
  if (!parRefreshProgenyType(s, ctx))
    return refused(QStringLiteral("The pedigree file is not found!"));
  if (const QString problem =
          parCovariateProblem(QString::fromStdString(s.set.ext.covariateFile), s, ctx);
      !problem.isEmpty())
    return refused(problem);
  if (const QString problem =
          tablesProblem(s, QStringLiteral("One or more QTL are givnen a wrong chromsome no!"));
      !problem.isEmpty())
    return refused(problem);
  for (int k = 0; k < s.nQtl; ++k)
    if (s.qtl[k].nAllele() < 1)
      return refused(QStringLiteral("Prior for allele number shoudl be greater than zero!"));
  if (s.nQtl > kEngineMaxQtl) return refused(QStringLiteral("The engine accepts at most 30 QTL!"));
  if (const QString problem = engineProblem(s, ctx); !problem.isEmpty()) return refused(problem);
  const QString text = parFileText(s, false);
  if (!parConfirmReplace(s, text, ctx)) return ParResult{false, {}};
  const QString path = ctx.dir.filePath(kParFileName);
  if (!paramtext::replaceKeepingBackup(path, text))
    return refused(QStringLiteral("The file %1 cannot be written!").arg(kParFileName));
  s.openedText = text;
  return {};
}

ParResult parSetDefault(ParState& s, const ParCtx& ctx) {
  if (const QString problem =
          tablesProblem(s, QStringLiteral("One or more QTL were givnen a wrong chromsome no!"));
      !problem.isEmpty())
    return refused(problem);
  if (!paramtext::writeTextFile(ctx.dir.filePath(kParDefName), parFileText(s, true)))
    return refused(QStringLiteral("The file %1 cannot be written!").arg(kParDefName));
  return {};
}

ParResult parUseDefault(ParState& s, ParEnable& e, const ParCtx& ctx) {
  // A genome file the engine would refuse is named, and the loading goes on
  // until the chromosome count is held against the default file.
  ParResult r;
  const auto refuse = [&r](const QString& m) {
    r.done = false;
    r.errors << m;
    return r;
  };
  if (const QString m = parReadChrTable(s, ctx); !m.isEmpty()) r.errors << m;
  if (s.nChr == -1) {
    r.done = false;
    return r;
  }
  if (!parRefreshProgenyType(s, ctx))
    return refuse(QStringLiteral("The pedigree file is not found!"));
  QFile f(ctx.dir.filePath(kParDefName));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    s.nChr = -1;
    return refuse(QStringLiteral("The file of default parameters is not found: multAl_in.def!"));
  }
  formats::TokenReader tok(formats::kDefaultSettingsFile, f.readAll().toStdString());
  formats::AnalysisSettings def;
  const auto damaged = [&refuse] {
    return refuse(
        QStringLiteral("The file of default parameters is not in correct format: multAl_in.def!"));
  };
  if (!formats::readDefaultSettings(tok, def).ok()) return damaged();

  // Work on a copy so that a refused file changes nothing. The file names
  // and the progeny type stay as the dialog has them; the lengths and marker
  // counts come from the genome file.
  ParState d = s;
  if (!parTakeChoices(d, def)) return damaged();
  if (def.nChr != s.nChr) {
    s = d;
    s.nChr = -1;
    return refuse(
        QStringLiteral("Incorrect number of chromosomes in the default file: multAl_in.def!"));
  }
  for (int c = 0; c < def.nChr; ++c) {
    if (def.nQtlPerChr[c] > kMaxQtl) return damaged();
    d.chr[c].setNQtl(def.nQtlPerChr[c]);
  }
  if (!parTakeQtlAndRuns(d, def)) {
    if (def.nQTL < 1 || def.nQTL > kMaxQtl)
      return refuse(QStringLiteral("The default file must hold 1 to 100 QTL: multAl_in.def!"));
    return damaged();
  }
  // The number of QTL and the number of alleles are never both sampled: the
  // QTL number keeps its choice and the allele number becomes fixed.
  if (d.set.variableQtlNum() && d.set.variableAlNum()) d.set.varAlNum = 'n';
  s = d;

  e = parEnablingOf(s);
  return r;
}
