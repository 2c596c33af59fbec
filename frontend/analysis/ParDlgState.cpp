/*
 * Holds the analysis dialog's actions on its state: built-in settings, opening the folder's files,
 * the chromosome table from the genome file, the current QTL's boxes with their navigation, and
 * the choices that open or close controls. Every action works on a ParState, and those that change
 * which controls are open also set a ParEnable. Results come back as a ParResult whose messages
 * parShow hands to the prompter. The boxes curChr, curPos, curNAl and curVar copy one entry of the
 * qtl table: parLoadCurrent fills them from the entry and parConfirm writes them back.
 */
#include "ParDlgState.h"

#include <QFile>
#include <algorithm>

#include "Pedigree.h"
#include "Prompt.h"
#include "formats/datafiles.h"

namespace {

// A refused action with its one message.
ParResult refused(const QString& message) {
  return ParResult{false, {message}};
}

}  // namespace

// The built-in values the dialog starts from; data file names carry ".txt" as the analysis file
// writes them.
formats::AnalysisSettings parDefaultSettings() {
  formats::AnalysisSettings set;
  set.genomeFile = "genome.txt";
  set.f1MarkerFile = "f1.txt";
  set.progenyMarkerFile = "markers.txt";
  set.traitFile = "pheno.txt";
  set.pedigreeFile = "pedigree.txt";
  set.mcmcType = formats::McmcType::metropolisHastings;
  set.radAlVal = 0.1;
  set.maxFamMean = 20;
  set.radFamMean = 0.5;
  set.maxFamVar = 2;
  set.radFamVar = 0.1;
  set.qtlModel = 'r';
  set.maxQtlVar = 2;
  set.radQtlVar = 0.1;
  set.varQtlNum = 'y';
  set.qtlNumPrior = 'p';
  set.qtlNumMean = 2;
  set.varAlNum = 'n';
  set.alNumPrior = 'p';
  set.alNumMean = 4;
  set.overdisperse = 'y';
  set.singleVar = 'y';
  set.missingMarkers = 'n';
  set.saveMix = 'y';
  set.saveMCerr = 'n';
  set.aTypeOn = {0, 1, 0};
  set.nMeta = 10;
  set.burnIn = 100;
  set.nIter = 10000;
  set.thin = 10;
  set.radQPos = 100;
  set.binRes = 2;
  set.seed = 289186;
  return set;
}

bool parShow(const ParResult& r, Prompter& prompter, QWidget* parent) {
  for (const QString& m : r.errors) errorMessage(prompter, parent, m);
  return r.done;
}

// Starts from a fresh state, takes the extension entries (such as the covariate file) of any
// analysis file, then reads the fixed name pedigree.txt for the progeny type and founder count,
// and seeds QTL 1 from the boxes' starting values.
ParResult parOpen(ParState& s, ParEnable& e, const ParCtx& ctx) {
  s = ParState();
  s.set.ext = parFileExtensions(ctx.dir.filePath(kParFileName));
  const PedigreeHead head = readPedigreeHead(ctx.dir.filePath(QStringLiteral("pedigree.txt")));
  if (head.opened) {
    const QString type = progenyTypeOf(head.crossToken);
    s.progenyType = type;
    s.nPar = head.nPar;
  }
  // When pedigree.txt cannot be opened, nPar keeps ParState's own starting value.
  s.curNAl = s.nPar;
  QTL& q = s.qtl[0];
  q.setNumber(1);
  q.setChr(s.curChr);
  q.setNAllele(s.nPar);
  q.setPosition(s.curPos);
  q.setVariance(s.curVar);
  e = ParEnable();
  ParResult r;
  // parLoadRunFile replaces s only when the whole file is taken, so a message here leaves the
  // seeded built-in state in place.
  const QString wrong = parLoadRunFile(s, e, ctx);
  if (!wrong.isEmpty())
    r.errors << QStringLiteral(
                    "The file %1 in the working folder cannot be used (%2); "
                    "the dialog starts from its built-in values.")
                    .arg(kParFileName, wrong);
  return r;
}

// Reads the pedigree file the settings name; false only when it cannot be opened, and an
// unrecognised cross token keeps the present progeny type.
bool parRefreshProgenyType(ParState& s, const ParCtx& ctx) {
  const PedigreeHead head =
      readPedigreeHead(ctx.dir.filePath(QString::fromStdString(s.set.pedigreeFile)));
  if (!head.opened) return false;
  const QString type = progenyTypeOf(head.crossToken);
  if (!type.isEmpty()) s.progenyType = type;
  return true;
}

// nChr is -1 when the file cannot be opened and 0 after a format error or too many chromosomes;
// parConfirm reads the table again whenever nChr is below 1.
QString parReadChrTable(ParState& s, const ParCtx& ctx) {
  s.nChr = 0;
  const QString name = QString::fromStdString(s.set.genomeFile);
  QFile f(ctx.dir.filePath(name));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    s.nChr = -1;
    return QStringLiteral("The genome file is not found!");
  }
  // The engine's reader of the file; the layout comes from the file itself.
  formats::GenomeLayout g;
  const formats::Status st =
      formats::readGenomeLayout(f.readAll().toStdString(), name.toStdString(), g);
  if (!st.ok())
    return QStringLiteral("The genome file is not in correct format!\n") +
           QString::fromStdString(st.message).trimmed();
  if (static_cast<int>(g.nMarkPerChr.size()) > kMaxChr)
    return QStringLiteral("The genome file holds more than 100 chromosomes!");
  // last sums the marker counts, so last - 1 indexes the chromosome's final marker; with counts
  // {3, 2} the lengths come from markers 2 and 4.
  std::size_t last = 0;  // index of the last marker of the chromosome
  for (int n : g.nMarkPerChr) {
    last += static_cast<std::size_t>(n);
    CHR& c = s.chr[s.nChr];
    ++s.nChr;
    c.setNumber(s.nChr);
    c.setNMark(n);
    // Rounds the last marker's position to the nearest whole number, e.g. 100.4 gives 100 and
    // 100.5 gives 101.
    c.setLength(static_cast<long long>(g.markers.markPos[last - 1] + 0.5));
    c.setNQtl(0);
  }
  return QString();
}

void parLoadCurrent(ParState& s) {
  // A current number outside 1..kMaxQtl leaves the boxes as they are.
  if (s.curQtl < 1 || s.curQtl > kMaxQtl) return;
  const QTL& q = s.qtl[s.curQtl - 1];
  s.curChr = q.chr();
  s.curPos = q.position();
  s.curNAl = q.nAllele();
  s.curVar = q.variance();
}

// Every QTL 1..n is reset to chromosome 1, position 0, variance 0 and nPar alleles; a count
// outside 1..kMaxQtl changes nothing.
void parQtlCountChanged(ParState& s, ParEnable& e, const ParCtx&) {
  const int n = s.nQtl;
  if (n < 1 || n > kMaxQtl) return;
  for (int k = 1; k <= n; ++k) {
    QTL q;
    q.setNumber(k);
    q.setChr(1);
    q.setNAllele(s.nPar);
    q.setPosition(0);
    q.setVariance(0);
    s.qtl[k - 1] = q;
  }
  // The current QTL stays where it was, within the new count.
  if (s.curQtl > n) s.curQtl = n;
  if (s.curQtl < 1) s.curQtl = 1;
  parLoadCurrent(s);
  const bool several = n >= 2;
  // With one QTL the chromosome box is set to 0, which parConfirm refuses until a chromosome
  // between 1 and nChr is typed.
  if (!several) {
    s.curQtl = 1;
    s.curChr = 0;
  }
  e.nav = several;
  e.curQtl = several;
  // The chromosome box must stay open: with one QTL it shows 0 until a
  // chromosome is typed.
  e.chrBox = true;
}

// A genome table message is kept alongside any refusal; each refusal appends its message and
// returns a copy of r with done false.
ParResult parConfirm(ParState& s, const ParCtx& ctx) {
  ParResult r;
  if (s.nChr < 1)
    if (const QString m = parReadChrTable(s, ctx); !m.isEmpty()) r.errors << m;
  const auto refuse = [&r](const QString& m) {
    r.done = false;
    r.errors << m;
    return r;
  };
  if (s.curQtl < 1 || s.curQtl > s.nQtl || s.nQtl > kMaxQtl)
    return refuse(QStringLiteral("QTL NO EXCEEDED RANGE, PLEASE RE-ENTER!"));
  if (s.curChr < 1 || s.curChr > s.nChr)
    return refuse(QStringLiteral("NO of QTL EXCEEDED RANGE, PLEASE RE-ENTER!"));
  if (s.curNAl < 1)
    return refuse(QStringLiteral("INVALID ENTRY OF QTL ALLELE NUMBER, PLEASE RE-ENTER!"));
  // The engine's condition: a position within 0 .. the chromosome's length.
  if (!formats::positionFits(s.curPos, s.chr[s.curChr - 1].length()))
    return refuse(QStringLiteral("QTL POSITION EXCEEDED RANGE, RE-ENTER QTL POSITION!"));
  QTL& q = s.qtl[s.curQtl - 1];
  q.setNumber(s.curQtl);
  q.setChr(s.curChr);
  q.setNAllele(s.curNAl);
  q.setPosition(s.curPos);
  q.setVariance(s.curVar);
  double sum = 0;
  for (int k = 0; k < s.nQtl; ++k) sum += s.qtl[k].variance();
  // Only adds a note: the QTL has already been stored and done is not set false.
  if (sum > 1) r.errors << QStringLiteral("Total QTL variance EXCEEDED 1!");
  return r;
}

ParResult parShowCurrent(ParState& s) {
  if (s.curQtl < 1 || s.curQtl > s.nQtl || s.curQtl > kMaxQtl)
    return refused(QStringLiteral("QTL NO EXCEEDED RANGE, PLEASE RE-ENTER!"));
  parLoadCurrent(s);
  return {};
}

// Runs parConfirm only when a box differs from the stored entry, so moving away from an unchanged
// QTL raises no message.
ParResult parKeepCurrent(ParState& s, const ParCtx& ctx) {
  if (s.curQtl < 1 || s.curQtl > s.nQtl || s.curQtl > kMaxQtl) return {};
  const QTL& q = s.qtl[s.curQtl - 1];
  const bool typed = q.chr() != s.curChr || q.position() != s.curPos || q.nAllele() != s.curNAl ||
                     q.variance() != s.curVar;
  return typed ? parConfirm(s, ctx) : ParResult{};
}

// The navigation buttons act within 1 to the QTL count the table holds.
static int lastQtl(const ParState& s) {
  // With a count of 0 the navigation still lands on QTL 1.
  return std::clamp(s.nQtl, 1, kMaxQtl);
}

void parFirst(ParState& s) {
  s.curQtl = 1;
  parLoadCurrent(s);
}

// A current number beyond the last is pulled back to the last rather than stepped down: with 3
// QTL, 5 becomes 3.
void parPrev(ParState& s) {
  if (s.curQtl > lastQtl(s))
    s.curQtl = lastQtl(s);
  else if (s.curQtl > 1)
    --s.curQtl;
  parLoadCurrent(s);
}

void parNext(ParState& s) {
  if (s.curQtl < 1)
    s.curQtl = 1;
  else if (s.curQtl < lastQtl(s))
    ++s.curQtl;
  parLoadCurrent(s);
}

void parLast(ParState& s) {
  s.curQtl = lastQtl(s);
  parLoadCurrent(s);
}

void parChooseMH(ParState& s, ParEnable& e) {
  s.set.mcmcType = formats::McmcType::metropolisHastings;
  e.radMax = true;
  e.effectFixed = true;
  e.qVar = s.set.randomModel();
}

// Gibbs sampling forces the random model and closes the Metropolis-Hastings controls, QTL variance
// included.
void parChooseGibbs(ParState& s, ParEnable& e) {
  s.set.mcmcType = formats::McmcType::gibbs;
  s.set.qtlModel = 'r';
  e.radMax = false;
  e.qVar = false;
  e.effectFixed = false;
}

void parChooseRandom(ParState& s, ParEnable& e) {
  s.set.qtlModel = 'r';
  e.qVar = s.set.metropolisHastings();
  e.addVar = true;
}

void parChooseFixedEffect(ParState& s, ParEnable& e) {
  s.set.qtlModel = 'f';
  e.qVar = false;
}

void parChooseVariableQtlNum(ParState& s, ParEnable& e) {
  s.set.varQtlNum = 'y';
  e.alVariable = false;
  e.qtlPrior = true;
}

void parChooseFixedQtlNum(ParState& s, ParEnable& e) {
  s.set.varQtlNum = 'n';
  e.alVariable = true;
  e.qtlPrior = false;
}

// Making the allele number variable fixes the QTL number, so the two are never both variable.
void parChooseVariableAlNum(ParState& s, ParEnable& e) {
  s.set.varAlNum = 'y';
  e.alPrior = true;
  e.alPoisMean = true;
  e.alNumBox = true;
  s.set.varQtlNum = 'n';
  e.qtlVariable = false;
  e.qtlPrior = false;
}

// Every QTL in the table gets nPar alleles again, and the QTL number becomes variable.
void parChooseFixedAlNum(ParState& s, ParEnable& e) {
  e.alPrior = false;
  e.alPoisMean = false;
  for (int k = 0; k < std::clamp(s.nQtl, 0, kMaxQtl); ++k) s.qtl[k].setNAllele(s.nPar);
  s.curNAl = s.nPar;
  s.set.varAlNum = 'n';
  s.set.varQtlNum = 'y';
  e.qtlVariable = true;
  e.qtlPrior = true;
}

void parAlTypeChanged(ParState& s, ParEnable& e) {
  // The Poisson mean box opens only for the prior 'p'.
  e.alPoisMean = s.set.alNumPrior == 'p';
}
