// The data of a scan: the engine's own files in an analysis folder (the
// settings, pedigree, genome, F1 marker, progeny marker and trait files),
// read by the engine's readers, so that a family keeps exactly the markers
// and progeny the engine would analyse.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/model.h"
#include "formats/codes.h"

namespace scan {

using formats::CrossType;

// One mapping family as the scan uses it. Progeny with a missing trait, or
// with a missing covariate value, are not in it.
struct ScanFamily {
  int parent1 = 0;               // founder index of the F1's first parent
  int parent2 = 0;               // founder index of the F1's second parent
  std::vector<double> y;         // [nInd] observed trait values, trait-file order
  std::vector<int> rowOfMarker;  // [nMarkTot] row of geno for each genome marker; -1
                                 // where the family's F1 is homozygous
  engine::Table<char> geno;      // [nMark][nInd] '0', '1', '2' copies of parent2's
                                 // allele, '8' missing or impossible for the cross
  std::vector<double> cov;       // [nInd][nCov] covariate design rows of the kept progeny
                                 // (numeric centred, categorical 0/1 per level); empty
                                 // without covariates
};

struct ScanData {
  CrossType crossType = CrossType::F2;  // of every family
  int seed = 0;                         // the analysis seed of the settings
  int nPar = 0;                         // founders
  std::string covariateFile;            // covariate file the settings name; empty: none
  std::vector<std::string> covLabels;   // [nCov] covariate terms, "NAME" or "NAME:LEVEL"
  long long nLeftOut = 0;               // progeny with a trait left out for a missing
                                        // covariate value
  engine::GenomeMap genome;             // chromosome lengths and the genome file's markers
  std::vector<ScanFamily> fams;         // [nFam] in pedigree order
};

// Reads the analysis folder dir. Returns an empty string or the one-line
// message of the first problem (the engine's own wording).
std::string readScanData(const std::filesystem::path& dir, ScanData& data);

// Progeny of all families.
int totalProgeny(const ScanData& data);

}  // namespace scan
