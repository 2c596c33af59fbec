/*
 * Writes and reads the Monte-Carlo error file, a list of analysis sections, each a header line
 * with its analysis type, a column label line and then data lines. mcErrHeader writes a section's
 * first two lines and mcErrBlockLines one block: a single line without QTL, or one line per QTL
 * with them. readMcErrFile parses the text back into McErrAnalysis sections and returns an empty
 * string on success or one message naming the line of the first fault. Each section's first data
 * line fixes which optional columns it has, and every later line of that section is held to them.
 */
#include "formats/mcerrfile.h"

#include "formats/textline.h"
#include "numerics/textfmt.h"

namespace formats {

namespace {

using numerics::padLeft;
using numerics::rjust;
using numerics::rjustG;

constexpr int kWidth = 10;         // every field but the founder values
constexpr int kFounderWidth = 12;  // founder values and numbers
constexpr const char* kRule = "=========================";
constexpr const char* kNewAnalysis = "analysis_";
constexpr const char* kNotApplicable = "na";
constexpr const char* kLabels[] = {"likeMu", "QTL", "Pos", "nAl", "Sig(q)", "Sig(e)"};
// The reader takes every label past these six as a founder number, so this count must match the
// entries of kLabels.
constexpr size_t kLabelCount = 6;

std::string dec2(double x, int w) {
  return rjustG(numerics::trunc2(x), w);
}
std::string dec4(double x, int w) {
  return rjustG(numerics::trunc4(x), w);
}

std::string atLine(int lineNo, const std::string& what) {
  return "The Monte-Carlo error file is not in the expected layout at line " +
         std::to_string(lineNo) + ": " + what + ".";
}

// Reads an optional value: "na" leaves present false.
bool readOptional(const std::string& tok, bool& present, double& v) {
  // "na" leaves v as it was; any other token must parse as a number.
  present = tok != kNotApplicable;
  return !present || toDouble(tok, v);
}

}  // namespace

std::string mcErrHeader(AnalysisType aType, int nPar) {
  // The rule holds no blank, so the reader sees this line as four tokens: rule, "new", "analysis_"
  // with the type's code, rule.
  std::string h = std::string("\n") + kRule + "  new " + kNewAnalysis + std::to_string(aType) +
                  "  " + kRule + "\n\n";
  for (const char* word : kLabels) h += padLeft(word, kWidth);
  // Founder numbers 1 .. nPar are written only with QTL; the reader counts them to get nPar.
  if (hasQtl(aType)) {
    for (int p = 1; p <= nPar; ++p) h += rjust(p, kFounderWidth);
  }
  h += "\n\n";
  return h;
}

std::string mcErrBlockLines(const McErrLayout& layout, const McErrBlock& block) {
  const std::string likeMu = dec2(block.likeMu, kWidth);
  const std::string na = padLeft(kNotApplicable, kWidth);
  std::string lines;
  if (!hasQtl(layout.aType)) {
    // Four "na" fill QTL, Pos, nAl and Sig(q), and Sig(e) follows only with a single variance,
    // giving the 5 or 6 tokens the reader expects.
    lines = likeMu + na + na + na + na;
    if (layout.singleVar) lines += dec4(block.allSig, kWidth);
    lines += '\n';
    return lines;
  }
  for (size_t q = 0; q < block.qtl.size(); ++q) {
    const McErrQtl& m = block.qtl[q];
    // Later QTL lines fill likeMu with blanks only, which split into no token, so they have one
    // token less; the reader tells a block's first line by that count.
    lines += q == 0 ? likeMu : padLeft(" ", kWidth);
    lines += rjust(static_cast<long long>(q) + 1, kWidth);
    lines += dec2(m.pos, kWidth);
    lines += layout.hasNAl ? dec2(m.nAl, kWidth) : na;
    lines += layout.hasSigQ ? dec4(m.sigQ, kWidth) : na;
    // Only the first line carries allSig; later lines write "0", which the reader requires there.
    if (layout.singleVar) lines += q == 0 ? dec4(block.allSig, kWidth) : padLeft("0", kWidth);
    for (double v : m.founderValue) lines += dec4(v, kFounderWidth);
    lines += '\n';
  }
  return lines;
}

std::string readMcErrFile(std::istream& in, std::vector<McErrAnalysis>& analyses) {
  // On a failure analyses keeps the sections read before the fault.
  analyses.clear();
  std::string line;
  int lineNo = 0;
  bool wantLabels = false;  // the next non-empty line is a section's label line
  bool firstRow = true;     // no data line read yet in the current section
  while (std::getline(in, line)) {
    ++lineNo;
    const std::vector<std::string> tok = splitTokens(line);
    if (tok.empty()) continue;
    if (tok[0] == kRule) {
      if (tok.size() != 4 || tok[1] != "new" || tok[2].rfind(kNewAnalysis, 0) != 0)
        return atLine(lineNo, "a section header is malformed");
      McErrAnalysis a;
      int code = 0;
      const std::optional<AnalysisType> type =
          toInt(tok[2].substr(std::string(kNewAnalysis).size()), code) ? analysisTypeOfCode(code)
                                                                       : std::nullopt;
      if (!type) return atLine(lineNo, "the analysis type is not 0, 1 or 2");
      a.aType = *type;
      analyses.push_back(std::move(a));
      wantLabels = true;
      firstRow = true;
      continue;
    }
    if (analyses.empty()) return atLine(lineNo, "a line comes before the first section header");
    McErrAnalysis& a = analyses.back();
    if (wantLabels) {
      wantLabels = false;
      // Only the first label is checked; the founder labels' values are not read.
      if (tok.size() < kLabelCount || tok[0] != kLabels[0])
        return atLine(lineNo, "the column labels are missing");
      a.nPar = static_cast<int>(tok.size() - kLabelCount);
      if (!hasQtl(a.aType) && a.nPar != 0) return atLine(lineNo, "founders listed without QTL");
      if (hasQtl(a.aType) && a.nPar < 1) return atLine(lineNo, "no founder listed");
      continue;
    }
    const size_t nPar = static_cast<size_t>(a.nPar);
    if (!hasQtl(a.aType)) {
      if (tok.size() != 5 && tok.size() != 6)
        return atLine(lineNo, "5 or 6 values expected, " + std::to_string(tok.size()) + " found");
      const bool single = tok.size() == 6;
      // The first data line fixes whether Sig(e) is there.
      if (!firstRow && single != a.singleVar)
        return atLine(lineNo, "the residual variance column comes and goes");
      a.singleVar = single;
      firstRow = false;
      McErrBlock b;
      if (!toDouble(tok[0], b.likeMu) || (single && !toDouble(tok[5], b.allSig)))
        return atLine(lineNo, "a value is not a number");
      for (size_t i = 1; i < 5; ++i)
        if (tok[i] != kNotApplicable) return atLine(lineNo, "\"na\" expected");
      a.blocks.push_back(std::move(b));
      continue;
    }
    // With QTL: a block starts with likeMu and QTL 1; its first line fixes
    // whether the residual variance column is there.
    if (firstRow) {
      // The first line of a section is taken as a block's start, so singleVar is fixed by its
      // count alone: with nPar 2, 7 tokens mean no Sig(e) and 8 mean Sig(e).
      if (tok.size() < 5 + nPar || tok.size() > 6 + nPar)
        return atLine(lineNo, "wrong number of values");
      a.singleVar = tok.size() == 6 + nPar;
    }
    const size_t sv = a.singleVar ? 1 : 0;
    // With nPar 2 and Sig(e), 8 tokens start a block and 7 continue it.
    const bool starts = tok.size() == 5 + sv + nPar;
    if (!starts && tok.size() != 4 + sv + nPar) return atLine(lineNo, "wrong number of values");
    if (!starts && a.blocks.empty()) return atLine(lineNo, "a QTL line comes before a block");
    // A block's start puts likeMu before the QTL number; later lines begin with it.
    const size_t at = starts ? 1 : 0;  // index of the QTL number
    int qNo = 0;
    if (!toInt(tok[at], qNo)) return atLine(lineNo, "the QTL number is not a number");
    if (starts) {
      McErrBlock b;
      if (!toDouble(tok[0], b.likeMu)) return atLine(lineNo, "likeMu is not a number");
      if (a.singleVar && !toDouble(tok[5], b.allSig))
        return atLine(lineNo, "a value is not a number");
      a.blocks.push_back(std::move(b));
    }
    McErrBlock& b = a.blocks.back();
    // A new block has no QTL yet, so its first line must be QTL 1, and each later line the next
    // number.
    if (qNo != static_cast<int>(b.qtl.size()) + 1)
      return atLine(lineNo, "QTL number out of sequence");
    McErrQtl m;
    bool hasNAl = false, hasSigQ = false;
    if (!toDouble(tok[at + 1], m.pos) || !readOptional(tok[at + 2], hasNAl, m.nAl) ||
        !readOptional(tok[at + 3], hasSigQ, m.sigQ))
      return atLine(lineNo, "a value is not a number");
    // The section's first line fixes which of nAl and Sig(q) are "na"; every later line must
    // match.
    if (firstRow) {
      a.hasNAl = hasNAl;
      a.hasSigQ = hasSigQ;
    } else if (hasNAl != a.hasNAl || hasSigQ != a.hasSigQ) {
      return atLine(lineNo, "\"na\" columns differ from the section's first line");
    }
    if (!starts && a.singleVar && tok[at + 4] != "0")
      return atLine(lineNo, "\"0\" expected in the residual variance column");
    m.founderValue.resize(nPar);
    // The founder values are the last nPar tokens, the same on both kinds of line.
    for (size_t p = 0; p < nPar; ++p)
      if (!toDouble(tok[tok.size() - nPar + p], m.founderValue[p]))
        return atLine(lineNo, "a founder value is not a number");
    b.qtl.push_back(std::move(m));
    firstRow = false;
  }
  // A header as the last content fails, but a section with labels and no data lines is kept with
  // no blocks.
  if (wantLabels) return atLine(lineNo, "the file ends before the column labels");
  return {};
}

}  // namespace formats
