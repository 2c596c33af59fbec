// The engine's in-memory model: the genetic map, the pedigree tables, one
// record per mapping family, and the state of the Markov chain with the
// per-QTL allele bookkeeping. Plain records; free functions act on them.
//
// Every index is 0-based. Positions and lengths are in centimorgans (cM).
// Every per-QTL array has maxQTL slots; slots nQTL .. maxQTL-1 are scratch.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/table.h"
#include "formats/analysis_settings.h"

namespace engine {

inline constexpr int maxQTL = formats::kMaxPutativeQtl;  // the engine's tables hold at most 30 QTL

// Cross types and samplers, as the analysis parameter file codes them.
using formats::CrossType;
using formats::McmcType;

// The analysis types, the numbers of the result files.
using formats::AnalysisType;
using formats::hasQtl;
using formats::kFounderAlleles;
using formats::kMultiAllelic;
using formats::kNoQtl;

// Slots of the acceptance counters (SamplerState::acc), one per move.
enum AccIndex : int {
  kAccFamMean = 0,  // family means
  kAccResVar = 1,   // residual variance(s)
  kAccQtlVar = 2,   // QTL variances
  kAccAlVal = 3,    // allele values
  kAccQtlPos = 4,   // QTL positions
  kAccAlNum = 5,    // allele numbers
  kAccConf = 6,     // allele configurations
  kAccQtlNum = 7,   // QTL number (birth and death)
  kAccCount = 8,    // number of slots
};

// The genetic map: from the parameter file (lengths, marker counts) and the
// genome file (marker chromosomes, positions, names). Arrays from the genome
// file are read afresh for every meta-run.
struct GenomeMap {
  int nChr = 0;                       // number of chromosomes, >= 1
  std::vector<double> chrLen;         // [nChr] length of each chromosome, cM, > 0
  double genomeLen = 0.0;             // running sum of chrLen
  double maxChrLen = 0.0;             // largest chrLen; sizes the posterior bins
  std::vector<double> chrStart;       // [nChr] running sum of the lengths before c
  std::vector<int> nMarkPerChr;       // [nChr] declared markers per chromosome
  int nMarkTot = 0;                   // sum of nMarkPerChr
  std::vector<int> markChr;           // [nMarkTot] 0-based chromosome of each marker
  std::vector<double> markPos;        // [nMarkTot] position within its chromosome, cM
  std::vector<std::string> markName;  // [nMarkTot] marker name token (not used by the sampler)
  int binRes = 0;                     // width of one posterior bin, cM, >= 1
};

// The pedigree tables, built once before the first meta-run.
struct Pedigree {
  int nFam = 0;                  // number of mapping families, >= 1
  int nPar = 0;                  // number of founder parents, >= 1
  std::vector<int> famSize;      // [nFam] progeny listed per family (missing traits included)
  std::vector<int> parent1;      // [nFam] founder index of the F1's first parent
  std::vector<int> parent2;      // [nFam] founder index of the F1's second parent
  int maxFamSize = 0;            // largest famSize
  std::vector<int> nFamOfPar;    // [nPar] families in which the founder is a parent
  Table<int> famOfPar;           // [nPar][nFam] famOfPar[p][k], k < nFamOfPar[p]: the k-th
                                 // family using founder p, in pedigree order; a family whose
                                 // two parents are the same founder is listed twice
  std::vector<double> stirling;  // [nPar] stirling[k-1] = S(nPar, k), second kind
};

// One mapping family: its data as read for this meta-run and its part of the
// chain state (famMean, famVar, logL, qtlGeno, imputed geno).
struct FamilyData {
  int nInd = 0;                  // progeny with an observed trait value
  int parent1 = 0;               // founder index of the F1's first parent
  int parent2 = 0;               // founder index of the F1's second parent
  int nMark = 0;                 // markers informative in this family (F1 heterozygous)
  double famMean = 0.0;          // family mean; starts as the trait average, then sampled
  double famVar = 0.0;           // residual variance; starts as the sample variance, then sampled
  double logL = 0.0;             // cached log likelihood under the current chain state
  std::vector<int> markChr;      // [nMark] chromosome of each informative marker
  std::vector<int> nMarkPerChr;  // [nChr] informative markers per chromosome
  std::vector<int> markFirst;    // [nChr+1] index of the first informative marker of each
                                 // chromosome (running sum of nMarkPerChr); derived
  std::vector<double> y;         // [nInd] trait values; with covariates in the model, the
                                 // observed values minus their covariate part
  std::vector<double> yObs;      // [nInd] observed trait values when the model has
                                 // covariates; empty otherwise
  Table<double> covX;            // [nInd][nCov] covariate design row of each progeny (see
                                 // engine/data/covariates.h); empty without covariates
  std::vector<double> markPos;   // [nMark] positions of the informative markers, cM
  Table<int> qtlGeno;            // [maxQTL][nInd] copies of parent2's allele: 0, 1 or 2
  Table<char> geno;              // [nMark][nInd] marker genotypes, one byte each: the code
                                 // '0', '1', '2' ('8' missing, not yet imputed), with
                                 // kMissingInData set where the data had none (the code is
                                 // then the imputed one); read through genoCode
  std::vector<std::uint64_t> missBits;  // [nInd][(nMark + 63) / 64] bit m of progeny i's
                                        // words: geno[m][i] is missing in the data; built
                                        // by indexMissing, empty when not built
};

// The marker genotype byte: its code and the flag of a genotype the data
// lack, folded into one byte so that a dense map costs one byte per progeny
// and marker. The flag bit lies above every code, so a row of bytes is read
// as codes with one mask.
inline constexpr char kMissingInData = 0x40;  // flag bit: missing in the data, imputed
// The code '0', '1', '2' or '8' of a marker genotype byte.
inline char genoCode(char g) {
  return static_cast<char>(g & ~kMissingInData);
}
// Whether the data lack this genotype (its code is imputed).
inline bool missingInData(char g) {
  return (g & kMissingInData) != 0;
}
// The byte g with its code replaced by code and its flag kept.
inline char withGenoCode(char g, char code) {
  return static_cast<char>((g & kMissingInData) | code);
}

// Allele bookkeeping of one QTL slot. Labels run 0 .. nPar-1.
struct AlleleTable {
  std::vector<int> alInUse;    // [nPar+1] labels in use in positions 0..nAl-1, then -1
  std::vector<int> alFree;     // [nPar+1] free labels in positions 0..nPar-nAl-1, then -1;
                               // used as a stack (births take the last entry)
  std::vector<int> nParOfAl;   // [nPar+1] founders carrying each label (0 when unused)
  Table<int> parOfAl;          // [nPar+1][nPar+1] parOfAl[k][a]: the k-th founder carrying
                               // label a, k < nParOfAl[a]; -1 elsewhere. Note the index order.
  std::vector<double> avpSum;  // [nPar] sum over saved samples of centred founder values
};

// The state of one Markov chain (one analysis). Family-level state lives in
// the FamilyData records.
struct SamplerState {
  int nQTL = 0;                          // QTL in the model, 0 .. maxQTL
  std::array<int, maxQTL> qtlChr{};      // chromosome of each QTL
  std::array<double, maxQTL> qDist{};    // position within its chromosome, cM
  std::array<double, maxQTL> qGenPos{};  // position on the concatenated genome, cM
  std::vector<int> nQtlPerChr;           // [nChr] QTL on each chromosome
  std::array<double, maxQTL> sigQ{};     // standard deviation of the allele values
  std::array<double, maxQTL> nAl{};      // number of distinct alleles (whole values)
  std::array<double, maxQTL> nShared{};  // alleles carried by more than one founder
  Table<int> alCnf;                      // [maxQTL][nPar] position in alInUse of the
                                         // allele of founder p
  Table<double> alVal;                   // [maxQTL][nPar] value of each allele label
  Table<double> parVal;                  // [maxQTL][nPar] value of each founder's allele
  std::vector<AlleleTable> alleles;      // [maxQTL] allele bookkeeping of each slot
  bool sharedVar = false;                // true: one residual variance allSig for every
                                         // family; false: each family has its own famVar
  double allSig = 0.0;                   // the shared residual variance; read only
                                         // when sharedVar is true
  bool burnDone = false;                 // false during burn-in
  std::array<double, kAccCount> acc{};   // acceptance counters, by AccIndex
};

}  // namespace engine
