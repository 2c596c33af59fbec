#include "engine/driver/resultlines.h"

#include <cmath>

#include "engine/run/resultnames.h"
#include "numerics/textfmt.h"

namespace engine {

namespace {

using numerics::padLeft;
using numerics::rjust;
using numerics::rjustG;
using numerics::trunc2;
using numerics::trunc4;

std::string dec2(double x, int w) {
  return rjustG(trunc2(x), w);
}
std::string dec4(double x, int w) {
  return rjustG(trunc4(x), w);
}

// A label in w followed by the number n written with at least two digits.
std::string numberedLabel(const char* label, int w, int n) {
  return padLeft(label, w) + (n <= 9 ? "0" : "") + std::to_string(n);
}

double totalLogL(const std::vector<FamilyData>& fams) {
  double L = 0.0;
  for (const FamilyData& f : fams) L = L + f.logL;
  return L;
}

// Mean of the founder values of QTL q, summed in founder order.
double founderMean(const SamplerState& st, int q, int nPar) {
  double sum = 0.0;
  for (int p = 0; p < nPar; ++p) sum = sum + st.parVal[q][p];
  return sum / nPar;
}

}  // namespace

std::string chainHeader(const AnalysisSettings& set, int aType, int nPar, int nFam) {
  std::string h = padLeft("logL", 8);
  if (aType > 0) {
    h += padLeft("QTL", 6) + padLeft("Chr", 6) + padLeft("qDist", 10);
    if (aType == 1 && set.variableAlNum()) h += padLeft("nAl", 6);
    if (set.randomModel()) h += padLeft("Sig(q)", 10);
  }
  if (set.singleVariance()) h += padLeft("Var(e)", 10);
  if (aType > 0) {
    for (int p = 1; p <= nPar; ++p) h += numberedLabel("AV_P", 10, p);
  } else {
    for (int f = 1; f <= nFam; ++f) h += numberedLabel("MuF_", 8, f);
  }
  h += '\n';
  return h;
}

std::string chainRows(const AnalysisSettings& set, int aType, int it, int nPar,
                      const SamplerState& st, const std::vector<FamilyData>& fams) {
  const double L = totalLogL(fams);
  std::string rows;
  auto variances = [&] {
    if (set.singleVariance()) {
      rows += dec4(st.allSig, 10);
    } else {
      for (const FamilyData& f : fams) rows += dec4(f.famVar, 10);
    }
  };
  if (aType == 0) {
    rows += dec2(L, 8);
    variances();
    for (const FamilyData& f : fams) rows += dec4(f.famMean, 10);
    rows += '\n';
    return rows;
  }
  if (st.nQTL == 0) return dec2(L, 8) + '\n';
  for (int q = 0; q < st.nQTL; ++q) {
    rows += q == 0 ? dec2(L, 8) : rjust(it, 8);
    rows += rjust(q + 1, 6) + rjust(st.qtlChr[q] + 1, 6) + dec2(st.qDist[q], 10);
    if (aType == 1 && set.variableAlNum()) rows += rjustG(st.nAl[q], 6);
    if (set.randomModel()) rows += dec4(st.sigQ[q], 10);
    if (q == 0) {
      variances();
    } else {
      rows += padLeft("0", 10);
    }
    const double mean = founderMean(st, q, nPar);
    for (int p = 0; p < nPar; ++p) rows += dec4(st.parVal[q][p] - mean, 12);
    if (q == 0) rows += rjust(st.nQTL, 12);
    rows += '\n';
  }
  return rows;
}

std::string mcErrHeader(int aType, int nPar) {
  std::string h = "\n=========================  new analysis_" + std::to_string(aType) +
                  "  =========================\n\n";
  for (const char* word : {"likeMu", "QTL", "Pos", "nAl", "Sig(q)", "Sig(e)"})
    h += padLeft(word, 10);
  if (aType > 0) {
    for (int p = 1; p <= nPar; ++p) h += rjust(p, 12);
  }
  h += "\n\n";
  return h;
}

std::string mcErrBlock(const AnalysisSettings& set, int aType, int nPar, int nQTL,
                       const Posterior& post, int nb) {
  const std::string likeMu = dec2(std::log(post.blockLike / nb) + post.likeOffset, 10);
  const std::string na = padLeft("na", 10);
  std::string lines;
  if (aType == 0) {
    lines = likeMu + na + na + na + na;
    if (set.singleVariance()) lines += dec4(post.blockAllSig / nb, 10);
    lines += '\n';
    return lines;
  }
  for (int q = 0; q < nQTL; ++q) {
    lines += q == 0 ? likeMu : padLeft(" ", 10);
    lines += rjust(q + 1, 10);
    lines += dec2(post.blockPos[q] / nb, 10);
    lines += set.variableAlNum() ? dec2(post.blockNAl[q] / nb, 10) : na;
    lines += set.randomModel() ? dec4(post.blockSigQ[q] / nb, 10) : na;
    if (set.singleVariance()) lines += q == 0 ? dec4(post.blockAllSig / nb, 10) : padLeft("0", 10);
    for (int p = 0; p < nPar; ++p) lines += dec4(post.blockAvp[q][p] / nb, 12);
    lines += '\n';
  }
  return lines;
}

std::string intensityLine(int aType, const Posterior& post, int c, double chrLen, int binRes,
                          int nIter) {
  const long long divisor = static_cast<long long>(binRes) * nIter / 100;
  std::string line = rjust(aType, 6);
  const int n = binValueCount(chrLen, binRes);
  for (int j = 0; j < n && j < post.nBin; ++j) {
    line += dec2(static_cast<double>(post.binCount[c][j]) / static_cast<double>(divisor), 9);
  }
  line += '\n';
  return line;
}

std::string varianceLine(int aType, const Posterior& post, int c, double chrLen, int binRes) {
  std::string line = rjust(aType, 6);
  const int n = binValueCount(chrLen, binRes);
  for (int j = 0; j < n && j < post.nBin; ++j) {
    const int count = post.binCount[c][j];
    const double v = count > 0 ? post.binVarSum[c][j] / count : post.binVarSum[c][j];
    line += dec4(v, 9);
  }
  line += '\n';
  return line;
}

}  // namespace engine
