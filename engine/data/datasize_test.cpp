/*
 * Checks that engineDataSize, judged by numerics::fitsBudget, accepts a realistically large study
 * but refuses counts whose tables no machine could hold. genomeOf and familiesOf fill only the
 * fields that engineDataSize reads.
 */
#include "engine/data/datasize.h"

#include <gtest/gtest.h>

#include "engine/data/pedigree.h"

namespace engine {
namespace {

// Settings of nChr chromosomes of len cM with nMark markers each.
AnalysisSettings genomeOf(int nChr, double len, int nMark, int binRes) {
  AnalysisSettings set;
  set.nChr = nChr;
  set.chrLen.assign(nChr, len);
  set.nMarkPerChr.assign(nChr, nMark);
  set.nQtlPerChr.assign(nChr, 0);
  set.binRes = binRes;
  return set;
}

// nFam families of size progeny each, from nPar founders.
Pedigree familiesOf(int nFam, int size, int nPar) {
  Pedigree ped;
  ped.nFam = nFam;
  ped.nPar = nPar;
  ped.famSize.assign(nFam, size);
  return ped;
}

TEST(EngineDataSize, RefusesCountsNoMachineHoldsAndKeepsLargeStudies) {
  struct Case {
    const char* what;
    AnalysisSettings set;
    Pedigree ped;
    bool fits;
  };
  // The refused cases each blow up a different table. One is a single family's progeny count.
  // Another is the marker-by-progeny table: 100000 markers times 10^7 progeny. A third is the
  // bins, 50000 chromosomes times 100001 bins. The last is the founder-by-family table: 100
  // founders times 2 * 10^7 columns.
  const Case cases[] = {
      {"a large study: 20 chromosomes, 10000 markers, 20 families of 500",
       genomeOf(20, 300, 500, 1), familiesOf(20, 500, 40), true},
      {"a family of 2^31-1 progeny", genomeOf(2, 100, 10, 2), familiesOf(1, 2147483647, 2), false},
      {"markers times progeny", genomeOf(10, 100, 10000, 2), familiesOf(100, 100000, 2), false},
      {"bins: 50000 chromosomes of 100000 cM in 1 cM bins", genomeOf(50000, 100000, 0, 1),
       familiesOf(2, 10, 2), false},
      {"ten million families of 100 founders", genomeOf(1, 100, 10, 2),
       familiesOf(10000000, 2, kMaxFounders), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(numerics::fitsBudget(engineDataSize(c.set, c.ped)), c.fits) << c.what;
}

}  // namespace
}  // namespace engine
