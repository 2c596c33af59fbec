// The genome file against the fixture's layout (two chromosomes of 60 and
// 30 cM with 4 and 3 markers), and the same bytes read for their own layout
// as the analysis dialog reads them.
#include "formats/datafiles.h"
#include "fuzz/fixture.h"

namespace {

// Reads the text for its own layout, apart from the fixture's layout. Each accepted layout must
// list its markers chromosome by chromosome, in position order.
void checkLayout(const std::string& text) {
  formats::GenomeLayout g;
  if (!formats::readGenomeLayout(text, "genome.txt", g).ok()) return;
  const formats::GenomeMarkers& m = g.markers;
  fuzzfix::require(!g.nMarkPerChr.empty() && m.markPos.size() == m.markChr.size() &&
                       m.markName.size() == m.markChr.size(),
                   "one entry per marker line");
  // k walks the marker lines across all chromosomes. Counts {4, 3} expect markChr 0, 0, 0, 0, 1,
  // 1, 1.
  std::size_t k = 0;
  for (std::size_t c = 0; c < g.nMarkPerChr.size(); ++c) {
    fuzzfix::require(g.nMarkPerChr[c] > 0, "every chromosome has a marker");
    for (int i = 0; i < g.nMarkPerChr[c]; ++i, ++k) {
      // The bound on k is tested first, so a count larger than the marker lines stops before
      // indexing.
      fuzzfix::require(k < m.markChr.size() && m.markChr[k] == static_cast<int>(c),
                       "markers of a chromosome contiguous");
      // Ordering restarts with each chromosome's first marker, which may lie below the previous
      // chromosome's last.
      fuzzfix::require(m.markPos[k] >= 0.0 && (i == 0 || m.markPos[k] >= m.markPos[k - 1]),
                       "markers ordered by position");
    }
  }
  // Marker lines beyond the summed counts break this check.
  fuzzfix::require(k == m.markChr.size(), "counts cover every marker");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzfix::Study study = fuzzfix::loadStudy();
  checkLayout(fuzzfix::textOf(data, size));
  engine::GenomeMap genome;
  // A fresh map is laid out from the fixture settings before parseGenome fills in the markers, so
  // every input is read against 2 chromosomes of 60 and 30 cM.
  engine::setGenomeLayout(study.set, genome);
  if (!engine::parseGenome(fuzzfix::textOf(data, size), "genome.txt", genome).ok()) return 0;
  fuzzfix::require(genome.markChr.size() == static_cast<std::size_t>(genome.nMarkTot) &&
                       genome.markPos.size() == genome.markChr.size(),
                   "one entry per declared marker");
  for (std::size_t k = 0; k < genome.markPos.size(); ++k) {
    const int c = genome.markChr[k];
    // The chromosome index is checked before chrLen[c] is read on the next line.
    fuzzfix::require(c >= 0 && c < genome.nChr, "marker chromosome within range");
    fuzzfix::require(genome.markPos[k] >= 0.0 && genome.markPos[k] <= genome.chrLen[c],
                     "marker within its chromosome");
  }
  return 0;
}
