// The engine's settings: the analysis parameter file with its defaults.
// Letters are held in lower case (the file may use either case).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {

struct AnalysisSettings {
  // Data files, names as given in the parameter file.
  std::string genomeFile;
  std::string f1MarkerFile;
  std::string progenyMarkerFile;
  std::string traitFile;
  std::string pedigreeFile;

  int crossType = 0;  // 1 DHL, 2 BC1, 3 BC2, 4 F2, 5 RIL
  int mcmcType = 0;   // 1 Metropolis-Hastings, 2 Gibbs

  // Metropolis-Hastings walks (read only when mcmcType is 1).
  double radAlVal = 0.1;     // radius of change of allele values
  double maxFamMean = 100.0; // upper bound of family means
  double radFamMean = 0.5;   // radius of change of family means
  double maxFamVar = 100.0;  // upper bound of family variances
  double radFamVar = 0.1;    // radius of change of family variances

  char qtlModel = 'f';       // 'r' random QTL effects, else fixed
  double maxQtlVar = 100.0;  // upper bound of a QTL's allele standard deviation
  double radQtlVar = 0.1;    // radius of change of that standard deviation

  char varQtlNum = 'y';      // 'y' the number of QTL is sampled
  char qtlNumPrior = 'p';    // 'p' Poisson, else uniform
  double qtlNumMean = 6.0;   // Poisson mean of the number of QTL

  char varAlNum = 'n';       // 'y' the number of alleles is sampled
  char alNumPrior = 'p';     // 'p' Poisson, else uniform
  double alNumMean = 4.0;    // Poisson mean of the number of alleles

  // Genome as declared in the parameter file.
  int nChr = 0;
  std::vector<double> chrLen;    // [nChr] cM
  std::vector<int> nMarkPerChr;  // [nChr]
  std::vector<int> nQtlPerChr;   // [nChr] putative QTL per chromosome

  // Putative QTL in reading order (by chromosome, then as listed).
  int nQTL = 0;                  // sum of nQtlPerChr, 0 .. 30
  std::vector<int> qtlChr;       // [nQTL] 0-based chromosome
  std::vector<double> qDist;     // [nQTL] position within the chromosome, cM
  std::vector<double> qGenPos;   // [nQTL] position on the concatenated genome, cM
  std::vector<double> nAl;       // [nQTL] starting number of alleles
  std::vector<double> sigQ;      // [nQTL] square roots of the prior variances

  char overdisperse = 'y';
  char singleVar = 'y';
  char missingMarkers = 'n';
  char saveMix = 'n';
  char saveMCerr = 'n';

  std::array<int, 3> aTypeOn{};  // non-zero enables analysis type 0, 1, 2
  int nMeta = 0;
  int burnIn = 0;
  int nIter = 0;                 // iterations after burn-in
  int thin = 0;
  double radQPos = 100.0;        // radius of change of QTL positions, cM
  int binRes = 0;                // posterior bin width, cM
  int seed = 0;

  // Fixed settings, not read from the file.
  double alNumProb = 1.0;   // attempt probability of the allele-number move
  double newAlScale = 1.0;  // scale of a new allele value's proposal relative to sigQ
  double cnfProb = 1.0;     // attempt probability of the configuration move

  bool randomModel() const { return qtlModel == 'r'; }
  bool variableQtlNum() const { return varQtlNum == 'y'; }
  bool variableAlNum() const { return varAlNum == 'y'; }
  bool singleVariance() const { return singleVar == 'y'; }
};

}  // namespace engine
