// What the report needs from a run folder's input files: the analysis
// settings, the number of founders and the marker map. This is the one file
// that knows which readers supply them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/analysis_settings.h"
#include "report/settings_block.h"
#include "report/varexplained.h"

namespace report {

struct RunInputs {
  std::filesystem::path dir;  // the run folder
  int nPar = 0;               // founders; 0 when the pedigree could not be read
  std::vector<std::vector<double>>
      markers;  // [nChr] marker positions; empty when the genome was not read
  // The analysis parameter file as the engine's reader gives it (through the
  // bin width; the seed and extension entries only when settings.seeds say
  // they were read).
  formats::AnalysisSettings set;
  long long savedSamples = 0;             // samples a whole chain file holds: the saved
                                          // iterations of burn-in + nIter, every thin-th
  PopulationDesign design;                // families and trait variance, for the variance explained
  RunSettings settings;                   // the settings as the page's settings block shows them
  std::vector<std::string> restrictions;  // what the settings held fixed that a reader
                                          // might take for a result
  std::vector<std::string> notes;         // inputs that could not be read, and what is lost
};

// Reads "multAl_in.txt" of dir and the pedigree and genome files it names.
// Returns an empty string on success, else a one-line message (the settings
// file missing or unreadable). A missing pedigree or genome file is a note.
std::string readRunInputs(const std::filesystem::path& dir, RunInputs& run);

}  // namespace report
