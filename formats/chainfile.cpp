/*
 * Reads, writes and summarises the engine's chain values files. readChainFile resets a ChainFile
 * and lets readRows fill it from the header and rows, then trims it to complete samples when
 * reading stops early. chainHeaderLine and chainSampleRows write the same layout the reader
 * expects, with covariate effects closing a sample's first row. chainCount, chainLabel and
 * chainTrace turn the samples into numbered chains for a viewer, and runningMean smooths a trace.
 */
#include "formats/chainfile.h"

#include <algorithm>
#include <cmath>

#include "formats/textline.h"
#include "numerics/textfmt.h"

using formats::splitTokens;
using formats::toDouble;
using formats::toInt;

namespace {

std::string atLine(int lineNo, const std::string& what) {
  return "The chain file is not in the expected layout at line " + std::to_string(lineNo) + ": " +
         what + ".";
}

// Parses count tokens from index from; the caller has already checked the row is long enough. A
// count of 0 leaves out empty and succeeds, which is how a model without covariates passes.
bool parseDoubles(const std::vector<std::string>& tok, size_t from, size_t count,
                  std::vector<double>& out) {
  out.clear();
  for (size_t i = 0; i < count; ++i) {
    double v = 0;
    if (!toDouble(tok[from + i], v)) return false;
    out.push_back(v);
  }
  return true;
}

bool finite(const std::vector<double>& values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The engine writes finite numbers only: a value that overflows ("1e309"),
// an infinity or a NaN marks a damaged file.
bool finite(const ChainQtl& q) {
  return std::isfinite(q.pos) && std::isfinite(q.sigQ) && finite(q.alVal);
}

constexpr const char* kNotFinite = "a value is not a finite number";

// Declared ahead so readChainFile can call it; expectQtl is returned through the reference so a
// partial read can still be judged.
std::string readRows(std::istream& in, ChainFile& file, int& expectQtl);

}  // namespace

std::string readChainFile(std::istream& in, ChainFile& file) {
  // Resetting first keeps values from an earlier read out of a reused object.
  file = ChainFile{};
  int expectQtl = 0;  // QTL rows the last sample announced
  const std::string error = readRows(in, file, expectQtl);
  // Keep complete samples only: a sample whose QTL rows stop short is dropped.
  if (!error.empty() && file.withQtl && !file.samples.empty() &&
      static_cast<int>(file.samples.back().qtl.size()) != expectQtl)
    file.samples.pop_back();
  // A beta row is pushed with each sample, so dropping an incomplete sample leaves one extra: 3
  // samples with beta rows, the third short of QTL rows, end as 2 and 2.
  if (file.beta.size() > file.samples.size()) file.beta.resize(file.samples.size());
  return error;
}

namespace {

std::string readRows(std::istream& in, ChainFile& file, int& expectQtl) {
  std::string line;
  int lineNo = 0;
  std::vector<std::string> header;
  // Leading blank lines are skipped but still counted, so messages name the real line.
  while (header.empty() && std::getline(in, line)) {
    ++lineNo;
    header = splitTokens(line);
  }
  if (header.empty()) return "The chain file holds no values (were chain values saved?).";
  if (header[0] != kChainLogL) return atLine(lineNo, "the header does not start with logL");

  // Tokens may come in any order; founder, family and covariate columns are matched by prefix, and
  // other labels such as "Chr" only need to be present.
  int nMuF = 0;
  for (const std::string& t : header) {
    if (t == kChainQtl)
      file.withQtl = true;
    else if (t == kChainNAl)
      file.hasNAl = true;
    else if (t == kChainSigQ)
      file.hasSigQ = true;
    else if (t == kChainVar)
      file.singleVar = true;
    else if (t.rfind(kChainFounder, 0) == 0)
      ++file.nPar;
    else if (t.rfind(kChainFamMean, 0) == 0)
      ++nMuF;
    else if (t.rfind(kChainBeta, 0) == 0)
      file.covLabels.push_back(t.substr(std::string(kChainBeta).size()));
  }
  const size_t nCov = file.covLabels.size();
  std::vector<double> beta;

  if (!file.withQtl) {
    if (nMuF < 1) return atLine(lineNo, "the header names no family");
    file.nFam = nMuF;
    const size_t nVar = file.singleVar ? 1 : static_cast<size_t>(nMuF);
    // Columns per row without QTL: logL, the variances (1, or one per family, which the header
    // does not name), the means and the covariates. Two families with per-family variances and 3
    // covariates give 1 + 2 + 2 + 3 = 8.
    const size_t want = 1 + nVar + static_cast<size_t>(nMuF) + nCov;
    while (std::getline(in, line)) {
      ++lineNo;
      std::vector<std::string> tok = splitTokens(line);
      if (tok.empty()) continue;
      if (tok.size() != want)
        return atLine(lineNo, std::to_string(want) + " values expected, " +
                                  std::to_string(tok.size()) + " found");
      ChainSample s;
      if (!toDouble(tok[0], s.logL) || !parseDoubles(tok, 1, nVar, s.resVar) ||
          !parseDoubles(tok, 1 + nVar, static_cast<size_t>(nMuF), s.famMean) ||
          !parseDoubles(tok, 1 + nVar + static_cast<size_t>(nMuF), nCov, beta))
        return atLine(lineNo, "a value is not a number");
      if (!std::isfinite(s.logL) || !finite(s.resVar) || !finite(s.famMean) || !finite(beta))
        return atLine(lineNo, kNotFinite);
      file.samples.push_back(std::move(s));
      // Beta rows exist only with covariates, so their index matches the sample index.
      if (nCov > 0) file.beta.push_back(beta);
    }
  } else {
    if (file.nPar < 1) return atLine(lineNo, "the header names no founder");
    // Columns before the variances: logL, QTL number, Chr and qDist, then nAl and Sig(q) when
    // present; a type 1 file with both has 6.
    const size_t fixed = 4 + (file.hasNAl ? 1 : 0) + (file.hasSigQ ? 1 : 0);
    const size_t nPar = static_cast<size_t>(file.nPar);
    // Stays 0 until the first sample holding a QTL fixes the per-family count.
    int nVarFam = file.singleVar ? 1 : 0;  // per-family variances: learnt from the first sample
    auto readQtl = [&](const std::vector<std::string>& tok, ChainQtl& q) {
      // Columns 0 and 1 hold logL (or the iteration number) and the QTL number, so the QTL's own
      // fields begin at index 2.
      size_t i = 2;
      double pos = 0;
      if (!toInt(tok[i++], q.chr) || !toDouble(tok[i++], pos)) return false;
      q.pos = pos;
      if (file.hasNAl && !toInt(tok[i++], q.nAl)) return false;
      if (file.hasSigQ && !toDouble(tok[i++], q.sigQ)) return false;
      return true;
    };
    while (std::getline(in, line)) {
      ++lineNo;
      std::vector<std::string> tok = splitTokens(line);
      if (tok.empty()) continue;
      // With covariates a sample without QTL holds logL and the effects, so
      // a row starts a sample unless the current one still lacks QTL rows.
      const bool starts = nCov == 0
                              ? tok.size() == 1 || tok[1] == "1"
                              : file.samples.empty() ||
                                    static_cast<int>(file.samples.back().qtl.size()) >= expectQtl;
      if (starts) {
        if (!file.samples.empty() && static_cast<int>(file.samples.back().qtl.size()) != expectQtl)
          return atLine(lineNo, "the previous sample has fewer QTL rows than it announced");
        ChainSample s;
        if (!toDouble(tok[0], s.logL)) return atLine(lineNo, "logL is not a number");
        if (!std::isfinite(s.logL)) return atLine(lineNo, kNotFinite);
        int announced = 0;  // QTL rows this sample announces
        // A row of logL and covariates alone is a sample without QTL and must have exactly 1 +
        // nCov tokens.
        if (tok.size() <= 1 + nCov) {
          if (tok.size() != 1 + nCov) return atLine(lineNo, "too few values");
          if (!parseDoubles(tok, 1, nCov, beta)) return atLine(lineNo, "a value is not a number");
          if (!finite(beta)) return atLine(lineNo, kNotFinite);
        } else {
          // The minimum is the fixed columns, at least one variance, the founder values, the QTL
          // count and the covariates.
          if (tok.size() < fixed + 1 + nPar + 1 + nCov) return atLine(lineNo, "too few values");
          // The variance count is whatever remains: 13 tokens with 6 fixed, 2 founders and 3
          // covariates leave 13 - 6 - 2 - 1 - 3 = 1.
          const int nVar = static_cast<int>(tok.size() - fixed - nPar - 1 - nCov);
          if (nVarFam == 0) nVarFam = nVar;
          if (nVar != nVarFam)
            return atLine(lineNo, std::to_string(fixed + nVarFam + nPar + 1 + nCov) +
                                      " values expected, " + std::to_string(tok.size()) + " found");
          ChainQtl q;
          // First-row layout: variances at fixed, founder values next, the QTL count just before
          // the covariates, and the covariates last.
          if (!readQtl(tok, q) || !parseDoubles(tok, fixed, static_cast<size_t>(nVar), s.resVar) ||
              !parseDoubles(tok, fixed + static_cast<size_t>(nVar), nPar, q.alVal) ||
              !toInt(tok[tok.size() - 1 - nCov], announced) ||
              !parseDoubles(tok, tok.size() - nCov, nCov, beta))
            return atLine(lineNo, "a value is not a number");
          if (announced < 1) return atLine(lineNo, "the number of QTL is below 1");
          if (!finite(q) || !finite(s.resVar) || !finite(beta)) return atLine(lineNo, kNotFinite);
          s.qtl.push_back(std::move(q));
        }
        file.samples.push_back(std::move(s));
        if (nCov > 0) file.beta.push_back(beta);
        // A sample without QTL sets 0, so the next row must start a new sample.
        expectQtl = announced;
      } else {
        if (file.samples.empty()) return atLine(lineNo, "a QTL row comes before the first sample");
        ChainSample& s = file.samples.back();
        int qNo = 0;
        // A continuation row holds the fixed columns, the single "0" placeholder and the founder
        // values, with no count and no covariates.
        if (tok.size() != fixed + 1 + nPar) return atLine(lineNo, "wrong number of values");
        // QTL numbers must run 2, 3, ... without gaps and must not pass the count the first row
        // announced.
        if (!toInt(tok[1], qNo) || qNo != static_cast<int>(s.qtl.size()) + 1 || qNo > expectQtl)
          return atLine(lineNo, "QTL number out of sequence");
        ChainQtl q;
        // The founder values start one past the placeholder, which is never parsed.
        if (!readQtl(tok, q) || !parseDoubles(tok, fixed + 1, nPar, q.alVal))
          return atLine(lineNo, "a value is not a number");
        if (!finite(q)) return atLine(lineNo, kNotFinite);
        s.qtl.push_back(std::move(q));
      }
    }
    if (!file.samples.empty() && static_cast<int>(file.samples.back().qtl.size()) != expectQtl)
      return atLine(lineNo, "the last sample has fewer QTL rows than it announced");
    // nFam stays 0 with one shared variance, or when no sample ever held a QTL, because nVarFam
    // was never learnt.
    file.nFam = file.singleVar ? 0 : nVarFam;
  }
  // A file with only a header still counts as holding no values.
  if (file.samples.empty()) return "The chain file holds no values (were chain values saved?).";
  return {};
}

}  // namespace

namespace {

using numerics::padLeft;
using numerics::rjust;
using numerics::rjustG;

std::string dec2(double x, int w) {
  return rjustG(numerics::trunc2(x), w);
}
std::string dec4(double x, int w) {
  return rjustG(numerics::trunc4(x), w);
}

// A label in w followed by the number n written with at least two digits.
std::string numberedLabel(const char* label, int w, int n) {
  // The two digits added after w make the width of the value column below: 10 + 2 = 12 for founder
  // values and 8 + 2 = 10 for family means.
  return padLeft(label, w) + (n <= 9 ? "0" : "") + std::to_string(n);
}

}  // namespace

std::string chainHeaderLine(const ChainLayout& layout, const std::vector<std::string>& covLabels) {
  std::string h = padLeft(kChainLogL, 8);
  if (layout.withQtl) {
    h += padLeft(kChainQtl, 6) + padLeft(kChainChr, 6) + padLeft(kChainPos, 10);
    if (layout.hasNAl) h += padLeft(kChainNAl, 6);
    if (layout.hasSigQ) h += padLeft(kChainSigQ, 10);
  }
  if (layout.singleVar) h += padLeft(kChainVar, 10);
  if (layout.withQtl) {
    for (int p = 1; p <= layout.nPar; ++p) h += numberedLabel(kChainFounder, 10, p);
  } else {
    for (int f = 1; f <= layout.nFam; ++f) h += numberedLabel(kChainFamMean, 8, f);
  }
  for (const std::string& label : covLabels) {
    const std::string name = kChainBeta + label;
    // A covariate label of 12 or more characters gets one blank in front, so it stays a separate
    // token when the header is split.
    h += name.size() < 12 ? padLeft(name, 12) : " " + name;
  }
  h += '\n';
  return h;
}

std::string chainSampleRows(const ChainLayout& layout, int iteration, const ChainSample& sample,
                            const std::vector<double>& beta) {
  std::string rows = dec2(sample.logL, 8);
  if (!layout.withQtl) {
    for (double v : sample.resVar) rows += dec4(v, 10);
    for (double m : sample.famMean) rows += dec4(m, 10);
    for (double b : beta) rows += dec4(b, 12);
    rows += '\n';
    return rows;
  }
  const int nQtl = static_cast<int>(sample.qtl.size());
  for (int q = 0; q < nQtl; ++q) {
    const ChainQtl& qtl = sample.qtl[static_cast<size_t>(q)];
    // Rows after the first start with the iteration number where the first row holds logL; the
    // reader tells them apart by QTL number or by the QTL rows still due.
    if (q > 0) rows += rjust(iteration, 8);
    rows += rjust(q + 1, 6) + rjust(qtl.chr, 6) + dec2(qtl.pos, 10);
    if (layout.hasNAl) rows += rjustG(qtl.nAl, 6);
    if (layout.hasSigQ) rows += dec4(qtl.sigQ, 10);
    if (q == 0) {
      for (double v : sample.resVar) rows += dec4(v, 10);
    } else {
      // A single "0" stands in for the variance columns, however many the first row holds.
      rows += padLeft("0", 10);
    }
    for (double v : qtl.alVal) rows += dec4(v, 12);
    if (q == 0) {
      // The QTL count and the covariates close the first row only.
      rows += rjust(nQtl, 12);
      for (double b : beta) rows += dec4(b, 12);
    }
    rows += '\n';
  }
  // A sample without QTL becomes one row of logL and covariates, the 1 + nCov tokens the reader
  // treats as a sample start.
  if (nQtl == 0) {
    for (double b : beta) rows += dec4(b, 12);
    rows += '\n';
  }
  return rows;
}

namespace {

int maxQtl(const ChainFile& file) {
  size_t n = 0;
  for (const ChainSample& s : file.samples) n = std::max(n, s.qtl.size());
  return static_cast<int>(n);
}

}  // namespace

int chainCount(const ChainFile& file, ChainParam param) {
  switch (param) {
    case ChainParam::familyMean:
      return file.withQtl ? 0 : file.nFam;
    case ChainParam::qtlPosition:
      return file.withQtl ? maxQtl(file) : 0;
    case ChainParam::qtlVariance:
      return file.withQtl && file.hasSigQ ? maxQtl(file) : 0;
    case ChainParam::alleleNumber:
      return file.withQtl && file.hasNAl ? maxQtl(file) : 0;
    case ChainParam::alleleEffect:
      // One chain per QTL slot and founder: 3 slots and 2 founders give 6.
      return file.withQtl ? maxQtl(file) * file.nPar : 0;
    case ChainParam::residualVariance: {
      // One shared variance forms one chain as soon as any sample exists.
      if (file.singleVar) return file.samples.empty() ? 0 : 1;
      // With QTL the variances sit in the first QTL row only: a file whose samples
      // never hold a QTL has none.
      for (const ChainSample& s : file.samples)
        if (!s.resVar.empty()) return static_cast<int>(s.resVar.size());
      return 0;
    }
  }
  return 0;
}

std::string chainLabel(const ChainFile& file, ChainParam param, int chain) {
  const std::string k = std::to_string(chain);
  switch (param) {
    case ChainParam::familyMean:
      return "Family " + k + " mean";
    case ChainParam::qtlPosition:
      return "QTL " + k + " position, cM";
    case ChainParam::qtlVariance:
      return "QTL " + k + " Sig(q)";
    case ChainParam::alleleNumber:
      return "QTL " + k + " number of alleles";
    case ChainParam::alleleEffect: {
      // chain 5 with 2 founders gives QTL (4 / 2) + 1 = 3 and founder (4 % 2) + 1 = 1.
      const int nPar = std::max(file.nPar, 1);
      return "QTL " + std::to_string((chain - 1) / nPar + 1) + ", founder " +
             std::to_string((chain - 1) % nPar + 1) + " allele value";
    }
    case ChainParam::residualVariance:
      return file.singleVar ? std::string("Residual variance")
                            : "Family " + k + " residual variance";
  }
  return {};
}

ChainTrace chainTrace(const ChainFile& file, ChainParam param, int chain) {
  ChainTrace t;
  // A file with nPar 0 has an allele-effect count of 0 and returns here, so the division below
  // never meets nPar 0.
  if (chain < 1 || chain > chainCount(file, param)) return t;
  const size_t c = static_cast<size_t>(chain - 1);
  for (size_t i = 0; i < file.samples.size(); ++i) {
    const ChainSample& s = file.samples[i];
    double v = 0;
    bool have = false;
    switch (param) {
      case ChainParam::familyMean:
        if (c < s.famMean.size()) {
          v = s.famMean[c];
          have = true;
        }
        break;
      case ChainParam::qtlPosition:
        if (c < s.qtl.size()) {
          v = s.qtl[c].pos;
          have = true;
        }
        break;
      case ChainParam::qtlVariance:
        if (c < s.qtl.size()) {
          v = s.qtl[c].sigQ;
          have = true;
        }
        break;
      case ChainParam::alleleNumber:
        if (c < s.qtl.size()) {
          v = s.qtl[c].nAl;
          have = true;
        }
        break;
      case ChainParam::alleleEffect: {
        const size_t nPar = static_cast<size_t>(file.nPar);
        // Chain index c counts founders within QTL: c = 4 with 2 founders is QTL slot 2, founder
        // 0.
        const size_t q = c / nPar, p = c % nPar;
        if (q < s.qtl.size() && p < s.qtl[q].alVal.size()) {
          v = s.qtl[q].alVal[p];
          have = true;
        }
        break;
      }
      case ChainParam::residualVariance:
        if (c < s.resVar.size()) {
          v = s.resVar[c];
          have = true;
        }
        break;
    }
    if (have) {
      // The x value is the 1-based sample index, so samples skipped for a missing slot leave gaps
      // rather than shifting later points.
      t.sample.push_back(static_cast<double>(i + 1));
      t.value.push_back(v);
    }
  }
  return t;
}

// Keeps a running sum and divides by the count so far: {2, 4, 9} gives {2, 3, 5}; an empty series
// gives an empty result.
std::vector<double> runningMean(const std::vector<double>& values) {
  std::vector<double> out;
  out.reserve(values.size());
  double sum = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    sum += values[i];
    out.push_back(sum / static_cast<double>(i + 1));
  }
  return out;
}
