/*
 * Turns the sampler state and the posterior accumulators into result-file text. It fills the
 * record structs of the format writers (chain sample, Monte-Carlo block, bin values) and passes
 * them on with a layout taken from the analysis settings. chainLayout and mcErrLayout decide which
 * optional columns appear, so a header and its rows built from the same settings line up.
 */
#include "engine/driver/resultlines.h"

#include <algorithm>
#include <cmath>

#include "formats/binfile.h"
#include "formats/chainfile.h"
#include "formats/mcerrfile.h"

namespace engine {

namespace {

double totalLogL(const std::vector<FamilyData>& fams) {
  double L = 0.0;
  for (const FamilyData& f : fams) L = L + f.logL;
  return L;
}

// hasNAl needs both a multi-allelic analysis and a variable allele number; hasSigQ needs a QTL
// analysis and the random model.
ChainLayout chainLayout(const AnalysisSettings& set, AnalysisType aType, int nPar, int nFam) {
  ChainLayout layout;
  layout.withQtl = hasQtl(aType);
  layout.hasNAl = aType == kMultiAllelic && set.variableAlNum();
  layout.hasSigQ = hasQtl(aType) && set.randomModel();
  layout.singleVar = set.singleVariance();
  layout.nPar = nPar;
  layout.nFam = nFam;
  return layout;
}

// Unlike chainLayout, the nAl and Sig(q) flags here follow the settings alone, and the analysis
// type travels in the layout for the writer to use.
formats::McErrLayout mcErrLayout(const AnalysisSettings& set, AnalysisType aType, int nPar) {
  formats::McErrLayout layout;
  layout.aType = aType;
  layout.nPar = nPar;
  layout.hasNAl = set.variableAlNum();
  layout.hasSigQ = set.randomModel();
  layout.singleVar = set.singleVariance();
  return layout;
}

}  // namespace

std::string chainHeader(const AnalysisSettings& set, AnalysisType aType, int nPar, int nFam,
                        const CovariateModel* cov) {
  if (cov == nullptr) return chainHeaderLine(chainLayout(set, aType, nPar, nFam));
  return chainHeaderLine(chainLayout(set, aType, nPar, nFam), cov->labels);
}

std::string chainRows(const AnalysisSettings& set, AnalysisType aType, int it, int nPar,
                      const SamplerState& st, const std::vector<FamilyData>& fams,
                      const CovariateModel* cov) {
  const int nFam = static_cast<int>(fams.size());
  ChainSample s;
  s.logL = totalLogL(fams);
  // Variances are written for type 0 and whenever a QTL is present. A QTL analysis with nQTL 0
  // writes only the log likelihood.
  const bool withVariances = aType == kNoQtl || st.nQTL > 0;
  if (withVariances) {
    if (st.sharedVar) {
      s.resVar.push_back(st.allSig);
    } else {
      for (const FamilyData& f : fams) s.resVar.push_back(f.famVar);
    }
  }
  if (aType == kNoQtl) {
    for (const FamilyData& f : fams) s.famMean.push_back(f.famMean);
  } else {
    s.qtl.resize(static_cast<size_t>(st.nQTL));
    for (int q = 0; q < st.nQTL; ++q) {
      ChainQtl& c = s.qtl[static_cast<size_t>(q)];
      c.chr = st.qtlChr[q] + 1;
      c.pos = st.qDist[q];
      c.nAl = static_cast<int>(st.nAl[q]);
      c.sigQ = st.sigQ[q];
      // Centred founder values: the founder mean summed in founder order.
      double sum = 0.0;
      for (int p = 0; p < nPar; ++p) sum = sum + st.parVal[q][p];
      // For example, values 0.5, 0.5 and -1 have mean 0 and stay as they are, while 1, 2 and 3
      // have mean 2 and become -1, 0 and 1.
      const double mean = sum / nPar;
      for (int p = 0; p < nPar; ++p) c.alVal.push_back(st.parVal[q][p] - mean);
    }
  }
  if (cov == nullptr) return chainSampleRows(chainLayout(set, aType, nPar, nFam), it, s);
  return chainSampleRows(chainLayout(set, aType, nPar, nFam), it, s, cov->beta);
}

std::string mcErrHeader(AnalysisType aType, int nPar) {
  return formats::mcErrHeader(aType, nPar);
}

std::string mcErrBlock(const AnalysisSettings& set, AnalysisType aType, int nPar, int nQTL,
                       const Posterior& post, int nb) {
  formats::McErrBlock b;
  // The block likelihood is stored relative to likeOffset, so the offset is added back after the
  // log mean; e.g. a mean of exp(0.505) with offset -120 gives -119.495.
  b.likeMu = logMeanExp(post.blockLike, nb) + post.likeOffset;
  // Every block sum is divided by nb, the number of saved samples in the block.
  b.allSig = post.blockAllSig / nb;
  if (hasQtl(aType)) {
    b.qtl.resize(static_cast<size_t>(nQTL));
    for (int q = 0; q < nQTL; ++q) {
      formats::McErrQtl& m = b.qtl[static_cast<size_t>(q)];
      m.pos = post.blockPos[q] / nb;
      m.nAl = post.blockNAl[q] / nb;
      m.sigQ = post.blockSigQ[q] / nb;
      for (int p = 0; p < nPar; ++p) m.founderValue.push_back(post.blockAvp[q][p] / nb);
    }
  }
  return formats::mcErrBlockLines(mcErrLayout(set, aType, nPar), b);
}

std::string intensityLine(AnalysisType aType, const Posterior& post, int c, double chrLen,
                          int binRes, int nIter) {
  // binRes × nIter is formed in long long before the integer division by 100; e.g. binRes 3 and
  // nIter 150 give divisor 4, so a count of 7 prints 1.75.
  const long long divisor = static_cast<long long>(binRes) * nIter / 100;
  // At most nBin values are printed, as many as binValueCount gives for this chromosome's length.
  // The extra end bin is counted but not written.
  const int n = std::min(formats::binValueCount(chrLen, binRes), post.nBin);
  std::vector<double> values;
  for (int j = 0; j < n; ++j)
    values.push_back(static_cast<double>(post.binCount[c][j]) / static_cast<double>(divisor));
  return formats::binValuesLine(formats::BinFile::intensity, aType, values);
}

std::string varianceLine(AnalysisType aType, const Posterior& post, int c, double chrLen,
                         int binRes) {
  const int n = std::min(formats::binValueCount(chrLen, binRes), post.nBin);
  std::vector<double> values;
  for (int j = 0; j < n; ++j) {
    const int count = post.binCount[c][j];
    // A bin that never held a QTL has count 0 and keeps its sum as it is, which avoids a division
    // by zero.
    values.push_back(count > 0 ? post.binVarSum[c][j] / count : post.binVarSum[c][j]);
  }
  return formats::binValuesLine(formats::BinFile::variance, aType, values);
}

}  // namespace engine
