// The names and units the report shows: a run folder's names file (written by
// the importers) gives founders, chromosomes and the trait their own names and
// says how the trait was shifted and scaled for the engine. The page and the
// text summary show founder effects and allele-effect variances in the trait's
// own units; the tables and summary.json keep the engine's scale.
#pragma once

#include <filesystem>
#include <string>

#include "formats/importnames.h"

namespace report {

struct Report;

// Reads the names file of a run folder into r.names (a chain folder
// STUDY/chains/chain_K without one uses the study's). A file that cannot be
// read or is malformed is a note, and the engine's numbers and labels stay;
// a shift or a scale adds a note saying what the page converts.
void attachNames(const std::filesystem::path& folder, Report& r);

// Labels as the page and the summary show them: the names file's names, or
// the founder's index (from 0) and the chromosome's number (from 1).
std::string founderName(const Report& r, int founder);
std::string chromosomeName(const Report& r, int chromosome);

// A founder effect (or contrast, or standard deviation) and an allele-effect
// variance in the trait's own units: divided by the trait's scale and by its
// square; a shift changes neither.
double shownEffect(const Report& r, double engineEffect);
double shownVariance(const Report& r, double engineVariance);

// " (NAME units)" after a heading or an axis title of values shown in the
// trait's units, when the folder names the trait; empty otherwise.
std::string unitSuffix(const Report& r);

}  // namespace report
