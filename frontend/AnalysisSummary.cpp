/*
 * Reads the analysis parameter file multAl_in.txt as a stream of whitespace-separated tokens,
 * skipping the labels and the entries it does not need. Which entries are skipped depends on
 * values read earlier: the sampler type, the QTL model, the yes/no answers and a Poisson prior.
 * Walk keeps a single ok flag that any failed read clears, so reading carries on and is checked
 * only at a few points. The summary is moved into out only when every check passes; otherwise out
 * is left as it was and the format message is returned.
 */
#include "AnalysisSummary.h"

#include <QDir>
#include <cmath>
#include <fstream>
#include <string>

namespace {

const QString kBadFormat =
    QStringLiteral("The analysis parameter file is not in correct format: multAl_in.txt!");

// Token walker; any failed read marks the whole walk as failed.
struct Walk {
  std::istream& in;
  bool ok = true;

  std::string word() {
    std::string w;
    if (!(in >> w)) ok = false;
    return w;
  }
  void skip(int n = 1) {
    for (int i = 0; i < n; ++i) word();
  }
  char letter() {
    const std::string w = word();
    // A failed read gives an empty word, which becomes ' ' and so matches none of the y, p or r
    // tests.
    return w.empty() ? ' ' : w[0];
  }
  double real() {
    const std::string w = word();
    try {
      size_t used = 0;
      const double v = std::stod(w, &used);
      // Rejects text with trailing characters: "12abc" parses as 12 with used 2 of 5, so the walk
      // fails.
      if (used != w.size()) ok = false;
      return v;
    } catch (...) {
      ok = false;
      return 0;
    }
  }
  int integer() {
    const double v = real();
    // Only whole numbers within 1e9 pass, so the cast cannot overflow; "2.5" fails and yields 0.
    if (v != std::floor(v) || std::fabs(v) > 1e9) ok = false;
    return ok ? static_cast<int>(v) : 0;
  }
};

bool isYes(char c) { return c == 'y' || c == 'Y'; }
bool isPoisson(char c) { return c == 'p' || c == 'P'; }

}  // namespace

QString readAnalysisSummary(std::istream& in, AnalysisSummary& out) {
  Walk w{in};
  AnalysisSummary s;
  w.skip();
  s.genomeFile = w.word();
  w.skip(10);  // entries 2 to 6: label and value each
  w.skip();
  const int mcmcType = w.integer();
  if (mcmcType == 1) w.skip(10);  // entries 8 to 12
  w.skip();
  s.qtlModel = w.letter();
  if ((s.qtlModel == 'r' || s.qtlModel == 'R') && mcmcType == 1) w.skip(4);  // 14, 15
  w.skip();
  const char varQtlNum = w.letter();
  if (isYes(varQtlNum)) {
    w.skip();
    if (isPoisson(w.letter())) w.skip(2);  // entry 18
  }
  w.skip();
  s.varAlNum = w.letter();
  // A variable QTL number makes the allele-number answer count as no, so no allele prior entry is
  // skipped after it.
  if (isYes(varQtlNum)) s.varAlNum = 'n';
  if (isYes(s.varAlNum)) {
    w.skip();
    if (isPoisson(w.letter())) w.skip(2);  // entry 21
  }
  w.skip();
  s.nChr = w.integer();
  // The chromosome count is bounded before it sets the lengths of the loops below.
  if (!w.ok || s.nChr < 1 || s.nChr > 100) return kBadFormat;
  w.skip();
  for (int c = 0; c < s.nChr; ++c) s.chrLen.push_back(w.real());
  w.skip();
  w.skip(s.nChr);  // marker counts
  w.skip();
  for (int c = 0; c < s.nChr; ++c) {
    const int n = w.integer();
    if (n < 0) w.ok = false;
    s.nQtl += n;
  }
  if (!w.ok || s.nQtl > 100) return kBadFormat;
  // Entries 26 to 28 are each a label plus one value per QTL; with 2 QTL this skips 9 tokens.
  w.skip(3 * (s.nQtl + 1));  // entries 26 to 28
  w.skip(10);                // entries 29 to 33
  w.skip();  // entry 34
  for (int& on : s.aTypeOn) on = w.integer();
  w.skip();
  s.nMeta = w.integer();
  w.skip();
  s.burnIn = w.integer();
  w.skip();
  s.nIter = w.integer();
  w.skip();
  s.thin = w.integer();
  w.skip(2);  // entry 39
  w.skip();
  s.binWidth = w.integer();
  if (!w.ok) return kBadFormat;
  for (double len : s.chrLen)
    if (!(len > 0) || len > 100000) return kBadFormat;
  if (s.nMeta < 1 || s.binWidth < 1) return kBadFormat;
  out = std::move(s);
  return {};
}

QString readAnalysisSummaryFile(const QString& dir, AnalysisSummary& out) {
  std::ifstream in(QDir(dir).filePath(QStringLiteral("multAl_in.txt")).toLocal8Bit().toStdString());
  if (!in) return QStringLiteral("The analysis parameter file is not found: multAl_in.txt!");
  return readAnalysisSummary(in, out);
}

// Rounds a length up to whole centimorgans, with at least 1: 99.2 gives 100, while 0.3 and 0 give
// 1.
int wholeCM(double length) {
  const double up = std::ceil(length);
  return up < 1 ? 1 : static_cast<int>(up);
}
