// The parents: QTL allele values, which allele every founder carries at each
// QTL (the allele configuration), the founders' marker alleles and the F1
// marker file. The allele files and their logs are in formats/allelefiles.h.
//
// Random draws come from the run's one stream, in this order: the allele
// values (unless read from a file), then the configuration (unless read from
// a file); the progeny stage continues the same stream.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "formats/allelefiles.h"
#include "numerics/random.h"
#include "simulator/genome_sim.h"
#include "simulator/sim_settings.h"

namespace simulator {

using formats::AlleleTables;

// Sizes the tables for the settings' QTL and founders, all entries 0.
void sizeAlleleTables(const SimulationSettings& s, AlleleTables& t);

// Draws one standard normal per allele (QTL by QTL, alleles in order), then
// scales every QTL's values to mean 0 and population variance
// qtlVar * k, k = 0.25 for double haploid lines and 0.5 otherwise.
// A QTL with one allele gets the value 0.
void drawAlleleValues(const SimulationSettings& s, numerics::Rng& rng, AlleleTables& t);

// Draws the configuration: with sampleAlleles, every founder independently
// and uniformly picks one of the QTL's alleles; otherwise the first
// min(alleles, founders) alleles go to distinct founders drawn at random and
// every founder left over picks one of those alleles.
void drawConfiguration(const SimulationSettings& s, numerics::Rng& rng, AlleleTables& t);

// [nMark * nPar] marker allele of founder p at marker k, at k * nPar + p:
// the digit of p's last decimal place, at every marker.
std::vector<char> founderAlleles(long long nMark, int nPar);

// The F1 marker file: per marker its label and, per family, the marker
// alleles of the family's parent 1 and parent 2.
void writeF1File(std::ostream& file, const SimulationSettings& s, const MarkerMap& map,
                 const std::vector<char>& alleles);

}  // namespace simulator
