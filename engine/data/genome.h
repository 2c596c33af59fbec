// The genome file: one line per marker, in genome order.
//
// Each marker line holds four tokens: the marker number (ignored), the
// chromosome label, the marker name and the position in cM from the start of
// the chromosome; the line ends after the position. Exactly nMarkTot lines are
// read; anything after them is ignored.
#pragma once

#include <filesystem>
#include <string>

#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "engine/data/status.h"

namespace engine {

// Sets the run-level fields of the map from the settings: nChr, chrLen,
// genomeLen, maxChrLen, chrStart, nMarkPerChr, nMarkTot, binRes. The marker
// arrays are cleared.
void setGenomeLayout(const AnalysisSettings& set, GenomeMap& genome);

// Parses genome-file text into markChr, markPos and markName. The markers are
// matched against the declared layout: the k-th chromosome of the file (in
// order of first appearance of its label) must be chromosome k with
// nMarkPerChr[k] markers, its markers contiguous and ordered by position.
// REQUIRES: setGenomeLayout has been applied.
Status parseGenome(std::string text, const std::string& fileName, GenomeMap& genome);

// Opens the genome file fileName (resolved against dir) and parses it. A file
// that cannot be opened gives "  The genome file is not found: " + fileName.
Status readGenome(const std::filesystem::path& dir, const std::string& fileName, GenomeMap& genome);

}  // namespace engine
