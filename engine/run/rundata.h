// Reading a run's data the way the engine does, for the run itself and for
// a check of an analysis folder made before any chain is submitted.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/data/family.h"
#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "engine/data/status.h"

namespace engine {

// Reads every family of a meta-run from the data files in dir (genome read
// already, src holding the progeny left out for missing covariates): the
// trait and marker data, the checks the sampler needs (three observed trait
// values for Gibbs sampling, a family mean within range for
// Metropolis-Hastings), family means and variances clamped to their maxima
// with a caution on out, and QTL genotype rows of zeros.
Status readFamilies(const AnalysisSettings& set, const GenomeMap& genome, const Pedigree& ped,
                    const std::filesystem::path& dir, FamilySource& src,
                    std::vector<FamilyData>& fams, std::ostream& out);

// Reads and checks everything a batch run ("Tamsell -y") in dir would read
// before its first sweep: the parameter file, the pedigree, the genome, the
// marker and trait files and the covariate file. Writes nothing. Empty when
// the run could start; else the engine's one-line message, without its
// leading blanks.
std::string checkRunData(const std::filesystem::path& dir);

}  // namespace engine
