/*
 * Reads and writes the simulation parameter file and its default-file variant. readSimuParams
 * chains three readers on one TokenReader: the run items, the genome items, then the extensions.
 * Each reader skips a label, reads the value, range-checks it with the same predicates the dialog
 * uses, and stops at the first failure after recording its message on the reader. Lists and sums
 * in the record are cleared before they are filled, so a record can be read into again.
 * simuParamsText writes the entries in the reader's order, with the same conditional entries, so
 * that its output reads back.
 */
#include "formats/simuparams.h"

#include <cmath>
#include <string>

#include "formats/paramlines.h"

namespace formats {

namespace {

// Records text as r's failure about its last token; always false.
bool reject(TokenReader& r, const std::string& text) {
  // The failure is attached to the last token read, so the message points at the offending value.
  r.fail(text);
  return false;
}

// A label, then a file name; in a run file it must be a plain name.
bool readFileName(TokenReader& r, std::string& name, const std::string& what, SimuFileKind kind) {
  if (!r.skip("the label of " + what) || !r.readWord(name, what)) return false;
  // Only the run file demands plain names; the default file keeps whatever names it holds.
  if (kind == SimuFileKind::run && !isPlainFileName(name)) {
    return reject(r, what + " must be a plain file name in the working directory: \"" +
                         shownToken(name) + "\".");
  }
  return true;
}

bool readSwitch(TokenReader& r, bool& on, const std::string& what) {
  char c = 'n';
  if (!r.skip("the label of " + what) || !r.readLetter(c, what)) return false;
  // Only y or Y turns a switch on; any other letter, such as x, turns it off without complaint.
  on = c == 'y' || c == 'Y';
  return true;
}

std::string nth(const std::string& what, int i) {
  // Turns a 0-based index into the 1-based number used in messages: nth("the position of QTL", 0)
  // gives "the position of QTL 1".
  return what + " " + std::to_string(i + 1);
}

std::string yn(bool on) {
  return on ? "y" : "n";
}

std::string scalar(std::string_view label, std::string_view value) {
  return scalarLine(label, kSimuScalarLabelWidth, value);
}

template <class T, class Format>
std::string list(std::string_view label, const std::vector<T>& values, Format format) {
  std::vector<std::string> elems;
  elems.reserve(values.size());
  for (const T& v : values) elems.push_back(format(v));
  return listLine(label, kSimuListLabelWidth, elems);
}

std::string intText(int v) {
  return std::to_string(v);
}

}  // namespace

bool simuChrLengthFits(double len) {
  // A NaN fails every comparison, so this predicate and the others below refuse it.
  return len > 0.0;
}
bool simuMarkerCountFits(int n) {
  return n >= 1;
}
bool simuQtlPositionFits(double pos, double len) {
  return pos >= 0.0 && pos <= len;
}
bool simuAlleleCountFits(double n) {
  // The floor comparison refuses fractions: 2.5 fails and 2.0 passes.
  return n >= 1.0 && n <= kSimuMaxAlleles && n == std::floor(n);
}
bool simuQtlVarFits(double v) {
  return v >= 0.0;
}

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Both slash and backslash count as separators.
  return name.find_first_of("/\\") == std::string_view::npos;
}

bool readSimuRunItems(TokenReader& r, SimulationParams& p, SimuFileKind kind) {
  if (!readFileName(r, p.genomeFile, "the genome file name", kind) ||
      !readFileName(r, p.f1File, "the F1 marker file name", kind) ||
      !readFileName(r, p.markerFile, "the progeny marker file name", kind) ||
      !readFileName(r, p.traitFile, "the trait file name", kind) ||
      !readFileName(r, p.pedigreeFile, "the pedigree file name", kind)) {
    return false;
  }
  // The cross-type code exists only in the default file; the run file goes straight to the
  // switches.
  if (kind == SimuFileKind::defaults && (!r.skip("the label of the cross-type code") ||
                                         !r.readInt(p.defaultCrossCode, "the cross-type code"))) {
    return false;
  }
  if (!readSwitch(r, p.sampleAlleles, "the switch for sampling alleles") ||
      !readSwitch(r, p.valuesFromFile, "the switch for allele values from a file")) {
    return false;
  }
  // The name is cleared first so that a record read before does not keep a stale name when the
  // switch is off; the same holds for confFile below.
  p.valueFile.clear();
  if (p.valuesFromFile && !readFileName(r, p.valueFile, "the allele value file name", kind)) {
    return false;
  }
  if (!readSwitch(r, p.confFromFile, "the switch for the allele configuration from a file")) {
    return false;
  }
  p.confFile.clear();
  if (p.confFromFile && !readFileName(r, p.confFile, "the allele configuration file name", kind)) {
    return false;
  }
  if (!readSwitch(r, p.saveLogs, "the switch for saving log files") ||
      !r.skip("the label of the random number seed") ||
      !r.readInt(p.seed, "the random number seed") ||
      !r.skip("the label of the residual variance") ||
      !r.readReal(p.residualVar, "the residual variance")) {
    return false;
  }
  if (p.residualVar < 0.0) return reject(r, "the residual variance must be at least 0.");
  if (p.residualVar > kSimuMaxVariance)
    return reject(r, "the residual variance must be at most " + fmtReal(kSimuMaxVariance) + ".");
  return true;
}

bool readSimuGenomeItems(TokenReader& r, SimulationParams& p) {
  if (!r.skip("the label of the number of chromosomes") ||
      !r.readInt(p.nChr, "the number of chromosomes")) {
    return false;
  }
  // A count below 1 is refused before any loop uses it as a bound.
  if (p.nChr < 1) return reject(r, "the number of chromosomes must be at least 1.");

  // Resets the lists and sums so a reused record does not append to an earlier read.
  p.chrLen.clear();
  p.nMarkPerChr.clear();
  p.nQtlPerChr.clear();
  p.genomeLen = 0.0;
  p.nMarkTot = 0;
  // The total is held as long long and checked after each chromosome, so adding ints cannot
  // overflow before the limit stops it. This also makes the int cast at 532 exact.
  long long nQtl = 0;
  if (!r.skip("the label of the chromosome lengths")) return false;
  for (int c = 0; c < p.nChr; ++c) {
    double len = 0.0;
    if (!r.readReal(len, nth("the length of chromosome", c))) return false;
    if (!simuChrLengthFits(len))
      return reject(r, nth("the length of chromosome", c) + " must be above 0.");
    p.chrLen.push_back(len);
    p.genomeLen = p.genomeLen + len;
  }
  if (!r.skip("the label of the marker counts")) return false;
  for (int c = 0; c < p.nChr; ++c) {
    int m = 0;
    if (!r.readInt(m, nth("the number of markers on chromosome", c))) return false;
    if (!simuMarkerCountFits(m)) {
      return reject(r, nth("the number of markers on chromosome", c) + " must be at least 1.");
    }
    p.nMarkPerChr.push_back(m);
    p.nMarkTot += m;
  }
  if (!r.skip("the label of the QTL counts")) return false;
  for (int c = 0; c < p.nChr; ++c) {
    int q = 0;
    if (!r.readInt(q, nth("the number of QTL on chromosome", c))) return false;
    // Negative counts are refused, which keeps the chromosome walk at 540 moving forward.
    if (q < 0) return reject(r, nth("the number of QTL on chromosome", c) + " must be at least 0.");
    p.nQtlPerChr.push_back(q);
    nQtl += q;
    if (nQtl > kSimuMaxQtl) {
      return reject(r, "there are more than " + std::to_string(kSimuMaxQtl) + " QTL.");
    }
  }
  p.nQtlTot = static_cast<int>(nQtl);

  p.qtlPos.clear();
  p.nAllele.clear();
  p.qtlVar.clear();
  if (!r.skip("the label of the QTL positions")) return false;
  int chr = 0, seen = 0;  // chromosome of QTL j: the counts taken in order
  for (int j = 0; j < p.nQtlTot; ++j) {
    while (seen + p.nQtlPerChr[chr] <= j) seen += p.nQtlPerChr[chr++];
    double pos = 0.0;
    if (!r.readReal(pos, nth("the position of QTL", j))) return false;
    if (!simuQtlPositionFits(pos, p.chrLen[chr])) {
      return reject(r, nth("the position of QTL", j) + " must lie within its chromosome (" +
                           std::to_string(chr + 1) + "), from 0 to its length.");
    }
    p.qtlPos.push_back(pos);
  }
  if (!r.skip("the label of the allele numbers")) return false;
  for (int j = 0; j < p.nQtlTot; ++j) {
    double a = 0.0;
    if (!r.readReal(a, nth("the number of alleles of QTL", j))) return false;
    if (!simuAlleleCountFits(a)) {
      return reject(r, nth("the number of alleles of QTL", j) +
                           " must be a whole number from 1 to " + std::to_string(kSimuMaxAlleles) +
                           ".");
    }
    // The cast is exact: the value is whole and at most kSimuMaxAlleles.
    p.nAllele.push_back(static_cast<int>(a));
  }
  if (!r.skip("the label of the QTL variances")) return false;
  for (int j = 0; j < p.nQtlTot; ++j) {
    double v = 0.0;
    if (!r.readReal(v, nth("the additive variance of QTL", j))) return false;
    if (!simuQtlVarFits(v))
      return reject(r, nth("the additive variance of QTL", j) + " must be at least 0.");
    // A variance passes both checks only when it is finite and in range; a NaN already fails at
    // 564.
    if (v > kSimuMaxVariance) {
      return reject(r, nth("the additive variance of QTL", j) + " must be at most " +
                           fmtReal(kSimuMaxVariance) + ".");
    }
    p.qtlVar.push_back(v);
  }
  return true;
}

bool readSimuParams(TokenReader& r, SimulationParams& p, SimuFileKind kind) {
  // The && chain stops at the first failing part, so later parts never read after a refusal.
  return readSimuRunItems(r, p, kind) && readSimuGenomeItems(r, p) && readSimuExtensions(r, p);
}

std::string simuParamsText(const SimulationParams& p, SimuFileKind kind) {
  std::string t;
  t += scalar(kSimuGenomeLabel, p.genomeFile);
  t += scalar(kSimuF1Label, p.f1File);
  t += scalar(kSimuMarkerLabel, p.markerFile);
  t += scalar(kSimuTraitLabel, p.traitFile);
  // The empty lines the reader ignores are written after the pedigree name, the log switch and the
  // residual variance.
  t += scalar(kSimuPedigreeLabel, p.pedigreeFile) + '\n';
  if (kind == SimuFileKind::defaults) {
    t += scalar(kSimuCrossLabel, std::to_string(p.defaultCrossCode)) + '\n';
  }
  t += scalar(kSimuSampleLabel, yn(p.sampleAlleles));
  t += scalar(kSimuValuesSwitchLabel, yn(p.valuesFromFile));
  // Each file name is written only when its switch is on, matching the reader's conditional reads.
  if (p.valuesFromFile) t += scalar(kSimuValueFileLabel, p.valueFile);
  t += scalar(kSimuConfSwitchLabel, yn(p.confFromFile));
  if (p.confFromFile) t += scalar(kSimuConfFileLabel, p.confFile);
  t += scalar(kSimuLogsLabel, yn(p.saveLogs)) + '\n';
  t += scalar(kSimuSeedLabel, std::to_string(p.seed));
  t += scalar(kSimuResidualLabel, fmtReal(p.residualVar)) + '\n';
  t += scalar(kSimuChrCountLabel, std::to_string(p.nChr));
  // The lists are written at their stored sizes without comparing them to nChr or nQtlTot. The
  // text reads back only when those sizes match the counts.
  t += list(kSimuChrLenLabel, p.chrLen, fmtReal);
  t += list(kSimuMarkCountLabel, p.nMarkPerChr, intText);
  t += list(kSimuQtlCountLabel, p.nQtlPerChr, intText);
  t += list(kSimuQtlPosLabel, p.qtlPos, fmtReal);
  t += list(kSimuAlleleCountLabel, p.nAllele, intText);
  t += list(kSimuQtlVarLabel, p.qtlVar, fmtReal);
  // simuExtensionsText returns empty text, so the file currently ends with the QTL variances.
  t += simuExtensionsText(p.ext);
  return t;
}

}  // namespace formats
