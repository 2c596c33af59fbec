// The engine's chain values files ("mix_00M1.txt" and so on): writer, reader
// and the traces the chain viewer plots from them.
//
// A header line names the columns: "logL"; for
// an analysis with QTL "QTL", "Chr", "qDist", then "nAl" when the number of
// alleles was sampled, "Sig(q)" under random QTL effects, "Var(e)" with one
// residual variance, and one "AV_Pnn" per founder; for the analysis without
// QTL "Var(e)" (one residual variance) and one "MuF_nn" per family.
//
// Rows of the analysis without QTL: one per saved sample, holding logL, the
// residual variance (one value, or one per family: the header does not name
// those columns) and the family means.
//
// Rows of an analysis with QTL: one per QTL per saved sample. The first row of
// a sample starts with logL and QTL number 1 and ends with the number of QTL;
// the others start with the iteration number and QTL number 2, 3, ... and hold
// a single "0" where the first row holds the residual variance(s). A sample
// without QTL is a row holding logL alone.
//
// Widths: logL and the iteration number in 8, QTL and Chr numbers in 6, qDist
// in 10, nAl in 6, Sig(q) and residual variances in 10, founder values and the
// number of QTL in 12, family means in 10.
#pragma once

#include <istream>
#include <string>
#include <vector>

// One QTL of a saved sample.
struct ChainQtl {
  int chr = 0;                // chromosome number, from 1
  double pos = 0;             // position in cM from the start of the chromosome
  int nAl = 0;                // number of alleles (only when the file holds it)
  double sigQ = 0;            // QTL standard deviation (only when the file holds it)
  std::vector<double> alVal;  // centred founder values, one per founder
};

// One saved sample of the chain.
struct ChainSample {
  double logL = 0;              // total log-likelihood
  std::vector<double> resVar;   // one shared residual variance, or one per family
  std::vector<double> famMean;  // family means (analysis without QTL only)
  std::vector<ChainQtl> qtl;    // QTL of the sample in slot order (analyses with QTL)
};

// The columns a chain file holds: fixed by the analysis and its settings.
struct ChainLayout {
  bool withQtl = false;    // rows of an analysis with QTL (type 1 or 2)
  bool hasNAl = false;     // the rows hold the number of alleles (type 1, variable number)
  bool hasSigQ = false;    // the rows hold the QTL variances (random QTL model)
  bool singleVar = false;  // one residual variance for all families
  int nPar = 0;            // founders (analyses with QTL)
  int nFam = 0;            // families (means, or per-family variances)
};

// A whole chain file.
struct ChainFile : ChainLayout {
  std::vector<ChainSample> samples;  // saved samples in file order
};

// Column labels of the header line.
inline constexpr const char* kChainLogL = "logL";
inline constexpr const char* kChainQtl = "QTL";
inline constexpr const char* kChainChr = "Chr";
inline constexpr const char* kChainPos = "qDist";
inline constexpr const char* kChainNAl = "nAl";
inline constexpr const char* kChainSigQ = "Sig(q)";
inline constexpr const char* kChainVar = "Var(e)";
inline constexpr const char* kChainFounder = "AV_P";  // followed by the founder, from 01
inline constexpr const char* kChainFamMean = "MuF_";  // followed by the family, from 01

// The header line of a chain file, line end included.
std::string chainHeaderLine(const ChainLayout& layout);

// The rows of one saved sample, line ends included. logL is truncated to 2
// decimals, positions to 2, variances and values to 4; iteration is the
// number written at the start of the second and later QTL rows. A sample of
// an analysis with QTL holds either no QTL (a row with logL alone) or its
// residual variance(s) with the first QTL. The founder values are written
// as given (the engine centres them).
std::string chainSampleRows(const ChainLayout& layout, int iteration, const ChainSample& sample);

// Reads a chain file. Returns an empty string on success, otherwise a one-line
// message naming the line and what is wrong; file.samples then holds the
// complete samples before that line. A value that is not a finite number
// (an infinity, a NaN, a literal that overflows) is wrong.
std::string readChainFile(std::istream& in, ChainFile& file);

// The model parameters the viewer offers, in the order of its choices.
enum class ChainParam {
  familyMean = 0,
  qtlPosition = 1,
  qtlVariance = 2,
  alleleNumber = 3,
  alleleEffect = 4,
  residualVariance = 5,
};

// Number of chains of a parameter in the file; 0 when the file does not hold it.
// Per QTL parameters count the largest number of QTL of any sample; founder
// values count one chain per QTL and founder.
int chainCount(const ChainFile& file, ChainParam param);

// Short description of chain k (1-based) of a parameter, e.g. "QTL 2, founder 3".
std::string chainLabel(const ChainFile& file, ChainParam param, int chain);

// The values of one chain against the 1-based saved-sample index. Samples in
// which the chain does not exist (a QTL slot beyond that sample's QTL) are left out.
struct ChainTrace {
  std::vector<double> sample;  // saved-sample index, from 1
  std::vector<double> value;   // the parameter's value in that sample
};
ChainTrace chainTrace(const ChainFile& file, ChainParam param, int chain);

// Running mean of a series: element i is the mean of values 0 .. i.
std::vector<double> runningMean(const std::vector<double>& values);
