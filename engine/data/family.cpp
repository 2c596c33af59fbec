/*
 * Builds one family's working data from files parsed once into a shared FamilySource. parseTraits
 * fills the traits and each family's start. parseMarkers, or readMarkers from disk, fills the F1
 * and progeny codes through takeMarkers. readFamily then keeps the progeny with an observed trait
 * and no left-out flag, and the markers where the F1 is heterozygous. It translates codes to
 * genotype characters through per-digit lookup tables, indexes the missing genotypes in a bit set,
 * and computes the trait mean and variance. releaseFamilyCodes frees a built family's codes, after
 * which readFamily refuses that family.
 */
#include "engine/data/family.h"

#include <array>
#include <cmath>
#include <ostream>

#include "formats/datafiles.h"
#include "formats/markerfiles.h"
#include "formats/pedigree.h"
#include "formats/settings_check.h"
#include "formats/tokens.h"
#include "numerics/textfmt.h"

namespace engine {

using formats::readFileText;
using formats::resolveIn;

using formats::famName;

Status parseTraits(std::string text, const std::string& fileName, const Pedigree& ped,
                   FamilySource& src) {
  if (Status s = formats::readTraits(std::move(text), fileName, ped.famSize, src.traits); !s.ok())
    return s;
  // famStart holds running sums of famSize in a 64-bit count: for famSize {4, 3}, famStart is {0,
  // 4} and nProgTot is 7.
  src.famStart.assign(ped.nFam, 0);
  long long start = 0;
  for (int f = 0; f < ped.nFam; ++f) {
    src.famStart[f] = start;
    start += ped.famSize[f];
  }
  src.nProgTot = start;
  src.traitsRead = true;
  return {};
}

namespace {

// Codes are moved into src only on success; on failure src keeps its old state and markersRead
// stays false.
Status takeMarkers(Status read, formats::MarkerCodes& codes, FamilySource& src) {
  if (!read.ok()) return read;
  src.f1Code = std::move(codes.f1Code);
  src.progCode = std::move(codes.progCode);
  src.markersRead = true;
  return {};
}

// Reads both marker files from dir in blocks; the progeny file is looked for
// first.
Status readMarkers(const std::filesystem::path& dir, const FamilyFileNames& names, int nMarkTot,
                   const Pedigree& ped, FamilySource& src) {
  // The progeny file is opened first, so when both marker files are absent the progeny file is the
  // one reported.
  auto prog = formats::BlockSource::openFile(resolveIn(dir, names.progenyMarker));
  if (!prog)
    return Status::failure("  The progeny marker file is not found: " + names.progenyMarker);
  auto f1 = formats::BlockSource::openFile(resolveIn(dir, names.f1Marker));
  if (!f1) return Status::failure("  The F1 marker file is not found: " + names.f1Marker);
  // The old codes go before the new are read, so that both never coexist.
  src.progCode = std::vector<std::vector<signed char>>();
  formats::MarkerCodes codes;
  return takeMarkers(formats::readMarkerFiles(*f1, names.f1Marker, *prog, names.progenyMarker,
                                              nMarkTot, ped.famSize, codes),
                     codes, src);
}

// Genotype bytes of the 101 progeny codes -1 .. 99 (at code + 1) in a family
// whose F1 code ends in digit f1 % 10, the only part of it they depend on.
using CodeBytes = std::array<char, 101>;
// Every kMissingGeno in the table, whether from code -1 or from a genotype the cross cannot have,
// gets kMissingInData or-ed in. That flag is what indexMissing and readFamily's anyFlag look for.
CodeBytes codeBytes(CrossType crossType, int f1) {
  CodeBytes t{};
  for (int g = -1; g <= 99; ++g) {
    const char c = codeGenotype(crossType, f1, g);
    t[g + 1] = c == kMissingGeno ? static_cast<char>(c | kMissingInData) : c;
  }
  return t;
}

}  // namespace

Status parseMarkers(std::string_view f1Text, const std::string& f1Name, std::string_view progText,
                    const std::string& progName, int nMarkTot, const Pedigree& ped,
                    FamilySource& src) {
  formats::MarkerCodes codes;
  return takeMarkers(
      formats::readMarkerTexts(f1Text, f1Name, progText, progName, nMarkTot, ped.famSize, codes),
      codes, src);
}

// An f outside the vector is ignored.
void releaseFamilyCodes(FamilySource& src, int f) {
  // A fresh vector, not "= {}", which would keep the memory.
  if (f >= 0 && f < static_cast<int>(src.progCode.size()))
    src.progCode[f] = std::vector<signed char>();
}

// Two different digits (g % 11 != 0) mean a heterozygote, which DHL and RIL cannot have. A
// homozygote matching the F1's last digit (parent2's allele) is '2', impossible in BC1; any other
// homozygote is '0', impossible in BC2. With F1 12, code 22 gives '2', while 11 and 33 both give
// '0'.
char codeGenotype(CrossType crossType, int f1, int g) {
  if (g == -1) return kMissingGeno;
  if (g % 11 != 0)
    return (crossType == CrossType::DHL || crossType == CrossType::RIL) ? kMissingGeno : '1';
  if (g % 10 == f1 % 10) return crossType == CrossType::BC1 ? kMissingGeno : '2';
  return crossType == CrossType::BC2 ? kMissingGeno : '0';
}

void indexMissing(FamilyData& fam) {
  // Each progeny owns `words` consecutive words, and marker m is bit m % 64 of word m / 64 within
  // them. With 70 markers, words is 2, and marker 65 of progeny 3 is bit 1 of word 7.
  const std::size_t words = (static_cast<std::size_t>(fam.nMark) + 63) / 64;
  fam.missBits.assign(words * static_cast<std::size_t>(fam.nInd), 0);
  static_assert(kMissingInData == 0x40, "the flag is bit 6 of the byte");
  for (int m = 0; m < fam.nMark; ++m) {
    const char* row = fam.geno[m];
    std::uint64_t* bits = fam.missBits.data() + m / 64;
    // Without a branch on the flag: most genotypes are observed.
    for (int i = 0; i < fam.nInd; ++i)
      bits[i * words] |= static_cast<std::uint64_t>((row[i] >> 6) & 1) << (m % 64);
  }
}

Status readFamily(CrossType crossType, const GenomeMap& genome, const Pedigree& ped, int f,
                  const FamilyFileNames& names, const std::filesystem::path& dir, FamilySource& src,
                  FamilyData& fam, std::ostream& out) {
  // The trait file is looked for before anything is printed, so its absence leaves out untouched.
  // Marker files are looked for only after the family's console line.
  if (!src.traitsRead) {
    std::string text;
    if (!readFileText(resolveIn(dir, names.trait), text))
      return Status::failure("  The trait file is not found: " + names.trait);
    if (Status s = parseTraits(std::move(text), names.trait, ped, src); !s.ok()) return s;
  }
  // The family is printed 0-based, with an extra '_' before single digits, while errors name it
  // 1-based through famName.
  out << "\n  ==>Family_" << (f <= 9 ? "_" : "") << f;
  if (!src.markersRead) {
    if (Status s = readMarkers(dir, names, genome.nMarkTot, ped, src); !s.ok()) return s;
  }

  const int n = ped.famSize[f];
  const long long start = src.famStart[f];
  // A released family's code vector is empty, so this size check catches a second call for it.
  if (src.progCode[f].size() != static_cast<std::size_t>(genome.nMarkTot) * n)
    return Status::failure("  The marker codes of " + famName(f) + " were released before use");
  const double* traits = src.traits.data() + start;

  // Progeny kept: those with an observed trait and no missing covariate
  // value, in trait-file order.
  const char* leftOut = src.leftOut.empty() ? nullptr : src.leftOut.data() + start;
  std::vector<int> kept;
  // kept holds file-order indices; they later pick traits and codes, and name the progeny in the
  // overflow error.
  for (int i = 0; i < n; ++i)
    if (traits[i] != kMissingTrait && (leftOut == nullptr || leftOut[i] == 0)) kept.push_back(i);

  // Informative markers: the F1 is heterozygous there.
  std::vector<int> marks;
  for (int k = 0; k < genome.nMarkTot; ++k)
    if (src.f1Code[static_cast<std::size_t>(k) * ped.nFam + f] % 11 != 0) marks.push_back(k);

  fam.nMark = static_cast<int>(marks.size());
  fam.nInd = static_cast<int>(kept.size());
  fam.markChr.assign(fam.nMark, 0);
  fam.markPos.assign(fam.nMark, 0.0);
  fam.nMarkPerChr.assign(genome.nChr, 0);
  fam.geno = Table<char>();  // the old rows go first: a dense map's table is large
  fam.geno.assign(fam.nMark, fam.nInd, kMissingGeno);
  std::array<CodeBytes, 10> byLastDigit;  // codeBytes of F1 codes ending in each digit
  std::array<bool, 10> made{};            // whether byLastDigit[d] is filled
  char anyFlag = 0;                       // the bytes of every row or-ed together
  for (int m = 0; m < fam.nMark; ++m) {
    const int k = marks[m];
    const int f1 = src.f1Code[static_cast<std::size_t>(k) * ped.nFam + f];
    // codeGenotype depends on the F1 code only through its last digit, so at most ten tables are
    // built per family, each on first use.
    if (!made[f1 % 10]) {
      byLastDigit[f1 % 10] = codeBytes(crossType, f1);
      made[f1 % 10] = true;
    }
    // The + 1 lets the row be indexed by the raw code: code -1 reads entry 0.
    const char* bytes = byLastDigit[f1 % 10].data() + 1;
    const signed char* codes = src.progCode[f].data() + static_cast<std::size_t>(k) * n;
    fam.markChr[m] = genome.markChr[k];
    fam.markPos[m] = genome.markPos[k];
    ++fam.nMarkPerChr[genome.markChr[k]];
    char* row = fam.geno[m];
    for (int i = 0; i < fam.nInd; ++i) {
      row[i] = bytes[codes[kept[i]]];
      // anyFlag collects every bit set in any stored genotype, so one test afterwards tells
      // whether any flagged-missing genotype was stored.
      anyFlag |= row[i];
    }
  }
  if ((anyFlag & kMissingInData) != 0) {
    indexMissing(fam);
  } else {  // nothing missing: the index is all zeros, no need to look
    // Sized exactly as indexMissing sizes it, so later readers see one layout either way.
    fam.missBits.assign((static_cast<std::size_t>(fam.nMark) + 63) / 64 * fam.nInd, 0);
  }
  // Running sums of the per-chromosome counts: nMarkPerChr {1, 1} gives markFirst {0, 1, 2}, so
  // chromosome c's markers are m in [markFirst[c], markFirst[c + 1]) for markers in genome order.
  fam.markFirst.assign(genome.nChr + 1, 0);
  for (int c = 0; c < genome.nChr; ++c)
    fam.markFirst[c + 1] = fam.markFirst[c] + fam.nMarkPerChr[c];

  out << "  nMark= " << fam.nMark;

  fam.y.assign(fam.nInd, 0.0);
  for (int i = 0; i < fam.nInd; ++i) fam.y[i] = traits[kept[i]];
  // The check runs after the marker work and the nMark print, so a family that fails here has
  // already written its console line up to nMark.
  if (fam.nInd < 2)
    return Status::failure("  Error in file " + names.trait + ": " + famName(f) + " has " +
                           std::to_string(fam.nInd) +
                           " observed trait values; at least two are needed");
  double sum = 0.0;
  for (int i = 0; i < fam.nInd; ++i) sum = sum + fam.y[i];
  fam.famMean = sum / fam.nInd;
  double ss = 0.0;
  bool allEqual = true;
  for (int i = 0; i < fam.nInd; ++i) {
    const double d = fam.y[i] - fam.famMean;
    ss = ss + d * d;
    allEqual = allEqual && fam.y[i] == fam.y[0];
  }
  // Sample variance with n - 1: y {1, 3, 5} has mean 3, ss 8 and variance 4.
  fam.famVar = ss / (fam.nInd - 1);
  // allEqual catches identical values directly; !(famVar > 0.0) also catches a variance that comes
  // out zero or not a number.
  if (allEqual || !(fam.famVar > 0.0))
    return Status::failure("  Error in file " + names.trait + ": the observed trait values of " +
                           famName(f) + " are all equal; their variance is zero");
  // Finite inputs can still overflow: for kept values 1, 1e300 and -1e300, the sum is 0 but ss is
  // infinite.
  if (!std::isfinite(fam.famMean) || !std::isfinite(fam.famVar)) {
    // Name the progeny whose value lies farthest out.
    int worst = 0;
    // The first value of largest magnitude wins ties, and kept[worst] + 1 turns it back into a
    // 1-based file position.
    for (int i = 1; i < fam.nInd; ++i)
      if (std::fabs(fam.y[i]) > std::fabs(fam.y[worst])) worst = i;
    return Status::failure("  Error in file " + names.trait + ": the trait values of " +
                           famName(f) + " are too large for a mean and a variance (progeny " +
                           std::to_string(kept[worst] + 1) + " holds " +
                           numerics::fmtG(fam.y[worst]) + ")");
  }
  fam.logL = 0.0;

  // trunc2 cuts the digits before printing: a mean of 4.1667 prints as 4.16.
  out << "  nInd_" << fam.nInd << "  ymean= " << numerics::fmtG(numerics::trunc2(fam.famMean))
      << "  yvari= " << numerics::fmtG(numerics::trunc2(fam.famVar));
  return {};
}

Status checkFamilyMeanInRange(const FamilyData& fam, int f, double maxFamMean,
                              const std::string& traitFile) {
  return Status::failure(formats::entry::familyMean(f, fam.famMean, maxFamMean, traitFile));
}

}  // namespace engine
