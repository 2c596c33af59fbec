// The analysis parameter dialog's settings from a parameter file: the
// folder's analysis file when the dialog opens, the default file on "Use
// default", and the question Ok asks before it replaces an analysis file
// that the dialog did not start from.
#include <QFile>
#include <cmath>
#include <sstream>

#include "ParDlgState.h"
#include "ParamText.h"
#include "Prompt.h"
#include "formats/analysis_settings.h"

namespace {

// A whole-number setting of the dialog from a number of a settings file:
// the integral part, or false when it lies outside the range of the boxes.
bool toInt(double x, int& v) {
  if (!(std::fabs(x) <= 1e9)) return false;
  v = static_cast<int>(x);
  return true;
}

// A data file name of the settings as the dialog's boxes hold it: without
// its ".txt".
QString baseName(const std::string& name) {
  QString n = QString::fromStdString(name);
  if (n.endsWith(QStringLiteral(".txt"))) n.chop(4);
  return n;
}

}  // namespace

bool parTakeChoices(ParState& d, const formats::AnalysisSettings& def) {
  d.ext = def.ext;
  const bool mh = def.metropolisHastings();
  d.sampler = mh ? 0 : 1;
  if (mh) {
    d.radAlVal = def.radAlVal;
    d.maxMean = def.maxFamMean;
    d.radMean = def.radFamMean;
    d.maxVar = def.maxFamVar;
    d.radVar = def.radFamVar;
  }
  d.effectChoice = def.randomModel() ? 0 : 1;
  if (def.randomModel() && mh) {
    d.maxQVar = def.maxQtlVar;
    d.radQVar = def.radQtlVar;
  }
  d.qtlNumChoice = def.variableQtlNum() ? 0 : 1;
  if (def.variableQtlNum()) {
    const bool pois = def.qtlNumPrior == 'p';
    d.qtlPriorType = pois ? QStringLiteral("POISSON") : QStringLiteral("UNIFORM");
    if (pois) d.qtlPoisMean = def.qtlNumMean;
  }
  d.alNumChoice = def.variableAlNum() ? 0 : 1;
  if (def.variableAlNum()) {
    const bool pois = def.alNumPrior == 'p';
    d.alPriorType = pois ? QStringLiteral("POISSON") : QStringLiteral("UNIFORM");
    if (pois && !toInt(def.alNumMean, d.alPoisMean)) return false;
  }
  return true;
}

bool parTakeQtlAndRuns(ParState& d, const formats::AnalysisSettings& def) {
  const int n = def.nQTL;
  if (n < 1 || n > kMaxQtl) return false;
  for (int k = 0; k < n; ++k) {
    QTL& q = d.qtl[k];
    int nAl = 0;
    if (!toInt(def.nAl[k], nAl)) return false;
    q.setNumber(k + 1);
    q.setPosition(def.qDist[k]);
    q.setNAllele(nAl);
    q.setVariance(def.qtlVar[k]);
    q.setChr(def.qtlChr[k] + 1);
  }
  d.nQtl = n;
  d.curQtl = 1;
  parLoadCurrent(d);
  d.overdisperse = def.overdisperse == 'y';
  d.singleVar = def.singleVariance();
  d.updMissing = def.missingMarkers == 'y';
  d.saveChain = def.saveMix == 'y';
  d.runNoQtl = def.aTypeOn[0] == 1;
  d.betterMixing = def.ext.betterMixing;
  d.nMeta = def.nMeta;
  d.burnIn = def.burnIn;
  d.nIter = def.nIter;
  d.thin = def.thin;
  d.radPos = def.radQPos;
  d.binRes = def.binRes;
  d.seed = def.seed;
  return true;
}

ParEnable parEnablingOf(const ParState& s) {
  ParEnable e;
  const bool mh = s.sampler == 0;
  const bool several = s.nQtl >= 2;
  e.nav = several;
  e.curQtl = several;
  e.chrBox = several;
  e.radMax = mh;
  e.effectFixed = mh;
  e.qVar = mh && s.effectChoice == 0;
  const bool varAl = s.alNumChoice == 0;
  e.alPrior = varAl;
  e.alPoisMean = varAl && s.alPriorType != QStringLiteral("UNIFORM");
  e.alNumBox = varAl;
  // Each "Variable" choice is open only while the other number is fixed.
  e.qtlVariable = !varAl;
  e.alVariable = s.qtlNumChoice == 1;
  e.qtlPrior = s.qtlNumChoice == 0;
  return e;
}

QString parLoadRunFile(ParState& s, ParEnable& e, const ParCtx& ctx) {
  bool exists = false;
  const QString text = paramtext::readTextFile(ctx.dir.filePath(kParFileName), &exists);
  if (!exists) return {};
  formats::TokenReader tok(formats::kSettingsFile, text.toStdString());
  formats::AnalysisSettings set;
  std::ostringstream cautions;  // the engine's notes are not the dialog's
  formats::Status st = formats::readSettingsHead(tok, set, cautions);
  if (st.ok()) st = formats::readSettingsBody(tok, set);
  if (st.ok()) st = formats::readSeed(tok, set);
  if (st.ok()) st = formats::readSettingsExtensions(tok, set);
  if (!st.ok()) return QString::fromStdString(st.message).trimmed();
  if (set.nChr > kMaxChr) return QStringLiteral("more than %1 chromosomes").arg(kMaxChr);

  ParState d = s;
  d.genomeFile = baseName(set.genomeFile);
  d.f1File = baseName(set.f1MarkerFile);
  d.markerFile = baseName(set.progenyMarkerFile);
  d.traitFile = baseName(set.traitFile);
  d.pedFile = baseName(set.pedigreeFile);
  // The chromosome table as the file declares it, so that the QTL can be
  // checked and written again without reading the genome file.
  d.nChr = set.nChr;
  for (int c = 0; c < set.nChr; ++c) {
    CHR& chr = d.chr[c];
    chr.setNumber(c + 1);
    chr.setLength(set.chrLen[c]);
    chr.setNMark(set.nMarkPerChr[c]);
    chr.setNQtl(set.nQtlPerChr[c]);
  }
  if (!parTakeChoices(d, set) || !parTakeQtlAndRuns(d, set))
    return QStringLiteral("a QTL or allele number the dialog cannot hold");
  d.openedText = text;
  s = d;
  parRefreshProgenyType(s, ctx);
  e = parEnablingOf(s);
  return {};
}

bool parConfirmReplace(const ParState& s, const QString& newText, const ParCtx& ctx) {
  bool exists = false;
  const QString present = paramtext::readTextFile(ctx.dir.filePath(kParFileName), &exists);
  if (!exists || present == newText || present == s.openedText) return true;
  return ctx.prompter.question(
      ctx.parent, QStringLiteral("Vellamy"),
      QStringLiteral("The file %1 in the working folder is not the one this dialog started "
                     "from. Replace it? The present file is kept as %1.bak.")
          .arg(kParFileName));
}
