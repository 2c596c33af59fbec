// What the posterior graphs dialog and the chain viewer take from the
// analysis parameter file "multAl_in.txt": the chromosomes, the number of
// QTL, the two model letters, the number of meta-runs and the bin width, as
// the engine's reader of the file gives them.
#pragma once

#include <QString>
#include <istream>
#include <string>
#include <vector>

struct AnalysisSummary {
  std::string genomeFile;        // the genome file named in the first entry
  int nChr = 0;                  // number of chromosomes
  std::vector<double> chrLen;    // length of each chromosome in cM
  std::vector<int> nMarkPerChr;  // markers of each chromosome in the genome file
  int nQtl = 0;                  // putative QTL, the sum of the per-chromosome counts
  char qtlModel = 'r';           // 'r' random QTL effects, 'f' fixed (lower case)
  char varAlNum = 'n';           // 'y' when the number of alleles is sampled (lower case)
  int nMeta = 0;                 // number of meta-runs (replications)
  int aTypeOn[3] = {0, 0, 0};    // analysis types 0, 1, 2 switched on (non-zero)
  int burnIn = 0;                // burn-in iterations of each analysis
  int nIter = 0;                 // iterations after the burn-in
  int thin = 0;                  // iterations per saved sample
  int binWidth = 0;              // map bin width in cM
  // The QTL variance files exist: the QTL-model letter is not f/F.
  bool varianceModel() const { return qtlModel != 'f' && qtlModel != 'F'; }
};

// Reads the summary; returns an empty string on success, else the message to show.
QString readAnalysisSummary(std::istream& in, AnalysisSummary& out);

// Reads dir/multAl_in.txt; the message names a missing or malformed file.
QString readAnalysisSummaryFile(const QString& dir, AnalysisSummary& out);

// The whole cM positions a chromosome of the given length spans (its length
// rounded up, at least 1).
int wholeCM(double length);
