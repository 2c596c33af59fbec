/*
 * Sets up the genetic map from the analysis settings, then fills its marker arrays from
 * genome-file text, in that order, since parsing reads the declared per-chromosome marker counts
 * and lengths. Parsing hands the text to the format reader and then adds one check of its own,
 * that no marker lies past its chromosome's end.
 */
#include "engine/data/genome.h"

#include <algorithm>

#include "formats/datafiles.h"
#include "formats/tokens.h"
#include "numerics/textfmt.h"

namespace engine {

using formats::readFileText;
using formats::resolveIn;

void setGenomeLayout(const AnalysisSettings& set, GenomeMap& genome) {
  genome.nChr = set.nChr;
  genome.chrLen = set.chrLen;
  genome.nMarkPerChr = set.nMarkPerChr;
  // chrStart[c] is the genome length before chromosome c: lengths {100.5, 20, 150} give {0, 100.5,
  // 120.5} and genomeLen 270.5.
  genome.chrStart.assign(set.nChr, 0.0);
  genome.genomeLen = 0.0;
  genome.maxChrLen = 0.0;
  genome.nMarkTot = 0;
  for (int c = 0; c < set.nChr; ++c) {
    genome.chrStart[c] = genome.genomeLen;
    genome.genomeLen = genome.genomeLen + set.chrLen[c];
    // The first chromosome seeds the maximum, so it does not depend on the 0.0 set above.
    genome.maxChrLen = c == 0 ? set.chrLen[c] : std::max(genome.maxChrLen, set.chrLen[c]);
    genome.nMarkTot += set.nMarkPerChr[c];
  }
  genome.binRes = set.binRes;
  genome.markChr.clear();
  genome.markPos.clear();
  genome.markName.clear();
}

Status parseGenome(std::string text, const std::string& fileName, GenomeMap& genome) {
  formats::GenomeMarkers markers;
  Status s = formats::readGenomeMarkers(std::move(text), fileName, genome.nMarkPerChr, markers);
  // The arrays are moved in before the status is checked, so a failed read still leaves whatever
  // the reader produced.
  genome.markChr = std::move(markers.markChr);
  genome.markPos = std::move(markers.markPos);
  genome.markName = std::move(markers.markName);
  if (!s.ok()) return s;
  for (std::size_t k = 0; k < genome.markPos.size(); ++k) {
    const int c = genome.markChr[k];
    // Out-of-range chromosome indices are skipped here. With length 50, a marker at 1e300 fails
    // with "at 1e+300 cM ... (50 cM)".
    if (c >= 0 && c < static_cast<int>(genome.chrLen.size()) &&
        genome.markPos[k] > genome.chrLen[c])
      return Status::failure(
          "  Error in file " + fileName + ": marker " + formats::shownToken(genome.markName[k]) +
          " at " + numerics::fmtG(genome.markPos[k]) + " cM lies beyond the end of chromosome " +
          std::to_string(c + 1) + " (" + numerics::fmtG(genome.chrLen[c]) + " cM)");
  }
  return s;
}

Status readGenome(const std::filesystem::path& dir, const std::string& fileName,
                  GenomeMap& genome) {
  std::string text;
  if (!readFileText(resolveIn(dir, fileName), text))
    return Status::failure("  The genome file is not found: " + fileName);
  return parseGenome(std::move(text), fileName, genome);
}

}  // namespace engine
