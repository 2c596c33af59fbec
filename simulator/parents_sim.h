// The parents: QTL allele values, which allele every founder carries at each
// QTL (the allele configuration), the founders' marker alleles, the two
// allele logs and the F1 marker file.
//
// Random draws come from the run's one stream, in this order: the allele
// values (unless read from a file), then the configuration (unless read from
// a file); the progeny stage continues the same stream.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "formats/tokens.h"
#include "numerics/random.h"
#include "simulator/genome_sim.h"
#include "simulator/sim_settings.h"

namespace simulator {

struct AlleleTables {
  int nPar = 0;                    // founder parents: the width of a configuration row
  int width = 0;                   // width of a value row: max(nPar, largest allele count)
  std::vector<double> value;       // [nQtlTot * width] additive value of allele a at QTL q
  std::vector<std::int32_t> conf;  // [nQtlTot * nPar] allele index founder p carries at QTL q,
                                   // 0 .. nAllele[q]-1

  double& val(int q, int a) { return value[static_cast<std::size_t>(q) * width + a]; }
  double val(int q, int a) const { return value[static_cast<std::size_t>(q) * width + a]; }
  std::int32_t& cnf(int q, int p) { return conf[static_cast<std::size_t>(q) * nPar + p]; }
  std::int32_t cnf(int q, int p) const { return conf[static_cast<std::size_t>(q) * nPar + p]; }
};

// Sizes the tables for the settings' QTL and founders, all entries 0.
void sizeAlleleTables(const SimulationSettings& s, AlleleTables& t);

// Draws one standard normal per allele (QTL by QTL, alleles in order), then
// scales every QTL's values to mean 0 and population variance
// qtlVar * k, k = 0.25 for double haploid lines and 0.5 otherwise.
// A QTL with one allele gets the value 0.
void drawAlleleValues(const SimulationSettings& s, numerics::Rng& rng, AlleleTables& t);

// Reads a label and a value for every allele of every QTL, in order.
bool readAlleleValues(TokenReader& r, const SimulationSettings& s, AlleleTables& t);

// Draws the configuration: with sampleAlleles, every founder independently
// and uniformly picks one of the QTL's alleles; otherwise the first
// min(alleles, founders) alleles go to distinct founders drawn at random and
// every founder left over picks one of those alleles.
void drawConfiguration(const SimulationSettings& s, numerics::Rng& rng, AlleleTables& t);

// Reads per founder a label and one allele index per QTL; an index outside
// 0 .. alleles-1 of its QTL is refused.
bool readConfiguration(TokenReader& r, const SimulationSettings& s, AlleleTables& t);

// "logAV.txt": one line per QTL and allele ("  QTL_01_Al_01  " and the value
// truncated to four decimals in 12 characters), an empty line after each
// QTL and one more at the end. Readable by readAlleleValues.
void writeValueLog(std::ostream& file, const SimulationSettings& s, const AlleleTables& t);

// "logPAV.txt": one line per founder ("  Par_01  " and its allele index at
// every QTL in 6 characters), then an empty line. Readable by
// readConfiguration.
void writeConfLog(std::ostream& file, const SimulationSettings& s, const AlleleTables& t);

// [nMark * nPar] marker allele of founder p at marker k, at k * nPar + p:
// the digit of p's last decimal place, at every marker.
std::vector<char> founderAlleles(long long nMark, int nPar);

// The F1 marker file: per marker its label and, per family, the marker
// alleles of the family's parent 1 and parent 2.
void writeF1File(std::ostream& file, const SimulationSettings& s, const MarkerMap& map,
                 const std::vector<char>& alleles);

}  // namespace simulator
