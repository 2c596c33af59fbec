// The family data reader: trait values and marker genotypes of one mapping
// family, from the trait, progeny-marker and F1-marker files.
//
// Trait file: famSize doubles per family, families in pedigree order; 999
// marks a missing value. F1 marker file: per marker (genome order) a label and
// one two-digit code "ab" per family (a: marker allele of parent1, b: of
// parent2; a multiple of 11 means the F1 is homozygous and the marker tells
// nothing in that family). Progeny marker file: per marker a label and the
// codes of all progeny of all families (famSize per family, pedigree order,
// trait-file order within a family); -1 marks a missing genotype.
//
// The three files are read once per meta-run into a FamilySource and shared
// by the calls for every family; the result is the same as re-reading them
// for each family.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/model.h"
#include "engine/data/status.h"
#include "formats/datafiles.h"

namespace engine {

using formats::kMissingTrait;              // trait code of a missing value
inline constexpr char kMissingGeno = '8';  // genotype code of a missing or impossible genotype

// Names of the three files, as given in the analysis settings.
struct FamilyFileNames {
  std::string trait;          // trait file
  std::string progenyMarker;  // progeny marker file
  std::string f1Marker;       // F1 marker file
};

// The contents of the three files, read on first need and shared by all families.
struct FamilySource {
  bool traitsRead = false;          // traits and famStart are filled
  std::vector<double> traits;       // every trait value, family after family
  std::vector<long long> famStart;  // [nFam] index of each family's first progeny
  long long nProgTot = 0;           // sum of famSize
  bool markersRead = false;         // f1Code and progCode are filled
  std::vector<int> f1Code;          // [nMarkTot * nFam] F1 code of family f at marker k
                                    // at k * nFam + f
  std::vector<std::vector<signed char>> progCode;  // [nFam][nMarkTot * famSize[f]] progeny codes
                                                   // -1 .. 99 of family f, marker after marker;
                                                   // empty once released
};

// Parses the trait file: sum of famSize finite numbers.
Status parseTraits(std::string text, const std::string& fileName, const Pedigree& ped,
                   FamilySource& src);

// Parses both marker files: nMarkTot records each. F1 codes must be 0 .. 99,
// progeny codes -1 .. 99. REQUIRES: src.traitsRead (for nProgTot).
Status parseMarkers(std::string_view f1Text, const std::string& f1Name, std::string_view progText,
                    const std::string& progName, int nMarkTot, const Pedigree& ped,
                    FamilySource& src);

// Progeny code of progeny i (file order) of family f at marker k.
inline int progenyCode(const FamilySource& src, const Pedigree& ped, int f, int k, int i) {
  return src.progCode[f][static_cast<std::size_t>(k) * ped.famSize[f] + i];
}

// Frees family f's progeny codes once the family is built: a dense map's
// codes would otherwise be held twice. readFamily must not be asked for the
// family again with this source.
void releaseFamilyCodes(FamilySource& src, int f);

// Genotype character of progeny code g in a family whose F1 code is f1:
// '0' homozygous for parent1's allele, '1' heterozygous, '2' homozygous for
// parent2's allele; '8' when missing or impossible for the cross type.
char codeGenotype(CrossType crossType, int f1, int g);

// Builds fam.missBits from the flags in fam.geno: the marker update then
// visits a progeny's missing genotypes without scanning its whole column.
void indexMissing(FamilyData& fam);

// Reads family f into fam (nInd, nMark, famMean, famVar, markChr, nMarkPerChr,
// markFirst, y, markPos, geno, missBits; a genotype the data lack is
// kMissingGeno flagged missing in the data), printing the family's console line
// on out. Files not yet in src are read from dir. A family with fewer than
// two observed trait values, or whose observed values are all equal, is an
// error naming it "Family_N" (1-based).
Status readFamily(CrossType crossType, const GenomeMap& genome, const Pedigree& ped, int f,
                  const FamilyFileNames& names, const std::filesystem::path& dir, FamilySource& src,
                  FamilyData& fam, std::ostream& out);

// The family means of a Metropolis-Hastings run live in (0, maxFamMean]: a
// family whose observed trait mean lies outside that range cannot be fitted
// and makes every answer wrong. A failure naming the family (1-based as
// "Family_N"), its mean and the bound; success otherwise.
Status checkFamilyMeanInRange(const FamilyData& fam, int f, double maxFamMean,
                              const std::string& traitFile);

}  // namespace engine
