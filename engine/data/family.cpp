#include "engine/data/family.h"

#include <cmath>
#include <ostream>

#include "formats/datafiles.h"
#include "formats/pedigree.h"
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

Status parseMarkers(std::string f1Text, const std::string& f1Name, std::string progText,
                    const std::string& progName, int nMarkTot, const Pedigree& ped,
                    FamilySource& src) {
  if (Status s = formats::readMarkerFiles(std::move(f1Text), f1Name, std::move(progText), progName,
                                          nMarkTot, ped.famSize, src.f1Code, src.progCode);
      !s.ok())
    return s;
  src.markersRead = true;
  return {};
}

char codeGenotype(CrossType crossType, int f1, int g) {
  if (g == -1) return kMissingGeno;
  if (g % 11 != 0)
    return (crossType == CrossType::DHL || crossType == CrossType::RIL) ? kMissingGeno : '1';
  if (g % 10 == f1 % 10) return crossType == CrossType::BC1 ? kMissingGeno : '2';
  return crossType == CrossType::BC2 ? kMissingGeno : '0';
}

Status readFamily(CrossType crossType, const GenomeMap& genome, const Pedigree& ped, int f,
                  const FamilyFileNames& names, const std::filesystem::path& dir, FamilySource& src,
                  FamilyData& fam, std::ostream& out) {
  if (!src.traitsRead) {
    std::string text;
    if (!readFileText(resolveIn(dir, names.trait), text))
      return Status::failure("  The trait file is not found: " + names.trait);
    if (Status s = parseTraits(std::move(text), names.trait, ped, src); !s.ok()) return s;
  }
  out << "\n  ==>Family_" << (f <= 9 ? "_" : "") << f;
  if (!src.markersRead) {
    std::string progText, f1Text;
    if (!readFileText(resolveIn(dir, names.progenyMarker), progText))
      return Status::failure("  The progeny marker file is not found: " + names.progenyMarker);
    if (!readFileText(resolveIn(dir, names.f1Marker), f1Text))
      return Status::failure("  The F1 marker file is not found: " + names.f1Marker);
    if (Status s = parseMarkers(std::move(f1Text), names.f1Marker, std::move(progText),
                                names.progenyMarker, genome.nMarkTot, ped, src);
        !s.ok())
      return s;
  }

  const int n = ped.famSize[f];
  const long long start = src.famStart[f];
  const double* traits = src.traits.data() + start;

  // Progeny kept: those with an observed trait, in trait-file order.
  std::vector<int> kept;
  for (int i = 0; i < n; ++i)
    if (traits[i] != kMissingTrait) kept.push_back(i);

  // Informative markers: the F1 is heterozygous there.
  std::vector<int> marks;
  for (int k = 0; k < genome.nMarkTot; ++k)
    if (src.f1Code[static_cast<std::size_t>(k) * ped.nFam + f] % 11 != 0) marks.push_back(k);

  fam.nMark = static_cast<int>(marks.size());
  fam.nInd = static_cast<int>(kept.size());
  fam.markChr.assign(fam.nMark, 0);
  fam.markPos.assign(fam.nMark, 0.0);
  fam.nMarkPerChr.assign(genome.nChr, 0);
  fam.geno.assign(fam.nMark, fam.nInd, kMissingGeno);
  fam.missFlag.assign(fam.nMark, fam.nInd, 0);
  for (int m = 0; m < fam.nMark; ++m) {
    const int k = marks[m];
    const int f1 = src.f1Code[static_cast<std::size_t>(k) * ped.nFam + f];
    const signed char* codes =
        src.progCode.data() + static_cast<std::size_t>(k) * src.nProgTot + start;
    fam.markChr[m] = genome.markChr[k];
    fam.markPos[m] = genome.markPos[k];
    ++fam.nMarkPerChr[genome.markChr[k]];
    for (int i = 0; i < fam.nInd; ++i) {
      const char g = codeGenotype(crossType, f1, codes[kept[i]]);
      fam.geno[m][i] = g;
      fam.missFlag[m][i] = g == kMissingGeno ? kMissingFlag : 0;
    }
  }
  fam.markFirst.assign(genome.nChr + 1, 0);
  for (int c = 0; c < genome.nChr; ++c)
    fam.markFirst[c + 1] = fam.markFirst[c] + fam.nMarkPerChr[c];

  out << "  nMark= " << fam.nMark;

  fam.y.assign(fam.nInd, 0.0);
  for (int i = 0; i < fam.nInd; ++i) fam.y[i] = traits[kept[i]];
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
  fam.famVar = ss / (fam.nInd - 1);
  if (allEqual || !(fam.famVar > 0.0))
    return Status::failure("  Error in file " + names.trait + ": the observed trait values of " +
                           famName(f) + " are all equal; their variance is zero");
  if (!std::isfinite(fam.famMean) || !std::isfinite(fam.famVar)) {
    // Name the progeny whose value lies farthest out.
    int worst = 0;
    for (int i = 1; i < fam.nInd; ++i)
      if (std::fabs(fam.y[i]) > std::fabs(fam.y[worst])) worst = i;
    return Status::failure("  Error in file " + names.trait + ": the trait values of " +
                           famName(f) + " are too large for a mean and a variance (progeny " +
                           std::to_string(kept[worst] + 1) + " holds " +
                           numerics::fmtG(fam.y[worst]) + ")");
  }
  fam.logL = 0.0;

  out << "  nInd_" << fam.nInd << "  ymean= " << numerics::fmtG(numerics::trunc2(fam.famMean))
      << "  yvari= " << numerics::fmtG(numerics::trunc2(fam.famVar));
  return {};
}

Status checkFamilyMeanInRange(const FamilyData& fam, int f, double maxFamMean,
                              const std::string& traitFile) {
  if (fam.famMean > 0.0 && fam.famMean <= maxFamMean) return {};
  return Status::failure("  Error in file " + traitFile + ": the observed trait mean of " +
                         famName(f) + " is " + numerics::fmtG(fam.famMean) +
                         ", outside the family means' range (0, " + numerics::fmtG(maxFamMean) +
                         "] (__if'1'_Max_bound_of_family_means); shift or rescale the trait");
}

}  // namespace engine
