// The memory the engine's tables will take, known from the settings and the
// pedigree before any data file is read or any result file is written.
#pragma once

#include <string>

#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "engine/data/status.h"
#include "numerics/datasize.h"

namespace engine {

// Bytes of the pedigree's parent tables for nFam families of nPar founders.
numerics::DataSize pedigreeTableSize(int nPar, int nFam);

// Bytes of every table a run makes for these settings and this pedigree: the
// pedigree's tables, the genome, the family records with their trait, marker
// and QTL genotype tables (each family counted with all its listed progeny
// and every marker), the marker codes as read, and the posterior bins.
numerics::DataSize engineDataSize(const AnalysisSettings& set, const Pedigree& ped);

// The engine's fatal error for a data set beyond the budget.
Status tooMuchData();

}  // namespace engine
