// The genome file against the fixture's layout (two chromosomes of 60 and
// 30 cM with 4 and 3 markers).
#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzfix::Study study = fuzzfix::loadStudy();
  engine::GenomeMap genome;
  engine::setGenomeLayout(study.set, genome);
  if (!engine::parseGenome(fuzzfix::textOf(data, size), "genome.txt", genome).ok()) return 0;
  fuzzfix::require(genome.markChr.size() == static_cast<std::size_t>(genome.nMarkTot) &&
                       genome.markPos.size() == genome.markChr.size(),
                   "one entry per declared marker");
  for (std::size_t k = 0; k < genome.markPos.size(); ++k) {
    const int c = genome.markChr[k];
    fuzzfix::require(c >= 0 && c < genome.nChr, "marker chromosome within range");
    fuzzfix::require(genome.markPos[k] >= 0.0 && genome.markPos[k] <= genome.chrLen[c],
                     "marker within its chromosome");
  }
  return 0;
}
