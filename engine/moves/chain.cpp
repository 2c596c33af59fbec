// Scratch space of the moves, sized once per analysis.
#include "engine/moves/chain.h"

#include <algorithm>

namespace engine {

// Every table is sized from its largest use: founder counts for label tables, the family count,
// the largest family, or all progeny summed; assign also resets contents, so a second call
// discards earlier scratch.
void sizeScratch(MoveScratch& scratch, const Pedigree& ped, const GenomeMap& genome,
                 const std::vector<FamilyData>& fams) {
  const int nFam = static_cast<int>(fams.size());
  // The progeny total sizes savedGeno and qtlResid, which hold all families back to back, so it is
  // summed in size_t.
  std::size_t nIndTot = 0;
  int nIndMax = 0;
  for (const FamilyData& f : fams) {
    nIndTot += static_cast<std::size_t>(f.nInd);
    nIndMax = std::max(nIndMax, f.nInd);
  }
  scratch.parVal.assign(maxQTL, ped.nPar, 0.0);
  scratch.newLogL.assign(nFam, 0.0);
  scratch.oldLogL.assign(nFam, 0.0);
  scratch.famMark.assign(nFam, 0);
  scratch.famList.assign(nFam, 0);
  scratch.savedGeno.assign(nIndTot, 0);
  scratch.colA.assign(ped.nPar + 1, -1);
  scratch.colB.assign(ped.nPar + 1, -1);
  scratch.nQtlPerChr.assign(genome.nChr, 0);
  scratch.alIndex.assign(ped.nPar, -1);
  // A QTL uses at most nPar labels, so the dense m x m precision always fits; four founders take
  // 16 doubles.
  scratch.alPrec.assign(static_cast<std::size_t>(ped.nPar) * ped.nPar, 0.0);
  scratch.alRhs.assign(ped.nPar, 0.0);
  scratch.alDev.assign(ped.nPar, 0.0);
  scratch.alSaveVal.assign(ped.nPar, 0.0);
  scratch.alSavePar.assign(ped.nPar, 0.0);
  scratch.alFounder.assign(ped.nPar, -1);
  scratch.resid.assign(nIndMax, 0.0);
  scratch.flankPairs.assign(2 * static_cast<std::size_t>(nIndMax), 0);
  scratch.qtlResid.assign(nIndTot, 0.0);
  scratch.pairSums.assign(18 * static_cast<std::size_t>(nFam), 0.0);
}

}  // namespace engine
