#include "simulator/sim_size.h"

#include <algorithm>
#include <cstdint>

#include "simulator/genome_sim.h"
#include "simulator/progeny_sim.h"

namespace simulator {

numerics::DataSize simulationDataSize(const SimulationSettings& s) {
  using numerics::addTable;
  numerics::DataSize size;
  long long nProgTot = 0;
  for (int n : s.famSize) nProgTot += n > 0 ? n : 0;
  long long width = s.nPar;  // a row of allele values
  for (int a : s.nAllele) width = std::max<long long>(width, a);

  addTable(size, {s.nMarkTot}, sizeof(int) + sizeof(int) + sizeof(double));  // marker map
  addTable(size, {s.nMarkTot, s.nPar}, sizeof(char));                        // founder alleles
  addTable(size, {s.nQtlTot, width}, sizeof(double));                        // allele values
  addTable(size, {s.nQtlTot, s.nPar}, sizeof(std::int32_t));                 // configuration
  addTable(size, {s.nQtlTot}, sizeof(QtlEvent) + sizeof(int));               // QTL walk order
  addTable(size, {s.nFam + 1LL}, sizeof(long long));                         // family starts
  addTable(size, {nProgTot}, sizeof(ProgenyState));                          // progeny
  // A marker line (about 4 characters per progeny) and the trait file (8)
  // are built whole before they are written; room for them to grow.
  addTable(size, {nProgTot}, 2 * (4 + 8));
  // The residuals and their log text (10 characters per progeny).
  if (s.saveLogs) addTable(size, {nProgTot}, sizeof(double) + 2 * 10);
  return size;
}

}  // namespace simulator
