// The analysis parameter dialog's file actions: "Ok" writes the analysis
// parameter file, "Set as default" and "Use default" save and load the
// dialog's default file.
#include <QFile>
#include <QTextStream>
#include <cmath>

#include "ParDlgState.h"
#include "ParamText.h"
#include "Prompt.h"
#include "formats/analysis_settings.h"

using paramtext::fmtReal;
using paramtext::kEol;

namespace {

// The labels in formats are plain char strings and are read as Latin-1.
QString label(const char* text) {
  return QString::fromLatin1(text);
}

// Pads the label to the shared scalar width so that the values line up in columns.
QString scalar(const QString& label, const QString& value) {
  return paramtext::scalarLine(label, paramtext::kScalarLabelWidth, value);
}

QString list(const QString& label, const QStringList& elems) {
  return paramtext::listLine(label, paramtext::kListLabelWidth, elems);
}

QString yn(bool on) {
  return on ? QStringLiteral("y") : QStringLiteral("n");
}

QString num(int v) {
  return QString::number(v);
}

// Counts the QTL 1..n on each chromosome of the table into its record;
// false when some QTL lies on a chromosome outside the table.
bool countQtlPerChr(ParState& s) {
  // For each chromosome 1..nChr, counts the QTL that name it and stores that count on the
  // chromosome. The counts are written even when the check fails. The total falls short of nQtl
  // exactly when some QTL names a chromosome outside 1..nChr: with 2 chromosomes and QTL on
  // chromosomes 1 and 3, the total is 1, which is less than 2.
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

// The checks "Ok" and "Set as default" share.
bool checkTables(ParState& s, const ParCtx& ctx, const QString& wrongChrMessage) {
  // This also catches -1, which parUseDefault uses to mark a failed chromosome table.
  if (s.nChr < 1) {
    errorMessage(ctx.parent, QStringLiteral("Prior information of QTL are not confirmed!"));
    return false;
  }
  if (s.nQtl < 1 || s.nQtl > kMaxQtl) {
    errorMessage(ctx.parent, QStringLiteral("Please enter an integer between 1 and 100."));
    return false;
  }
  if (!countQtlPerChr(s)) {
    errorMessage(ctx.parent, wrongChrMessage);
    return false;
  }
  return true;
}

bool writeOrReport(const ParCtx& ctx, const QString& name, const QString& text) {
  if (paramtext::writeTextFile(ctx.dir.filePath(name), text)) return true;
  errorMessage(ctx.parent, QStringLiteral("The file %1 cannot be written!").arg(name));
  return false;
}

}  // namespace

// Builds the parameter file's text entry by entry, with optional entries in the same places where
// readAnalysisSummary skips them. Choice index 0 means M-H, random effects, or a variable number.
// M-H adds five step and limit entries; random effects under M-H add two more; a variable number
// adds its prior type and, for a Poisson prior, its mean. The default file uses its own label for
// the variable-QTL entry and adds a list of each QTL's chromosome.
QString parFileText(const ParState& s, bool defaultFile) {
  const bool mh = s.sampler == 0;
  const bool random = s.effectChoice == 0;
  const bool varQtl = s.qtlNumChoice == 0;
  const bool varAl = s.alNumChoice == 0;
  const bool qtlPois = s.qtlPriorType == QStringLiteral("POISSON");
  const bool alPois = s.alPriorType == QStringLiteral("POISSON");
  const auto txt = [](const QString& b) { return b + QStringLiteral(".txt"); };

  QString t;
  t += scalar(label(formats::kLabelGenomeFile), txt(s.genomeFile));
  t += scalar(label(formats::kLabelF1MarkerFile), txt(s.f1File));
  t += scalar(label(formats::kLabelProgenyMarkerFile), txt(s.markerFile));
  t += scalar(label(formats::kLabelTraitFile), txt(s.traitFile));
  t += scalar(label(formats::kLabelPedigreeFile), txt(s.pedFile));
  t += kEol;
  // DHL maps to 1, BC1 to 2, BC2 to 3 and F2 to 4; any other type, such as RIL, maps to 5.
  int cross = 5;
  if (s.progenyType == QStringLiteral("DHL"))
    cross = 1;
  else if (s.progenyType == QStringLiteral("BC1"))
    cross = 2;
  else if (s.progenyType == QStringLiteral("BC2"))
    cross = 3;
  else if (s.progenyType == QStringLiteral("F2"))
    cross = 4;
  t += scalar(label(formats::kLabelCrossType), num(cross));
  t += kEol;
  t += scalar(label(formats::kLabelMcmcType), num(mh ? 1 : 2));
  if (mh) {
    t += scalar(label(formats::kLabelRadAlVal), fmtReal(s.radAlVal));
    t += scalar(label(formats::kLabelMaxFamMean), fmtReal(s.maxMean));
    t += scalar(label(formats::kLabelRadFamMean), fmtReal(s.radMean));
    t += scalar(label(formats::kLabelMaxFamVar), fmtReal(s.maxVar));
    t += scalar(label(formats::kLabelRadFamVar), fmtReal(s.radVar));
  }
  t += kEol;
  t += scalar(label(formats::kLabelQtlModel), random ? QStringLiteral("r") : QStringLiteral("f"));
  if (random && mh) {
    t += scalar(label(formats::kLabelMaxQtlVar), fmtReal(s.maxQVar));
    t += scalar(label(formats::kLabelRadQtlVar), fmtReal(s.radQVar));
  }
  t += kEol;
  t += scalar(defaultFile ? label(formats::kLabelVarQtlNumDef) : label(formats::kLabelVarQtlNum),
              yn(varQtl));
  if (varQtl) {
    t += scalar(label(formats::kLabelPriorType),
                qtlPois ? QStringLiteral("p") : QStringLiteral("u"));
    if (qtlPois) t += scalar(label(formats::kLabelPoissonMean), fmtReal(s.qtlPoisMean));
  }
  t += kEol;
  t += scalar(label(formats::kLabelVarAlNum), yn(varAl));
  if (varAl) {
    t +=
        scalar(label(formats::kLabelPriorType), alPois ? QStringLiteral("p") : QStringLiteral("u"));
    // The allele Poisson mean is written as an integer and the QTL mean as a real, matching how
    // parUseDefault reads them back.
    if (alPois) t += scalar(label(formats::kLabelPoissonMean), num(s.alPoisMean));
  }
  t += kEol;

  // A negative chromosome count is written as 0 chromosomes with empty lists.
  const int nChr = std::max(s.nChr, 0);
  QStringList lengths, marks, counts;
  for (int c = 0; c < nChr; ++c) {
    lengths << fmtReal(s.chr[c].length());
    marks << num(s.chr[c].nMark());
    counts << num(s.chr[c].nQtl());
  }
  // The QTL count is clamped to 0..kMaxQtl before it is used to index the QTL table.
  const int nQtl = std::clamp(s.nQtl, 0, kMaxQtl);
  QStringList pos, nAl, var, chrOf;
  // All four QTL lists follow the same order from qtlWriteOrder, so column k of each list
  // describes the same QTL.
  for (int k : paramtext::qtlWriteOrder(s.qtl.data(), nQtl)) {
    pos << fmtReal(s.qtl[k].position());
    nAl << num(s.qtl[k].nAllele());
    var << fmtReal(s.qtl[k].variance());
    chrOf << num(s.qtl[k].chr());
  }
  t += scalar(label(formats::kLabelNChr), num(nChr));
  t += list(label(formats::kLabelChrLen), lengths);
  t += list(label(formats::kLabelMarkPerChr), marks);
  t += list(label(formats::kLabelQtlPerChr), counts);
  t += list(label(formats::kLabelQtlPos), pos);
  t += list(label(formats::kLabelAlleleNum), nAl);
  t += list(label(formats::kLabelQtlVar), var);
  if (defaultFile) t += list(label(formats::kLabelQtlChrDef), chrOf);
  t += kEol;
  t += scalar(label(formats::kLabelOverdisperse), yn(s.overdisperse));
  t += scalar(label(formats::kLabelSingleVar), yn(s.singleVar));
  t += scalar(label(formats::kLabelMissingMarkers), yn(s.updMissing));
  t += scalar(label(formats::kLabelSaveMix), yn(s.saveChain));
  t += scalar(label(formats::kLabelSaveMCerr), QStringLiteral("n"));
  // Only the first of the three analysis-type switches varies, and it follows runNoQtl.
  t += scalar(label(formats::kLabelAnalysisTypes),
              s.runNoQtl ? QStringLiteral("1  1  0") : QStringLiteral("0  1  0"));
  t += kEol;
  t += scalar(label(formats::kLabelNMeta), num(s.nMeta));
  t += scalar(label(formats::kLabelBurnIn), num(s.burnIn));
  t += scalar(label(formats::kLabelNIter), num(s.nIter));
  t += scalar(label(formats::kLabelThin), num(s.thin));
  t += kEol;
  t += scalar(label(formats::kLabelRadQPos), fmtReal(s.radPos));
  t += scalar(label(formats::kLabelBinRes), num(s.binRes));
  t += kEol;
  t += scalar(label(formats::kLabelSeed), num(s.seed));
  t += kEol;
  return t;
}

// The progeny type is refreshed from the pedigree file first, so the cross code written is
// current. The table, allele-prior and engine-limit checks follow, and the file is written only if
// all of them pass.
bool parOk(ParState& s, const ParCtx& ctx) {
  if (!parRefreshProgenyType(s, ctx)) {
    errorMessage(ctx.parent, QStringLiteral("The pedigree file is not found!"));
    return false;
  }
  if (!checkTables(s, ctx, QStringLiteral("One or more QTL are givnen a wrong chromsome no!")))
    return false;
  for (int k = 0; k < s.nQtl; ++k) {
    if (s.qtl[k].nAllele() < 1) {
      errorMessage(ctx.parent,
                   QStringLiteral("Prior for allele number shoudl be greater than zero!"));
      return false;
    }
  }
  if (s.nQtl > kEngineMaxQtl) {
    errorMessage(ctx.parent, QStringLiteral("The engine accepts at most 30 QTL!"));
    return false;
  }
  return writeOrReport(ctx, kParFileName, parFileText(s, false));
}

// Unlike parOk, this skips the pedigree and allele-prior checks and writes the default file with
// its extra entries.
bool parSetDefault(ParState& s, const ParCtx& ctx) {
  if (!checkTables(s, ctx, QStringLiteral("One or more QTL were givnen a wrong chromsome no!")))
    return false;
  return writeOrReport(ctx, kParDefName, parFileText(s, true));
}

namespace {

// Reads the default file's tokens: label and value pairs and lists.
class DefReader {
 public:
  // A failed read yields an empty word and clears good; later reads continue, so callers check
  // ok() once after a group of reads.
  explicit DefReader(QTextStream& in) : in(in) {}
  bool ok() const { return good; }
  QString word() {
    QString w;
    in >> w;
    if (w.isEmpty()) good = false;
    return w;
  }
  void skip(int n) {
    for (int i = 0; i < n; ++i) word();
  }
  // Accepts either integer or real text: "3" gives 3 and "2.7" truncates to 2, while non-finite
  // values or values beyond 1e9 fail.
  int integer() {
    const QString w = word();
    bool isInt = false;
    const int v = w.toInt(&isInt);
    if (isInt) return v;
    bool isReal = false;
    const double d = w.toDouble(&isReal);
    if (!isReal || !std::isfinite(d) || std::fabs(d) > 1e9) good = false;
    return isReal ? static_cast<int>(d) : 0;
  }
  double real() {
    bool isReal = false;
    const double v = word().toDouble(&isReal);
    if (!isReal) good = false;
    return v;
  }
  QChar letter() {
    const QString w = word();
    return w.isEmpty() ? QChar() : w.at(0);
  }
  // label then value
  int labelInt() { return word(), integer(); }
  double labelReal() { return word(), real(); }
  QChar labelLetter() { return word(), letter(); }

 private:
  QTextStream& in;
  bool good = true;
};

bool isYes(QChar c) {
  return c == QLatin1Char('y') || c == QLatin1Char('Y');
}
bool isPoisson(QChar c) {
  return c == QLatin1Char('p') || c == QLatin1Char('P');
}

}  // namespace

// Re-reads the chromosome table and the progeny type, then parses multAl_in.def into a copy of the
// state. The copy replaces s only after the whole file has been read, and its chromosome count
// must equal the table's. On success the enable flags are recomputed from the new state.
bool parUseDefault(ParState& s, ParEnable& e, const ParCtx& ctx) {
  parReadChrTable(s, ctx);
  // -1 marks a failed table read; this function adds no message of its own for it.
  if (s.nChr == -1) return false;
  if (!parRefreshProgenyType(s, ctx)) {
    errorMessage(ctx.parent, QStringLiteral("The pedigree file is not found!"));
    return false;
  }
  QFile f(ctx.dir.filePath(kParDefName));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    errorMessage(ctx.parent,
                 QStringLiteral("The file of default parameters is not found: multAl_in.def!"));
    s.nChr = -1;
    return false;
  }
  QTextStream in(&f);
  DefReader r(in);
  // Work on a copy so that a damaged file changes nothing.
  ParState d = s;
  const auto damaged = [&ctx] {
    errorMessage(ctx.parent,
                 QStringLiteral("The file of default parameters is not in correct format: "
                                "multAl_in.def!"));
    return false;
  };
  r.skip(10);  // entries 1 to 5: the file boxes keep their names
  r.skip(2);   // entry 6: the progeny type comes from the pedigree file
  const int mcmc = r.labelInt();
  // The file's 1 selects index 0 (M-H); any other value selects the other sampler.
  d.sampler = mcmc == 1 ? 0 : 1;
  if (mcmc == 1) {
    d.radAlVal = r.labelReal();
    d.maxMean = r.labelReal();
    d.radMean = r.labelReal();
    d.maxVar = r.labelReal();
    d.radVar = r.labelReal();
  }
  const QChar effect = r.labelLetter();
  const bool random = effect == QLatin1Char('r') || effect == QLatin1Char('R');
  d.effectChoice = random ? 0 : 1;
  if (random && mcmc == 1) {
    d.maxQVar = r.labelReal();
    d.radQVar = r.labelReal();
  }
  if (isYes(r.labelLetter())) {
    d.qtlNumChoice = 0;
    if (isPoisson(r.labelLetter())) {
      d.qtlPriorType = QStringLiteral("POISSON");
      d.qtlPoisMean = r.labelReal();
    } else {
      d.qtlPriorType = QStringLiteral("UNIFORM");
    }
  } else {
    d.qtlNumChoice = 1;
  }
  if (isYes(r.labelLetter())) {
    d.alNumChoice = 0;
    if (isPoisson(r.labelLetter())) {
      d.alPriorType = QStringLiteral("POISSON");
      d.alPoisMean = r.labelInt();
    } else {
      d.alPriorType = QStringLiteral("UNIFORM");
    }
  } else {
    d.alNumChoice = 1;
  }
  const int nChr = r.labelInt();
  if (!r.ok()) return damaged();
  if (nChr != s.nChr) {
    errorMessage(ctx.parent, QStringLiteral("Incorrect number of chromosomes in the default file: "
                                            "multAl_in.def!"));
    s = d;
    s.nChr = -1;
    return false;
  }
  // Skips the length list and the marker-count list, each a label plus nChr values; with 3
  // chromosomes that is 8 tokens.
  r.skip(2 * (1 + nChr));  // lengths and marker counts come from the genome file
  // Skips the label of the QTL-per-chromosome list.
  r.word();
  int n = 0;
  for (int c = 0; c < nChr; ++c) {
    const int count = r.integer();
    // Each count is bounded before summing, so the total stays within the QTL table while the
    // loops below index it.
    if (count < 0 || count > kMaxQtl) return damaged();
    d.chr[c].setNQtl(count);
    n += count;
  }
  if (!r.ok()) return damaged();
  if (n < 1 || n > kMaxQtl) {
    errorMessage(ctx.parent,
                 QStringLiteral("The default file must hold 1 to 100 QTL: multAl_in.def!"));
    return false;
  }
  // QTL are renumbered 1..n in the order they appear in the file.
  for (int k = 0; k < n; ++k) d.qtl[k].setNumber(k + 1);
  r.word();
  for (int k = 0; k < n; ++k) d.qtl[k].setPosition(r.real());
  r.word();
  for (int k = 0; k < n; ++k) d.qtl[k].setNAllele(r.integer());
  r.word();
  for (int k = 0; k < n; ++k) d.qtl[k].setVariance(r.real());
  r.word();
  for (int k = 0; k < n; ++k) d.qtl[k].setChr(r.integer());
  d.nQtl = n;
  d.curQtl = 1;
  // Called only after every QTL has been filled in and curQtl has been set to 1.
  parLoadCurrent(d);
  d.overdisperse = isYes(r.labelLetter());
  d.singleVar = isYes(r.labelLetter());
  d.updMissing = isYes(r.labelLetter());
  d.saveChain = isYes(r.labelLetter());
  r.labelLetter();  // the fixed Monte-Carlo error entry
  // This label is followed by three switches; only the first is kept and the other two are
  // skipped.
  r.word();
  d.runNoQtl = r.integer() == 1;
  r.skip(2);
  d.nMeta = r.labelInt();
  d.burnIn = r.labelInt();
  d.nIter = r.labelInt();
  d.thin = r.labelInt();
  d.radPos = r.labelReal();
  d.binRes = r.labelInt();
  d.seed = r.labelInt();
  // This one check covers every read since the QTL count check.
  if (!r.ok()) return damaged();

  // The number of QTL and the number of alleles are never both sampled: the
  // QTL number keeps its choice and the allele number becomes fixed.
  if (d.qtlNumChoice == 0 && d.alNumChoice == 0) d.alNumChoice = 1;
  s = d;

  // Navigation and the chromosome box make sense only with two or more QTL. The M-H step and limit
  // boxes open only for M-H, and the QTL variance only for M-H with random effects.
  const bool several = s.nQtl >= 2;
  e.nav = several;
  e.curQtl = several;
  e.chrBox = several;
  const bool mh = s.sampler == 0;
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
  return true;
}
