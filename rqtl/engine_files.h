// The engine's input files written from an imported data set: pedigree,
// genome, F1 markers, progeny markers, traits and the analysis parameter
// file, laid out as the simulator and the front end write them so that the
// engine reads them alike. Labels, field widths and the pedigree text come
// from the definitions in formats/; the genome and trait files keep every
// position and value exactly (shortest text that reads back the same double)
// and the csv's marker names, where the simulator's writers truncate to two
// decimals and number the markers. Every writer builds the whole text in
// memory.
//
// Marker alleles: in every family parent 1 carries allele 1 and parent 2
// allele 2, so every F1 code is 12 (all markers informative) and a progeny
// code is 11 (R/qtl's A), 12 (H), 22 (B) or -1 (missing).
#pragma once

#include <string>
#include <vector>

#include "engine/data/settings.h"
#include "formats/paramlines.h"
#include "rqtl/dataset.h"

namespace rqtl {

std::string pedigreeText(const DataSet& data);
std::string genomeText(const DataSet& data);
std::string f1Text(const DataSet& data);
std::string progenyMarkerText(const DataSet& data);
std::string traitText(const DataSet& data);  // missing values as 999
std::string settingsText(const engine::AnalysisSettings& set);

// A real as the shortest text that reads back as the same double.
using formats::exactReal;

struct OutputFile {
  std::string name;  // file name in the output folder
  std::string text;  // whole contents
};

// The six files in the order they are written; the settings file last.
std::vector<OutputFile> engineFiles(const DataSet& data, const engine::AnalysisSettings& set);

}  // namespace rqtl
