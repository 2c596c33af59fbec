// One cross in R/qtl's "csv" layout, read from its table of fields.
//
// Row 1 holds the column names: phenotypes first, then markers. Row 2 is
// empty under the phenotypes and holds each marker's chromosome. Row 3 is
// the marker map (positions in cM) when its phenotype fields are all empty;
// otherwise it is the first individual. Every further row is one individual.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "rqtl/csv.h"

namespace rqtl {

// How the csv writes genotypes and missing values (R/qtl's read.cross
// arguments `genotypes` and `na.strings`).
struct CodeOptions {
  std::vector<std::string> naStrings{"-", "NA"};  // missing genotype or trait value
  // Codes of: homozygous for parent 1 (A), heterozygous (H), homozygous for
  // parent 2 (B), not homozygous for parent 2 (D), not homozygous for parent 1
  // (C). The last two are dominant codes, which the engine cannot use.
  std::array<std::string, 5> genotypes{"A", "H", "B", "D", "C"};
};

// Splits a comma-separated option value ("-,NA") into its items; an empty
// value gives no item.
std::vector<std::string> splitList(const std::string& value);

// The codes must be five, non-empty and distinct, and none of them a
// missing-value string. Returns an empty string or a message.
std::string checkCodes(const CodeOptions& codes);

// Genotype of one individual at one marker.
enum Genotype : signed char {
  kGenoMissing = -1,
  kGenoAA = 0,  // homozygous for parent 1's allele
  kGenoAB = 1,  // heterozygous
  kGenoBB = 2,  // homozygous for parent 2's allele
};

struct CsvMarker {
  std::string name;  // column name
  std::string chr;   // chromosome as written in row 2
  double pos = 0.0;  // cM from the chromosome's start; 0 when the file has no map row
};

struct Cross {
  std::string fileName;                         // for messages
  std::vector<std::string> phenoNames;          // [nPheno] phenotype column names
  std::vector<CsvMarker> markers;               // [nMark] in column order
  bool hasMap = false;                          // row 3 held the marker positions
  std::vector<int> indLine;                     // [nInd] csv line of each individual
  std::vector<std::string> indId;               // [nInd] id of each individual when the
                                                // source names them (R/qtl2), else empty
  std::vector<std::vector<std::string>> pheno;  // [nInd][nPheno] phenotype fields as written
  std::vector<signed char> geno;                // [nInd * nMark] Genotype of individual i at
                                                // marker k, at i * nMark + k
  long long nDominant = 0;                      // dominant codes read as missing
  int nInd() const { return static_cast<int>(indLine.size()); }
  int nMark() const { return static_cast<int>(markers.size()); }
};

// Whether a chromosome name is the X chromosome, which the model leaves out.
bool isSexChromosome(const std::string& chr);

// Whether a genotype field is a dominant code: one of the two dominant codes
// of `codes`, or R/qtl's textual form "not XX" ("not-XX" too, any case).
bool isDominantCode(const std::string& field, const CodeOptions& codes);

// Where individual i is, for messages: ", line N" or, when the source names
// its individuals, ", individual "ID"".
std::string individualPlace(const Cross& cross, int i);

// Reads the cross from the parsed table. The genotypes of markers on
// chromosome X are not read (they are left out later) and stay missing;
// dominant codes are read as missing and counted in nDominant. Returns an
// empty string or a message beginning with the file name: a missing
// chromosome row, a marker without chromosome, a map row that is not
// numeric, a row of the wrong length, an unknown genotype code (the message
// lists the codes and missing-value strings in use).
std::string readCross(const CsvTable& table, const std::string& fileName, const CodeOptions& codes,
                      Cross& cross);

// The phenotype column a --trait value names: first an exact column name,
// else a 1-based column number among the phenotypes; an empty value means
// column 1. Returns an empty string or a message.
std::string findTrait(const Cross& cross, const std::string& trait, int& column);

// The trait values of every individual in row order; a field that is empty
// or one of the missing-value strings gives missing[i] = true. Returns an
// empty string or a message naming the line of a value that is not a finite
// number.
std::string traitValues(const Cross& cross, int column, const CodeOptions& codes,
                        std::vector<double>& value, std::vector<bool>& missing);

}  // namespace rqtl
