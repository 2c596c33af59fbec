// A study case: a folder with the simulation settings (simuAl_in.txt, the
// pedigree and any allele or covariate files they name) and the analysis
// settings (multAl_in.txt) whose data files are the ones the simulation
// writes. Every replicate of the study simulates the design afresh and
// analyses it with these settings.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/analysis_settings.h"
#include "formats/simuparams.h"
#include "formats/status.h"

namespace study {

// Names a replicate folder keeps for its own files; no file of the case may
// have one of them.
inline constexpr const char* kReplicateOwnFiles[] = {
    "simuAl_in.txt", "multAl_in.txt", "replicate.json", "replicate.done",
    "brackwen.txt",  "tamsell.txt",   "report",         "scan",
    "logAV.txt",     "logPAV.txt",    "logErr.txt"};

struct StudyCase {
  std::string simulationText;       // simuAl_in.txt as the folder holds it
  formats::SimulationParams sim;    // the settings read from it
  std::string analysisText;         // multAl_in.txt as the folder holds it
  formats::AnalysisSettings set;    // the settings read from it (through the extensions)
  int nPar = 0;                     // founders of the pedigree
  std::vector<std::string> inputs;  // plain names of the files every replicate copies:
                                    // the pedigree, allele and covariate files
};

// Reads CASE/simuAl_in.txt, its pedigree and CASE/multAl_in.txt and checks
// that they fit together: the analysis reads exactly the genome, F1 marker,
// progeny marker and trait files that the simulation writes and the
// simulation's pedigree; every file to copy is a plain name of a regular file
// in the folder; the run lengths need no console.
formats::Status readCase(const std::filesystem::path& folder, StudyCase& c);

// One simulated QTL as a replicate's simulation made it.
struct TrueQtl {
  int chromosome = 0;          // from 1
  double positionCM = 0;       // position on its chromosome
  double variance = 0;         // additive variance the settings give it
  std::vector<int> allele;     // [nPar] allele index each founder carries, from 0
  std::vector<double> effect;  // [nPar] value of the allele each founder carries
};

// The founders grouped by the allele they carry: groups ordered by their
// smallest founder, founders increasing within a group ("{0,2}{1}{3}").
std::vector<std::vector<int>> partitionOf(const std::vector<int>& allele);

// The truth of a replicate folder: QTL chromosomes, positions and variances
// from its simuAl_in.txt, allele values and configuration from the logs the
// simulator wrote there (logAV.txt, logPAV.txt). nPar founders.
formats::Status readTruth(const std::filesystem::path& dir, int nPar, std::vector<TrueQtl>& truth);

}  // namespace study
