#include "simulator/genome_sim.h"

#include <ostream>

#include "numerics/textfmt.h"

namespace simulator {

std::string underscoreField(long long n, int w) {
  std::string text = std::to_string(n);
  if (static_cast<int>(text.size()) < w) text.insert(0, w - text.size(), '_');
  return text;
}

std::string markerLabel(int chr, int num) {
  return numerics::rjust(chr, 3) + "M" + underscoreField(num, 3);
}

std::string layMarkers(const SimulationSettings& s, MarkerMap& map) {
  map.markChr.clear();
  map.markNum.clear();
  map.markPos.clear();
  for (int c = 0; c < s.nChr; ++c) {
    const double len = s.chrLen[c];
    const int nMark = s.nMarkPerChr[c];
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
      x = x + step;
    }
    if (k < nMark) {
      return "The " + std::to_string(nMark) + " markers of chromosome " + std::to_string(c + 1) +
             " do not fit its length of " + numerics::fmtG(len) + " cM.";
    }
  }
  return {};
}

void writeGenomeFile(std::ostream& file, const MarkerMap& map) {
  std::string line;
  for (std::size_t n = 0; n < map.markPos.size(); ++n) {
    const int chr = map.markChr[n] + 1;
    line = numerics::rjust(static_cast<long long>(n) + 1, 4);
    line += numerics::rjust(chr, 4);
    line += numerics::rjust(chr, 4);
    line += "M";
    line += underscoreField(map.markNum[n], 3);
    line += "    ";
    line += numerics::rjustG(numerics::trunc2(map.markPos[n]), 4);
    line += '\n';
    file << line;
  }
  file << "\n -999\n";
}

void reportChromosomes(std::ostream& out, const SimulationSettings& s) {
  for (int c = 0; c < s.nChr; ++c) {
    out << "\n  ==>Chr_" << (c <= 9 ? "_" : "") << c << " is" << numerics::rjustG(s.chrLen[c], 4)
        << "cM long with" << numerics::rjust(s.nMarkPerChr[c], 3) << " markers"
        << numerics::rjust(s.nQtlPerChr[c], 3) << " QTL";
  }
}

std::vector<int> qtlChromosomes(const SimulationSettings& s) {
  std::vector<int> chr;
  for (int c = 0; c < s.nChr; ++c) chr.insert(chr.end(), s.nQtlPerChr[c], c);
  return chr;
}

}  // namespace simulator
