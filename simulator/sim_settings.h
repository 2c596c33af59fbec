// The simulator's settings: the parameter file "simuAl_in.txt" and the
// pedigree file it names, read into one record that the entry holds for the
// whole run.
//
// Both files are read as whitespace-separated tokens. Every value or list of
// values of the parameter file is preceded by one label token that is skipped
// without comparison, so only the order of the entries matters. The reader is
// split in three because the run reads the parameter file's head, then the
// pedigree, then the rest of the parameter file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/tokens.h"

namespace simulator {

using formats::parseInt;
using formats::parseReal;
using formats::readFileText;
using formats::TokenReader;

// Records text as r's failure about its last token; always false.
inline bool reject(TokenReader& r, const std::string& text) {
  r.fail(text);
  return false;
}

inline constexpr char kParamFileName[] = "simuAl_in.txt";
inline constexpr char kValueLogName[] = "logAV.txt";
inline constexpr char kConfLogName[] = "logPAV.txt";
inline constexpr char kResidualLogName[] = "logErr.txt";

// Allele counts and QTL totals above these are refused: they would only make
// tables huge.
inline constexpr int kMaxAlleles = 1000000;
inline constexpr int kMaxQtl = 1000000;

struct SimulationSettings {
  // Data files, names as given in the parameter file (plain names in the
  // working directory, kept whole).
  std::string genomeFile;    // written: marker map
  std::string f1File;        // written: F1 marker genotypes
  std::string markerFile;    // written: progeny marker genotypes
  std::string traitFile;     // written: progeny trait values
  std::string pedigreeFile;  // read: cross type and families

  bool sampleAlleles = false;   // founders draw their QTL alleles independently
  bool valuesFromFile = false;  // allele values come from valueFile
  bool confFromFile = false;    // allele configuration comes from confFile
  bool saveLogs = false;        // write logAV.txt, logPAV.txt and logErr.txt
  std::string valueFile;        // allele value file, set when valuesFromFile
  std::string confFile;         // allele configuration file, set when confFromFile

  std::int32_t seed = 0;     // seed setting of the random stream
  double residualVar = 0.0;  // residual variance of the trait, >= 0

  // From the pedigree file.
  std::string crossToken;    // cross-type token as written in the pedigree
  int crossCode = 0;         // 1 DHL, 2 BC1, 3 BC2, 4 F2
  std::string crossName;     // display name: the token, or the name of a re-entered code
  int nFam = 0;              // mapping families, >= 1
  int nPar = 0;              // founder parents, >= 1
  std::vector<int> famSize;  // [nFam] progeny per family, >= 0
  std::vector<int> parent1;  // [nFam] founder index of the F1's first parent, 0 .. nPar-1
  std::vector<int> parent2;  // [nFam] founder index of the F1's second parent, 0 .. nPar-1

  // Genome: chromosomes, markers and QTL.
  int nChr = 0;                  // chromosomes, >= 1
  std::vector<double> chrLen;    // [nChr] length, cM, > 0
  std::vector<int> nMarkPerChr;  // [nChr] markers, >= 1
  std::vector<int> nQtlPerChr;   // [nChr] QTL, >= 0
  long long nMarkTot = 0;        // sum of nMarkPerChr
  int nQtlTot = 0;               // sum of nQtlPerChr
  double genomeLen = 0.0;        // running sum of chrLen
  std::vector<double> qtlPos;    // [nQtlTot] position within its chromosome, cM, 0 .. length
  std::vector<int> nAllele;      // [nQtlTot] alleles of the QTL, 1 .. kMaxAlleles
  std::vector<double> qtlVar;    // [nQtlTot] additive variance of the QTL, >= 0
};

// Entries from the genome file name to the residual variance, in file order.
// A file name must be a plain name in the working directory.
bool readRunItems(TokenReader& r, SimulationSettings& s);

// The pedigree: the cross-type token, the number of families and of founder
// parents, and per family its size and two founder parents (range-checked).
// The cross type is left to resolveCrossToken.
bool readPedigree(TokenReader& r, SimulationSettings& s);

// Entries from the number of chromosomes to the QTL variances, with the
// counts, lengths, positions, allele numbers and variances range-checked.
bool readGenomeItems(TokenReader& r, SimulationSettings& s);

// The cross code named by a pedigree token: 1 for a token starting with D
// or d, 2 or 3 for B or b with 1 or 2 as the third character, 4 for F or f;
// 0 when the token names none of these.
int crossCodeFromToken(std::string_view token);

// "DHL", "BC1", "BC2" or "F2" for codes 1 to 4.
const char* crossNameOfCode(int code);

// Checks that the files the run writes are all different and none of them
// is an input of the run. Returns an empty string when they are, else the
// message.
std::string checkOutputNames(const SimulationSettings& s);

// True for a plain file name in the working directory: not empty, not "."
// or "..", and without a directory separator.
bool isPlainFileName(std::string_view name);

}  // namespace simulator
