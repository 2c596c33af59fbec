// The LOD curve of a classical genome scan (`ormandel scan`) drawn on the
// genome axis of the report's intensity plot: read from the scan folder's
// scan.tsv and summary.json, drawn as inline SVG. The scan's own page uses
// the same drawing.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace report {

struct Report;
struct Figure;

struct LodCurve {
  std::vector<std::vector<double>> cM;   // [nChr] positions on each chromosome
  std::vector<std::vector<double>> lod;  // [nChr] LOD at each position
  double threshold5 = NAN;               // genome-wide 5% threshold; NaN when unknown
  double threshold10 = NAN;              // 10% threshold
  bool empty() const { return cM.empty(); }
};

// Reads scanDir/scan.tsv (and the thresholds from scanDir/summary.json when
// present) for a genome of nChr chromosomes. Returns an empty string, or why
// the curve cannot be drawn.
std::string readLodCurve(const std::filesystem::path& scanDir, int nChr, LodCurve& curve);

// The LOD curve along the genome: chromosomes of chrLen cM side by side with
// the gaps and margins of the intensity plot, the thresholds dashed;
// chromosomes labelled by chrNames (their numbers from 1 when it is short).
std::string lodPlotSvg(const LodCurve& curve, const std::vector<double>& chrLen,
                       const std::vector<std::string>& chrNames = {});

// The scan folder of a run folder: folder/scan, or for a chain folder
// STUDY/chains/chain_K without one, the study's STUDY/scan when it holds a
// scan (the pooled report of independent chains draws the study's scan).
std::filesystem::path scanFolderOf(const std::filesystem::path& folder);

// Reads the folder's scan (scanFolderOf) into r.scan when there is one; a
// scan that cannot be read adds a note instead. REQUIRES: r.chromosomes filled.
void attachScanCurve(const std::filesystem::path& folder, Report& r);

// The report's section of the LOD curve on the genome axis; empty without a
// scan. With figures, the plot is also added to it as "lod_scan".
std::string scanSection(const Report& r, std::vector<Figure>* figures = nullptr);

}  // namespace report
