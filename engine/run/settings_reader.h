// Reading the analysis parameter file "multAl_in.txt" into AnalysisSettings.
//
// The file is a stream of tokens: each entry is one label token (read and
// skipped, its spelling not checked) followed by its value or list of values.
// Optional entries are read only under their conditions; a setting that is
// not read keeps its default. Letters are stored in lower case.
//
// The engine reads the file in three stages because the console dialogue
// comes between them: the head (file names to the allele-number prior), then
// the pedigree file is opened, then the body (genome layout to bin width),
// then the run-length re-entry on the console, then the seed.
#pragma once

#include <iosfwd>

#include "engine/data/settings.h"
#include "engine/data/status.h"
#include "engine/data/tokens.h"

namespace engine {

inline constexpr const char* kSettingsFile = "multAl_in.txt";

// Data file names through the allele-number prior. When both the QTL number
// and the allele number are to vary, the allele number is fixed and a CAUTION
// line is printed on out.
Status readSettingsHead(TokenReader& tok, AnalysisSettings& set, std::ostream& out);

// Chromosomes, putative QTL, switches, analysis types, run lengths, the
// radius of QTL positions and the bin width, with their range checks.
Status readSettingsBody(TokenReader& tok, AnalysisSettings& set);

// The seed of the random number generator.
Status readSeed(TokenReader& tok, AnalysisSettings& set);

// Checks of the run lengths that may change at the console: thin >= 1,
// nIter >= thin, bin width x nIter >= 100 when a QTL analysis is enabled,
// nIter >= 100 x thin when the Monte-Carlo error file is asked for.
// source names the origin of the values in the message.
Status checkRunLengths(const AnalysisSettings& set, const std::string& source);

// The burn-in conditions that the console would otherwise ask to re-enter
// (burn-in a multiple of thin, at least 10 saves of burn-in), for runs that
// never read the console. source names the settings file in the message.
Status checkBurnInForBatch(const AnalysisSettings& set, const std::string& source);

// Checks of the putative QTL that need the number of founders: with a
// multi-allelic analysis enabled, every allele number is whole and 1 .. nPar.
Status checkAlleleNumbers(const AnalysisSettings& set, int nPar);

}  // namespace engine
