// The data files of a mapping study: the genome file, the F1 marker file, the
// progeny marker file and the trait file. The simulator writes them, the
// analysis engine reads them; their layout is defined here.
//
// Genome file: one line per marker in genome order, four tokens: the marker
// number (1-based, ignored on reading), the chromosome label (1-based), the
// marker name and the position in cM; the line ends after the position. The
// simulator ends the file with a blank line and " -999", which the reader
// never reaches (it reads exactly the declared number of markers).
//
// F1 marker file: per marker a label and one two-digit code "ab" per family
// (a: marker allele of parent1, b: of parent2). Progeny marker file: per
// marker a label and the codes of all progeny of all families (pedigree order,
// trait-file order within a family); -1 marks a missing genotype. Trait file:
// one value per progeny, families in pedigree order; 999 marks a missing value.
#pragma once

#include <string>
#include <vector>

#include "formats/status.h"

namespace formats {

// ---- genome file

// The line of marker n (0-based in genome order) on chromosome chr (1-based),
// numbered num within it, at pos cM: "   1   1   1M__1    0.5\n".
std::string genomeLine(long long n, int chr, int num, double pos);
// What follows the last marker line.
inline constexpr const char* kGenomeEnd = "\n -999\n";

// The markers of a genome file, in genome order.
struct GenomeMarkers {
  std::vector<int> markChr;           // 0-based chromosome of each marker
  std::vector<double> markPos;        // position within its chromosome, cM, >= 0
  std::vector<std::string> markName;  // name as written
};

// Reads sum(nMarkPerChr) marker lines and matches them against the declared
// layout: the k-th chromosome of the file (in order of first appearance of
// its label) must be chromosome k with nMarkPerChr[k] markers, its markers
// contiguous and ordered by position. Messages in the engine's wording.
Status readGenomeMarkers(std::string text, const std::string& fileName,
                         const std::vector<int>& nMarkPerChr, GenomeMarkers& out);

// A genome file read without a declared layout, as the analysis dialog reads
// it to learn the chromosomes.
struct GenomeLayout {
  GenomeMarkers markers;         // every marker line, in genome order
  std::vector<int> nMarkPerChr;  // markers of each chromosome, in file order
};

// Reads marker lines up to a line whose first token is a negative whole
// number (the " -999" the simulator writes) or the end of the text. The
// chromosomes are numbered in order of first appearance of their labels;
// each one's markers must be contiguous and ordered by position, and the file
// must hold at least one marker. Messages in the engine's wording.
Status readGenomeLayout(std::string text, const std::string& fileName, GenomeLayout& out);

// ---- marker files

// n as text, filled with '_' in front to w characters ("__7").
std::string underscoreField(long long n, int w);
// Record label of a marker in both marker files: the 0-based chromosome in 3
// characters, "M", the number within the chromosome in 3 characters filled
// with '_' (" 0M__1").
std::string markerLabel(int chr, int num);
// After the label of an F1 record, and after each family's code.
inline constexpr const char* kF1Gap = "  ";
// Progeny records: genotypes per line, and what starts a continuation line
// and each family after the first.
inline constexpr int kGenotypesPerLine = 20;
inline constexpr const char* kGenotypeContinuation = "\n         ";
inline constexpr const char* kFamilyIndent = "        ";

// Readers of both marker files: markerfiles.h.

// ---- trait file

inline constexpr double kMissingTrait = 999.0;  // trait code of a missing value
inline constexpr int kTraitsPerLine = 10;       // values per line; each family ends "\n\n"

// How a writer spells the reals of a data file.
enum class RealForm {
  sixDigits,  // general format, 6 significant digits (values already rounded)
  exact,      // the shortest text that reads back as exactly the same double
};
// One trait value as written: right-justified in 6 characters, then two
// blanks, so that even a wider value stays apart from the next one.
std::string traitField(double value, RealForm form = RealForm::sixDigits);
// The whole trait file: values holds sum(famSize) values, families in
// pedigree order (kMissingTrait for a missing one). A line end follows every
// kTraitsPerLine-th value of a family, two line ends follow each family.
std::string traitFileText(const std::vector<int>& famSize, const std::vector<double>& values,
                          RealForm form);

// sum(famSize) finite numbers, family after family.
Status readTraits(std::string text, const std::string& fileName, const std::vector<int>& famSize,
                  std::vector<double>& traits);

}  // namespace formats
