// The Monte-Carlo error file of a meta-run ("MCerr_NN.txt"): for each
// analysis a header, then one group of lines per completed block of saved
// samples holding the block means.
//
// Header: an empty line, "=========================  new analysis_T
// =========================", an empty line, the labels "likeMu", "QTL",
// "Pos", "nAl", "Sig(q)", "Sig(e)" in 10 characters each and, for an analysis
// with QTL, the founder numbers 1 .. nPar in 12 each, then an empty line.
//
// Block of the analysis without QTL: one line, likeMu, four "na" and, with
// one residual variance, its mean. Block of an analysis with QTL: one line
// per QTL the chain holds when the block ends (none when it holds no QTL):
// likeMu on the first line only (blank on the others), the QTL number, the
// mean position on the whole genome, the mean allele number or "na", the mean
// QTL standard deviation or "na", with one residual variance its mean on the
// first line and "0" on the others, then the mean centred founder values.
// Fields are 10 characters wide, founder values 12; likeMu, positions and
// allele numbers are truncated to 2 decimals, the rest to 4.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "formats/codes.h"

namespace formats {

// The columns of one analysis's lines.
struct McErrLayout {
  AnalysisType aType = kNoQtl;  // analysis type
  int nPar = 0;                 // founders (analyses with QTL; 0 without)
  bool hasNAl = false;          // allele numbers are sampled (else "na"); with QTL only
  bool hasSigQ = false;         // random QTL model (else "na"); with QTL only
  bool singleVar = false;       // one residual variance for all families
};

// Block means of one QTL slot.
struct McErrQtl {
  double pos = 0.0;                  // mean position on the whole genome, cM
  double nAl = 0.0;                  // mean number of alleles (when hasNAl)
  double sigQ = 0.0;                 // mean QTL standard deviation (when hasSigQ)
  std::vector<double> founderValue;  // [nPar] mean centred founder values
};

// One completed block.
struct McErrBlock {
  double likeMu = 0.0;        // log of the block's mean scaled likelihood
  double allSig = 0.0;        // mean shared residual variance (when singleVar)
  std::vector<McErrQtl> qtl;  // QTL slots 1 .. nQTL at the block's end
};

// One analysis as read back.
struct McErrAnalysis : McErrLayout {
  std::vector<McErrBlock> blocks;  // blocks in file order (blocks without QTL leave no line)
};

// The header an analysis appends, line ends included.
std::string mcErrHeader(AnalysisType aType, int nPar);

// The lines of one block, line ends included.
std::string mcErrBlockLines(const McErrLayout& layout, const McErrBlock& block);

// Reads a whole file. Layout flags that no line shows (a section without
// lines) are read as false. Returns an empty string on success, otherwise a
// one-line message naming the line and what is wrong.
std::string readMcErrFile(std::istream& in, std::vector<McErrAnalysis>& analyses);

}  // namespace formats
