/*
 * Builds the scan's positions chromosome by chromosome: the chromosome's markers are gathered
 * first, grid points not lying on a marker are appended, and the list is sorted by cM before being
 * added to the genome-wide list, so positions come in genome order. chromosomeStarts turns that
 * grouped list into index ranges by counting.
 */
#include "scan/positions.h"

#include <algorithm>
#include <cmath>

namespace scan {

namespace {

// A grid point this close to a marker is the marker's position.
constexpr double kSameCM = 1e-9;

}  // namespace

std::vector<Position> scanPositions(const engine::GenomeMap& genome, double stepCM) {
  std::vector<Position> all;
  for (int c = 0; c < genome.nChr; ++c) {
    std::vector<Position> chr;
    for (int k = 0; k < genome.nMarkTot; ++k)
      if (genome.markChr[k] == c) chr.push_back({c, genome.markPos[k], k});
    const std::size_t nMarkers = chr.size();
    if (stepCM > 0.0) {
      const double len = genome.chrLen[c];
      // Each grid point is computed as g * stepCM rather than by repeated addition, so rounding
      // does not build up; a point up to kSameCM past the end is still kept and clamped to the
      // length. Example: length 10, step 3 gives 0, 3, 6 and 9, and 12 ends the loop.
      for (long long g = 0;; ++g) {
        const double x = static_cast<double>(g) * stepCM;
        if (x > len + kSameCM) break;
        bool onMarker = false;
        // Only the first nMarkers entries are compared, so a grid point is checked against markers
        // alone and never against grid points added before it.
        for (std::size_t m = 0; m < nMarkers && !onMarker; ++m)
          onMarker = std::fabs(chr[m].cM - x) <= kSameCM;
        if (!onMarker) chr.push_back({c, std::min(x, len), -1});
      }
    }
    // The sort is stable, so markers that share a cM keep their genome-file order; at equal cM the
    // comparator puts a marker before a grid point.
    std::stable_sort(chr.begin(), chr.end(), [](const Position& a, const Position& b) {
      return a.cM < b.cM || (a.cM == b.cM && a.marker >= 0 && b.marker < 0);
    });
    all.insert(all.end(), chr.begin(), chr.end());
  }
  return all;
}

// Counts the positions of each chromosome into the next slot and then takes running sums; this
// needs pos grouped by chromosome in order. Example: 5 and 3 positions give {0, 5, 8}.
std::vector<int> chromosomeStarts(const std::vector<Position>& pos, int nChr) {
  std::vector<int> start(nChr + 1, 0);
  for (const Position& p : pos) ++start[p.chr + 1];
  for (int c = 0; c < nChr; ++c) start[c + 1] += start[c];
  return start;
}

}  // namespace scan
