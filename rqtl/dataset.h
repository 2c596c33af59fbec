// The engine's data set built from one or more R/qtl crosses: one mapping
// family per cross, all sharing one marker map.
#pragma once

#include <string>
#include <vector>

#include "formats/codes.h"
#include "rqtl/cross.h"

namespace rqtl {

// Cross type codes of the engine, as its parameter file writes them.
inline constexpr int kDHL = static_cast<int>(formats::CrossType::DHL);
inline constexpr int kBC1 = static_cast<int>(formats::CrossType::BC1);
inline constexpr int kBC2 = static_cast<int>(formats::CrossType::BC2);
inline constexpr int kF2 = static_cast<int>(formats::CrossType::F2);
inline constexpr int kRIL = static_cast<int>(formats::CrossType::RIL);

// One FAMILY argument: a csv file and the founders it was crossed from.
struct FamilyArg {
  std::string file;  // path of the csv file
  int parent1 = 0;   // founder index of the parent whose allele R/qtl calls A, >= 0
  int parent2 = 0;   // founder index of the parent whose allele R/qtl calls B, >= 0
};

// Parses "FILE:P1:P2" (the last two colons split it, so FILE may hold
// colons). Returns an empty string or a message.
std::string parseFamilyArg(const std::string& arg, FamilyArg& fam);

// The token of each cross type in the pedigree file ("DHL" ... "RIL").
const char* crossToken(int crossType);

// Spacing of the markers when no file has a map row, cM.
inline constexpr double kDefaultSpacing = 5.0;
// Longest chromosome the engine accepts, cM.
inline constexpr double kMaxChrLen = 100000.0;

struct DataSet {
  int crossType = kF2;       // 1 .. 5
  int nPar = 0;              // founders: the largest parent index + 1
  std::vector<int> famSize;  // [nFam] individuals of each family (missing traits included)
  std::vector<int> parent1;  // [nFam] founder index, 0 .. nPar-1
  std::vector<int> parent2;  // [nFam] founder index, 0 .. nPar-1, differs from parent1

  std::vector<std::string> chrName;   // [nChr] chromosome as the csv names it
  std::vector<double> chrLen;         // [nChr] cM: the last marker's position (1 if that is 0)
  std::vector<int> nMarkPerChr;       // [nChr] markers kept
  std::vector<std::string> markName;  // [nMarkTot] one token: blanks and control bytes as '_'
  std::vector<int> markChr;           // [nMarkTot] 0-based chromosome
  std::vector<double> markPos;        // [nMarkTot] cM, ascending within a chromosome

  // [nMarkTot * nProgTot] Genotype of every individual, marker by marker,
  // families in order, individuals in csv row order within a family.
  std::vector<signed char> geno;
  std::vector<double> trait;       // [nProgTot] trait value; meaningless where traitMissing
  std::vector<bool> traitMissing;  // [nProgTot]
  bool missingGeno = false;        // some genotype is missing or impossible for the cross type
  std::string traitName;           // the trait column's name
  double traitScale = 1.0;         // trait = value in the csv * traitScale + traitShift
  double traitShift = 0.0;         // see traitShiftFor

  long long nProgTot() const { return static_cast<long long>(trait.size()); }
  int nMarkTot() const { return static_cast<int>(markName.size()); }
};

// The constant added to a trait whose smallest family mean minMean is not
// comfortably inside the engine's range of family means (0, bound]: 0 when
// minMean is at least sd (the largest family's standard deviation), else the
// smallest number 1, 2 or 5 times a power of ten that puts minMean at 5 sd
// or more. A mean that far above 0 keeps the family mean's walk (and its
// posterior) clear of the lower end.
double traitShiftFor(double minMean, double sd);

// Builds the data set. All crosses must hold the same markers with the same
// chromosomes and positions, in the same column order; markers on
// chromosome X are left out. `trait` selects the trait column in every file
// (see findTrait); its values are multiplied by traitScale (> 0) and then
// shifted by traitShiftFor. Warnings (one line each, no line end) are
// appended to `warnings`. Returns an empty string or a message.
std::string buildDataSet(const std::vector<Cross>& crosses, const std::vector<FamilyArg>& famArgs,
                         int crossType, const std::string& trait, const CodeOptions& codes,
                         DataSet& data, std::vector<std::string>& warnings,
                         double traitScale = 1.0);

}  // namespace rqtl
