// The start of a Markov chain: imputed marker genotypes, scattered family
// means and variances, the allele configuration and values of each QTL, the
// starting QTL genotypes and the cached likelihoods.
#pragma once

#include <string>
#include <vector>

#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "numerics/random.h"

namespace engine {

// Fills a missing marker genotype of every progeny from its neighbouring
// markers on the same chromosome: the marker just before it (already filled)
// and the nearest observed marker after it. With neither, every genotype the
// cross allows is equally likely. Only cells holding '8' change.
void imputeMarkers(CrossType crossType, std::vector<FamilyData>& fams, numerics::Rng& rng);

// Builds the allele tables of QTL q < nQTL from st.alCnf (labels 0 .. nAl-1):
// founder lists in increasing founder order, labels in use, free labels, and
// nShared; labels carried by no founder are dropped from nAl.
void buildAlleleTables(int nPar, SamplerState& st);

// Builds the starting state of one analysis of type aType. The per-QTL
// values are fresh copies of the putative QTL of the settings; the families
// keep the means, variances and imputed genotypes earlier analyses left.
// Draws from rng in a fixed order; does no I/O.
void initChain(const AnalysisSettings& set, AnalysisType aType, const GenomeMap& genome,
               const Pedigree& ped, std::vector<FamilyData>& fams, SamplerState& st,
               numerics::Rng& rng);

// Refuses a start from which a Metropolis-Hastings walk can never step into
// its range (the proposal loop would not end). Empty when every walk can
// start; otherwise a one-line message naming the setting.
std::string checkWalkStarts(const AnalysisSettings& set, AnalysisType aType,
                            const std::vector<FamilyData>& fams, const SamplerState& st);

// The same refusal for the putative QTL of the settings, for a run whose
// enabled analyses would start from them: checked before the run reads its
// data or writes any result file. (The family means and variances always
// start within reach: the run clamps them to their bounds as it reads them.)
std::string checkPutativeQtlStarts(const AnalysisSettings& set);

}  // namespace engine
