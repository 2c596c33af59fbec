// The simulator's allele files: the allele value file and the allele
// configuration file it may read, and the logs it writes when asked to,
// "logAV.txt" (allele values), "logPAV.txt" (allele configuration) and
// "logErr.txt" (residuals). A value log can serve as the allele value file of
// another run, and a configuration log as its allele configuration file.
//
// Allele value file: for every QTL in file order and every allele of it, one
// label token (not compared) and the value. Configuration file: for every
// founder in order, one label token and the 0-based allele index the founder
// carries at each QTL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "formats/tokens.h"

namespace formats {

inline constexpr char kValueLogName[] = "logAV.txt";
inline constexpr char kConfLogName[] = "logPAV.txt";
inline constexpr char kResidualLogName[] = "logErr.txt";

// Allele values and the allele configuration of a run.
struct AlleleTables {
  int nPar = 0;                    // founder parents: the width of a configuration row
  int width = 0;                   // width of a value row: max(nPar, largest allele count)
  std::vector<double> value;       // [nQtl * width] additive value of allele a at QTL q
  std::vector<std::int32_t> conf;  // [nQtl * nPar] allele index founder p carries at QTL q,
                                   // 0 .. nAllele[q]-1

  double& val(int q, int a) { return value[static_cast<std::size_t>(q) * width + a]; }
  double val(int q, int a) const { return value[static_cast<std::size_t>(q) * width + a]; }
  std::int32_t& cnf(int q, int p) { return conf[static_cast<std::size_t>(q) * nPar + p]; }
  std::int32_t cnf(int q, int p) const { return conf[static_cast<std::size_t>(q) * nPar + p]; }
};

// Sizes the tables for QTL with nAllele[q] alleles and nPar founders, all
// entries 0.
void sizeAlleleTables(const std::vector<int>& nAllele, int nPar, AlleleTables& t);

// Reads a label and a value for every allele of every QTL, in order.
// REQUIRES: t sized for nAllele.
bool readAlleleValues(TokenReader& r, const std::vector<int>& nAllele, AlleleTables& t);

// Reads per founder a label and one allele index per QTL; an index outside
// 0 .. nAllele[q]-1 is refused with a message naming the founder and the QTL.
// REQUIRES: t sized for nAllele.
bool readConfiguration(TokenReader& r, const std::vector<int>& nAllele, AlleleTables& t);

// "logAV.txt": one line per QTL and allele ("  QTL_01_Al_01  " and the value
// truncated to four decimals in 12 characters), an empty line after each
// QTL and one more at the end.
void writeValueLog(std::ostream& file, const std::vector<int>& nAllele, const AlleleTables& t);

// "logPAV.txt": one line per founder ("  Par_01  " and its allele index at
// every QTL in 6 characters), then an empty line.
void writeConfLog(std::ostream& file, int nQtl, const AlleleTables& t);

// "logErr.txt": a line end, then every residual truncated to four decimals in
// 10 characters, family by family, with a line end after every tenth value of
// a family (so a family whose size is no multiple of ten shares its last line
// with the next). residual holds the families' progeny one after the other.
void writeResidualLog(std::ostream& file, const std::vector<int>& famSize,
                      const std::vector<double>& residual);

}  // namespace formats
