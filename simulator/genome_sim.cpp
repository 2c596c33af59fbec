/*
 * Lays out the markers and reports the chromosomes, with no randomness involved. layMarkers fills
 * a MarkerMap from the settings, and writeGenomeFile turns that map into the genome file's text.
 * reportChromosomes and qtlChromosomes read only the settings.
 */
#include "simulator/genome_sim.h"

#include <ostream>

#include "formats/datafiles.h"
#include "numerics/textfmt.h"

namespace simulator {

std::string layMarkers(const SimulationSettings& s, MarkerMap& map) {
  map.markChr.clear();
  map.markNum.clear();
  map.markPos.clear();
  for (int c = 0; c < s.nChr; ++c) {
    const double len = s.chrLen[c];
    const int nMark = s.nMarkPerChr[c];
    // For one marker, dividing by zero makes step infinite, so the length bound stops the loop
    // after 0. For zero markers the count bound stops it at once and no error is returned.
    const double step = len / (nMark - 1);  // infinite for a single marker
    double x = 0.0;
    int k = 0;
    // The count bound keeps close spacings from placing more markers than
    // declared; the length bound ends a single-marker chromosome after 0.
    while (x <= len + 0.5 && k < nMark) {
      ++k;
      map.markChr.push_back(c);
      map.markNum.push_back(k);
      map.markPos.push_back(x);
      // Positions grow by repeated addition, so rounding builds up along the chromosome. The 0.5
      // cM margin keeps the last marker in range.
      x = x + step;
    }
    // Reached when the length bound stopped placement first. For example, a length of −1 cM with 2
    // markers places none, since 0 > −0.5.
    if (k < nMark) {
      return "The " + std::to_string(nMark) + " markers of chromosome " + std::to_string(c + 1) +
             " do not fit its length of " + numerics::fmtG(len) + " cM.";
    }
  }
  return {};
}

void writeGenomeFile(std::ostream& file, const MarkerMap& map) {
  for (std::size_t n = 0; n < map.markPos.size(); ++n)
    file << formats::genomeLine(static_cast<long long>(n), map.markChr[n] + 1, map.markNum[n],
                                map.markPos[n]);
  file << formats::kGenomeEnd;
}

void reportChromosomes(std::ostream& out, const SimulationSettings& s) {
  for (int c = 0; c < s.nChr; ++c) {
    // An extra "_" for indices up to 9 keeps the names aligned: "Chr__0" but "Chr_10".
    out << "\n  ==>Chr_" << (c <= 9 ? "_" : "") << c << " is" << numerics::rjustG(s.chrLen[c], 4)
        << "cM long with" << numerics::rjust(s.nMarkPerChr[c], 3) << " markers"
        << numerics::rjust(s.nQtlPerChr[c], 3) << " QTL";
  }
}

std::vector<int> qtlChromosomes(const SimulationSettings& s) {
  std::vector<int> chr;
  // Appends nQtlPerChr[c] copies of c; counts {2, 0, 1} give {0, 0, 2}.
  for (int c = 0; c < s.nChr; ++c) chr.insert(chr.end(), s.nQtlPerChr[c], c);
  return chr;
}

}  // namespace simulator
