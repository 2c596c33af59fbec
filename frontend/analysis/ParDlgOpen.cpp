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

// A data file name of a settings file as the dialog writes it: the name
// its box shows (without a ".txt") with ".txt" appended.
std::string withTxt(const std::string& name) {
  const std::string ext = ".txt";
  const bool has =
      name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
  return has ? name : name + ext;
}

}  // namespace

bool parTakeChoices(ParState& d, const formats::AnalysisSettings& def) {
  formats::AnalysisSettings& set = d.set;
  set.ext = def.ext;
  const bool mh = def.metropolisHastings();
  set.mcmcType = mh ? formats::McmcType::metropolisHastings : formats::McmcType::gibbs;
  if (mh) {
    set.radAlVal = def.radAlVal;
    set.maxFamMean = def.maxFamMean;
    set.radFamMean = def.radFamMean;
    set.maxFamVar = def.maxFamVar;
    set.radFamVar = def.radFamVar;
  }
  set.qtlModel = def.randomModel() ? 'r' : 'f';
  if (def.randomModel() && mh) {
    set.maxQtlVar = def.maxQtlVar;
    set.radQtlVar = def.radQtlVar;
  }
  set.varQtlNum = def.variableQtlNum() ? 'y' : 'n';
  if (def.variableQtlNum()) {
    set.qtlNumPrior = def.qtlNumPrior == 'p' ? 'p' : 'u';
    if (set.qtlNumPrior == 'p') set.qtlNumMean = def.qtlNumMean;
  }
  set.varAlNum = def.variableAlNum() ? 'y' : 'n';
  if (def.variableAlNum()) {
    set.alNumPrior = def.alNumPrior == 'p' ? 'p' : 'u';
    // The allele mean's box holds whole numbers.
    int mean = 0;
    if (set.alNumPrior == 'p') {
      if (!toInt(def.alNumMean, mean)) return false;
      set.alNumMean = mean;
    }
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
  formats::AnalysisSettings& set = d.set;
  const auto yn = [](char c) { return c == 'y' ? 'y' : 'n'; };
  set.overdisperse = yn(def.overdisperse);
  set.singleVar = yn(def.singleVar);
  set.missingMarkers = yn(def.missingMarkers);
  set.saveMix = yn(def.saveMix);
  // The dialog writes the QTL analysis always, the run without QTL on its
  // switch, and no other.
  set.aTypeOn = {def.aTypeOn[formats::kNoQtl] == 1 ? 1 : 0, 1, 0};
  set.ext.betterMixing = def.ext.betterMixing;
  set.nMeta = def.nMeta;
  set.burnIn = def.burnIn;
  set.nIter = def.nIter;
  set.thin = def.thin;
  set.radQPos = def.radQPos;
  set.binRes = def.binRes;
  set.seed = def.seed;
  return true;
}

ParEnable parEnablingOf(const ParState& s) {
  ParEnable e;
  const bool mh = s.set.metropolisHastings();
  const bool several = s.nQtl >= 2;
  e.nav = several;
  e.curQtl = several;
  e.chrBox = several;
  e.radMax = mh;
  e.effectFixed = mh;
  e.qVar = mh && s.set.randomModel();
  const bool varAl = s.set.variableAlNum();
  e.alPrior = varAl;
  e.alPoisMean = varAl && s.set.alNumPrior == 'p';
  e.alNumBox = varAl;
  // Each "Variable" choice is open only while the other number is fixed.
  e.qtlVariable = !varAl;
  e.alVariable = !s.set.variableQtlNum();
  e.qtlPrior = s.set.variableQtlNum();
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
  d.set.genomeFile = withTxt(set.genomeFile);
  d.set.f1MarkerFile = withTxt(set.f1MarkerFile);
  d.set.progenyMarkerFile = withTxt(set.progenyMarkerFile);
  d.set.traitFile = withTxt(set.traitFile);
  d.set.pedigreeFile = withTxt(set.pedigreeFile);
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
