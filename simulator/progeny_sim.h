// The progeny stage: every progeny's two gametes walk along the genome
// marker by marker, recombining between neighbouring loci by Haldane's map
// function; the walk writes the progeny marker file and adds the effect of
// every QTL passed to the progeny's trait value, which starts as a normal
// residual. Then the trait file and a console summary of the variances.
//
// Draw order: per progeny (families in pedigree order) the first gamete's
// start, the second gamete's start (F2 only) and the residual; then the walk,
// marker by marker, progeny by progeny, the first gamete's draw before the
// second's at every locus.
#pragma once

#include <iosfwd>
#include <vector>

#include "numerics/haldane.h"
#include "numerics/random.h"
#include "simulator/genome_sim.h"
#include "simulator/parents_sim.h"
#include "simulator/sim_settings.h"

namespace simulator {

// One progeny's state during the walk.
struct ProgenyState {
  bool aFromP2 = false;  // first gamete's origin at the current locus: parent 2 (else parent 1)
  bool bFromP2 = false;  // second gamete's origin: equals aFromP2 for double haploid
                         // lines, fixed for back crosses, independent in an F2
  double y = 0.0;        // trait value so far: residual plus the QTL effects passed
};

struct Progeny {
  std::vector<long long> famStart;  // [nFam + 1] index in ind of each family's first progeny
  std::vector<ProgenyState> ind;    // [N] all progeny, family by family
  double residualVar = 0.0;         // variance of the drawn residuals over all N progeny
};

// A QTL as the walk meets it.
struct QtlEvent {
  long long marker = 0;  // marker in whose step the QTL acts
  bool atStart = false;  // at its chromosome's start (position 0, the first marker's place);
                         // otherwise after the marker, up to the next marker of the
                         // chromosome, or beyond the chromosome's last marker
  int qtl = 0;           // 0-based QTL index in file order
};

// Haldane's recombination fraction for d cM.
using numerics::haldane;

// Start states and residuals of every progeny.
void startProgeny(const SimulationSettings& s, numerics::Rng& rng, Progeny& pr);

// Every progeny's trait value so far, families one after the other: before
// the walk, the residuals (what "logErr.txt" records).
std::vector<double> traitValues(const Progeny& pr);

// The QTL in the order the walk meets them: by marker; at a marker, those at
// the chromosome's start first (file order), then the others by position
// (file order among equal positions).
std::vector<QtlEvent> placeQtl(const SimulationSettings& s, const MarkerMap& map,
                               const std::vector<int>& qtlChr);

// Observes the marker walk: fn, when set, is called after each marker with
// the markers done and their total (a progress line, say).
struct WalkTick {
  void (*fn)(void* context, long long done, long long total) = nullptr;
  void* context = nullptr;
};

// The marker walk: writes the progeny marker file, adds the QTL effects to
// the trait values and reports on `out` where every QTL was placed.
void walkMarkers(const SimulationSettings& s, const MarkerMap& map, const std::vector<int>& qtlChr,
                 const std::vector<QtlEvent>& events, const AlleleTables& t,
                 const std::vector<char>& founderAllele, numerics::Rng& rng, Progeny& pr,
                 std::ostream& markerFile, std::ostream& out, WalkTick tick = {});

// The trait file: every trait value, truncated and shifted by 10. Returns the
// variance of the untruncated values over all progeny (0 without progeny).
double writeTraitFile(std::ostream& file, const SimulationSettings& s, const Progeny& pr);

// Console summary: QTL and residual shares of the total variance, founders,
// families and progeny. Without total variance the shares are 0 and 1.
void writeSummary(std::ostream& out, const SimulationSettings& s, double totalVar,
                  double residualVar, long long nProgeny);

}  // namespace simulator
