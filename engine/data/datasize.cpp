#include "engine/data/datasize.h"

namespace engine {

using numerics::addTable;

numerics::DataSize pedigreeTableSize(int nPar, int nFam) {
  numerics::DataSize size;
  addTable(size, {nFam}, 3 * sizeof(int));               // famSize, parent1, parent2
  addTable(size, {nPar}, sizeof(int) + sizeof(double));  // nFamOfPar, stirling
  addTable(size, {nPar, 2LL * nFam}, sizeof(int));       // famOfPar
  return size;
}

numerics::DataSize engineDataSize(const AnalysisSettings& set, const Pedigree& ped) {
  numerics::DataSize size = pedigreeTableSize(ped.nPar, ped.nFam);
  long long nMarkTot = 0;
  for (int n : set.nMarkPerChr) nMarkTot += n > 0 ? n : 0;
  long long nProgTot = 0;
  for (int n : ped.famSize) nProgTot += n > 0 ? n : 0;
  double maxChrLen = 0.0;
  for (double len : set.chrLen) maxChrLen = len > maxChrLen ? len : maxChrLen;
  // Lengths are at most 100000 cM and bins at least 1 cM wide: the count is exact.
  const long long nBin = set.binRes > 0 ? static_cast<long long>(maxChrLen / set.binRes) + 1 : 0;

  // Genome: per chromosome and per marker.
  addTable(size, {set.nChr}, 2 * sizeof(double) + 2 * sizeof(int));
  addTable(size, {nMarkTot}, sizeof(int) + sizeof(double) + sizeof(std::string));
  // Family records, their per-chromosome counts (twice: the records' and the
  // chain's scratch) and the likelihood scratch.
  addTable(size, {ped.nFam}, sizeof(FamilyData) + 4 * sizeof(double) + sizeof(long long));
  addTable(size, {ped.nFam, set.nChr + 1LL}, 2 * sizeof(int));
  // Trait values as read and kept, QTL genotypes, saved genotypes.
  addTable(size, {nProgTot}, 2 * sizeof(double) + sizeof(int));
  addTable(size, {nProgTot, maxQTL}, sizeof(int));
  // Marker codes as read (F1 per family, progeny per progeny), and each
  // family's genotype and missing-flag tables over its informative markers.
  addTable(size, {nMarkTot, ped.nFam}, sizeof(int));
  addTable(size, {nMarkTot, nProgTot}, sizeof(signed char) + sizeof(char) + sizeof(int));
  // Posterior bins: a count and a variance sum per bin of each chromosome.
  addTable(size, {set.nChr, nBin}, sizeof(int) + sizeof(double));
  // Chain state: per QTL slot and founder.
  addTable(size, {maxQTL + 1LL, ped.nPar + 1LL, ped.nPar + 1LL}, sizeof(int));
  addTable(size, {maxQTL, ped.nPar}, 5 * sizeof(double) + sizeof(int));
  return size;
}

Status tooMuchData() {
  return Status::failure(std::string("  ") + numerics::kTooMuchDataMessage);
}

}  // namespace engine
