/*
 * Applies the dialog's rules to one SimuState. The tables chr and qtl hold the stored records, and
 * v holds the fields currently shown. Select and navigate calls copy a stored record into v. The
 * confirm calls validate v and write it back into the record at the current number. changeChrTotal
 * and changeQtlTotal rebuild a table from its total in v and reset its confirmation count, so
 * commonChecks, which compares confChr and confQtl with the totals, fails until the matching
 * Confirm is pressed again.
 */
#include "SimuState.h"

#include <QDir>
#include <algorithm>

#include "Pedigree.h"
#include "formats/simuparams.h"

SimuState simuOpening(const QString& dir) {
  SimuState s;
  // When the opening pedigree does not open, the progeny type stays empty and qtlNAl keeps its
  // default 0, which the single default QTL then takes as its allele number.
  const PedigreeHead head = readPedigreeHead(QDir(dir).filePath(kOpeningPedigree));
  if (head.opened) {
    s.v.progenyType = progenyTypeOf(head.crossToken);
    s.v.qtlNAl = head.nPar;
  }
  // The default genome is one 150 cM chromosome with 16 markers and one QTL at its middle, 75 cM,
  // whose variance 0.6 equals the default h2.
  CHR c;
  c.setNumber(1);
  c.setLength(150.0);
  c.setNMark(16);
  c.setNQtl(1);
  s.chr.assign(1, c);
  QTL q;
  q.setNumber(1);
  q.setChr(1);
  q.setNAllele(s.v.qtlNAl);
  q.setPosition(75.0);
  q.setVariance(0.6);
  s.qtl.assign(1, q);
  return s;
}

void changeChrTotal(SimuState& s) {
  // Resetting the count makes commonChecks refuse until Confirm is pressed for the new total.
  s.confChr = 0;
  // assign replaces every record, so lengths and marker counts entered before are lost even when
  // the total grows.
  s.chr.assign(static_cast<size_t>(s.v.nChr), CHR());
  for (int i = 0; i < s.v.nChr; ++i) {
    CHR& c = s.chr[static_cast<size_t>(i)];
    c.setNumber(i + 1);
    c.setLength(0.0);
    c.setNMark(0);
    c.setNQtl(0);
  }
  // The fields show chromosome 1 with the same blank values as the fresh record instead of reading
  // it back.
  s.v.curChr = 1;
  s.v.chrMarkers = 0;
  s.v.chrLen = 0.0;
}

void changeQtlTotal(SimuState& s) {
  s.confQtl = 0;
  s.qtl.assign(static_cast<size_t>(s.v.nQtl), QTL());
  for (int i = 0; i < s.v.nQtl; ++i) {
    QTL& q = s.qtl[static_cast<size_t>(i)];
    q.setNumber(i + 1);
    // Chromosome 0 places the QTL on no chromosome, so commonChecks counts it nowhere until a
    // confirmed record gives it one.
    q.setChr(0);
    q.setNAllele(0);
    q.setPosition(0.0);
    q.setVariance(0.0);
  }
  s.v.curQtl = 1;
  s.v.qtlChr = 1;
  s.v.qtlNAl = 0;
  s.v.qtlPos = 0.0;
  s.v.qtlVar = 0.0;
}

namespace {

const QString kChrRange = QStringLiteral("CHROMOSOME NO EXCEEDED RANGE, PLEASE RE-ENTER!");
const QString kQtlRange = QStringLiteral("QTL NO EXCEEDED RANGE, PLEASE RE-ENTER!");

int tableSize(const std::vector<CHR>& t) {
  return static_cast<int>(t.size());
}
int tableSize(const std::vector<QTL>& t) {
  return static_cast<int>(t.size());
}

void showChr(SimuState& s) {
  // The caller keeps curChr within 1 .. table size; chromosome 3 is read from chr[2].
  const CHR& c = s.chr[static_cast<size_t>(s.v.curChr - 1)];
  s.v.chrMarkers = c.nMark();
  s.v.chrLen = c.length();
}

void showQtl(SimuState& s) {
  const QTL& q = s.qtl[static_cast<size_t>(s.v.curQtl - 1)];
  // curQtl is rewritten from the stored number, which equals the index plus one for every record
  // this file creates.
  s.v.curQtl = q.number();
  s.v.qtlChr = q.chr();
  s.v.qtlNAl = q.nAllele();
  s.v.qtlPos = q.position();
  s.v.qtlVar = q.variance();
}

}  // namespace

QString selectChr(SimuState& s) {
  // Checking the table size as well as nChr keeps the index valid if nChr changed before
  // changeChrTotal rebuilt the table.
  if (s.v.curChr < 1 || s.v.curChr > s.v.nChr || s.v.curChr > tableSize(s.chr)) return kChrRange;
  showChr(s);
  return {};
}

QString selectQtl(SimuState& s) {
  if (s.v.curQtl < 1 || s.v.curQtl > s.v.nQtl || s.v.curQtl > tableSize(s.qtl)) return kQtlRange;
  showQtl(s);
  return {};
}

void navigateChr(SimuState& s, Nav nav) {
  const int total = tableSize(s.chr);
  // An empty table leaves the fields untouched, since clamping to 1 .. 0 would be undefined.
  if (total < 1) return;
  // A current number typed out of range is pulled back into the table first.
  s.v.curChr = std::clamp(navigate(s.v.curChr, total, nav), 1, total);
  showChr(s);
}

void navigateQtl(SimuState& s, Nav nav) {
  const int total = tableSize(s.qtl);
  if (total < 1) return;
  s.v.curQtl = std::clamp(navigate(s.v.curQtl, total, nav), 1, total);
  showQtl(s);
}

bool chrNavEnabled(const SimuState& s) {
  return tableSize(s.chr) >= 2;
}
bool qtlNavEnabled(const SimuState& s) {
  return tableSize(s.qtl) >= 2;
}

QString confirmChr(SimuState& s) {
  // The press counts as a confirmation even when a check below fails.
  if (s.confChr < s.v.nChr) s.confChr = s.v.nChr;
  if (s.v.curChr < 1 || s.v.curChr > s.v.nChr || s.v.curChr > tableSize(s.chr)) return kChrRange;
  // The conditions are the simulator's own, so the dialog refuses what it would.
  if (!formats::simuMarkerCountFits(s.v.chrMarkers))
    return QStringLiteral("INVALID ENTRY OF NUMBER OF MARKERS, PLEASE RE-ENTER!");
  if (!formats::simuChrLengthFits(s.v.chrLen))
    return QStringLiteral("INVALID ENTRY OF CHROMOSOMAL LENGTH, PLEASE RE-ENTER!");
  // Only markers and length are stored; the record's QTL count is left for commonChecks to
  // recount.
  CHR& c = s.chr[static_cast<size_t>(s.v.curChr - 1)];
  c.setNumber(s.v.curChr);
  c.setNMark(s.v.chrMarkers);
  c.setLength(s.v.chrLen);
  return {};
}

QString confirmQtl(SimuState& s) {
  if (s.confQtl < s.v.nQtl) s.confQtl = s.v.nQtl;
  // The record to store must exist: a current number outside the table is refused.
  if (s.v.curQtl < 1 || s.v.curQtl > s.v.nQtl || s.v.curQtl > tableSize(s.qtl)) return kQtlRange;
  // The QTL's chromosome must be an existing record, because its stored length bounds the position
  // check below.
  if (s.v.qtlChr < 1 || s.v.qtlChr > s.v.nChr || s.v.qtlChr > tableSize(s.chr)) return kChrRange;
  if (!formats::simuAlleleCountFits(s.v.qtlNAl))
    return QStringLiteral("QTL ALLELE NUMBER EXCEEDED RANGE, PLEASE RE-ENTER!");
  // A single QTL's variance may also not exceed the total heritability h2.
  if (!formats::simuQtlVarFits(s.v.qtlVar) || s.v.qtlVar > s.v.h2)
    return QStringLiteral("QTL ADDITIVE VARIANCE EXCEEDED RANGE, PLEASE RE-ENTER!");
  if (!formats::simuQtlPositionFits(s.v.qtlPos,
                                    s.chr[static_cast<size_t>(s.v.qtlChr - 1)].length()))
    return QStringLiteral("QTL POSITION EXCEEDED RANGE, PLEASE RE-ENTER!");
  QTL& q = s.qtl[static_cast<size_t>(s.v.curQtl - 1)];
  q.setNumber(s.v.curQtl);
  q.setChr(s.v.qtlChr);
  q.setNAllele(s.v.qtlNAl);
  q.setPosition(s.v.qtlPos);
  q.setVariance(s.v.qtlVar);
  double sum = 0;
  // Only records 1 .. curQtl are summed, and the record is already stored when the sum fails; with
  // h2 0.6, variances 0.3 and 0.35 sum to 0.65, above 0.61, and are refused.
  for (int i = 0; i < s.v.curQtl; ++i) sum += s.qtl[static_cast<size_t>(i)].variance();
  if (s.v.h2 + 0.01 < sum)
    return QStringLiteral("SUM OF QTL VARIANCE EXCEEDED RANGE, PLEASE RE-ENTER!");
  return {};
}

QString commonChecks(SimuState& s) {
  if (s.confChr != s.v.nChr) return QStringLiteral("Genome Information Not Confirmed!");
  if (s.confQtl != s.v.nQtl) return QStringLiteral("QTL Prior Information Not Confirmed!");
  int counted = 0;
  // Each chromosome's QTL count is recomputed from the QTL records' chromosome numbers,
  // overwriting what was stored.
  for (int i = 0; i < tableSize(s.chr); ++i) {
    int n = 0;
    for (const QTL& q : s.qtl)
      if (q.chr() == i + 1) ++n;
    s.chr[static_cast<size_t>(i)].setNQtl(n);
    counted += n;
  }
  // A QTL on chromosome 0 or beyond the table is counted nowhere, so counted falls short of nQtl.
  if (counted != s.v.nQtl || tableSize(s.chr) != s.v.nChr || tableSize(s.qtl) != s.v.nQtl)
    return QStringLiteral("Number of QTL Not in Agreement!");
  for (const CHR& c : s.chr) {
    if (!formats::simuChrLengthFits(c.length()))
      return QStringLiteral("Invalid Chromosome Length!");
    if (!formats::simuMarkerCountFits(c.nMark()))
      return QStringLiteral("Invalid Number of Markers!");
  }
  double sum = 0;
  for (const QTL& q : s.qtl) {
    if (!formats::simuAlleleCountFits(q.nAllele()))
      return QStringLiteral("Invalid Number of QTL Alleles!");
    if (!formats::simuQtlVarFits(q.variance()))
      return QStringLiteral("Invalid Additive variance of QTL!");
    sum += q.variance();
  }
  // The same 0.01 tolerance as confirmQtl, now over all QTL: h2 0.6 allows a sum up to 0.61.
  if (sum < 0 || sum > s.v.h2 + 0.01)
    return QStringLiteral("Sum of QTL Heritability Exceeded Range!");
  return {};
}

bool pedigreeNameChanged(SimuState& s, const QString& dir) {
  // The name is a base name, and .txt is appended before lookup in dir; unlike simuOpening, the
  // token is not passed through progenyTypeOf.
  const PedigreeHead head =
      readPedigreeHead(QDir(dir).filePath(s.v.pedigreeFile + QStringLiteral(".txt")));
  if (!head.opened) return false;
  s.v.progenyType = head.crossToken;
  s.v.qtlNAl = head.nPar;
  return true;
}

void alValSwitched(SimuState& s, bool on) {
  s.v.alValFromFile = on;
  if (!on) s.v.alValFile.clear();
}

void alConfSwitched(SimuState& s, bool on) {
  s.v.alConfFromFile = on;
  if (!on) s.v.alConfFile.clear();
}
