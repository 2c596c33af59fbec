// The genome stage: evenly spaced markers along every chromosome, the genome
// file the engine reads, one console line per chromosome, and the chromosome
// of every QTL. Nothing here is random.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "formats/datafiles.h"
#include "simulator/sim_settings.h"

namespace simulator {

// Markers in genome order: chromosome by chromosome, by increasing position.
struct MarkerMap {
  std::vector<int> markChr;     // [nMarkTot] 0-based chromosome of the marker
  std::vector<int> markNum;     // [nMarkTot] 1-based number of the marker within its chromosome
  std::vector<double> markPos;  // [nMarkTot] position from the chromosome's start, cM
};

// Places exactly nMarkPerChr[c] markers on every chromosome at 0, s, 2s, ...
// with s = length / (markers - 1), positions accumulated by repeated
// addition. A chromosome with one marker has it at 0. Returns an empty
// string, or a message when a chromosome's markers do not fit within its
// length plus 0.5 cM.
std::string layMarkers(const SimulationSettings& s, MarkerMap& map);

// The genome file: one line per marker (genome-wide number, chromosome,
// name, position truncated to two decimals), an empty line and " -999".
void writeGenomeFile(std::ostream& file, const MarkerMap& map);

// One console line per chromosome: its 0-based index, length, markers, QTL.
void reportChromosomes(std::ostream& out, const SimulationSettings& s);

// [nQtlTot] 0-based chromosome of each QTL: the per-chromosome counts taken
// in file order.
std::vector<int> qtlChromosomes(const SimulationSettings& s);

using formats::markerLabel;
using formats::underscoreField;

}  // namespace simulator
