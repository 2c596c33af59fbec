// Mixing aids: optional additions to the sampler that leave its target
// distribution as it is and make it move through it faster. They are off
// unless the analysis asks for them (a Chain without aids runs exactly the
// moves as they were, draw for draw).
//
// With aids on:
//  - The specified position step (the settings' radius, genotypes redrawn
//    from the flanks) runs in a quarter of the sweeps; each QTL also takes a
//    local step that keeps its genotypes (qcarry.cpp; its radius starts at
//    the mean marker spacing and is tuned during burn-in) and, in a third of
//    the sweeps, a step with its genotypes summed out (qmarg.cpp). Which steps
//    run does not depend on the state, so the mixture keeps the balance of
//    each part.
//  - The radii of the allele values, the QTL standard deviations, the family
//    means and the residual variances are tuned during burn-in.
//  - Birth places a new QTL, with probability 1/2, uniformly on the genome,
//    and otherwise in a bin of the genome drawn from where the QTL have been
//    during burn-in. Birth and death count that density of the place, so
//    positions keep their uniform prior on the genome.
//  - A birth draws its allele values from their full conditional given its
//    genotypes, and birth and death redraw those of the nearer neighbour
//    (birthvals.h).
// Radii and the birth density change only during burn-in: afterwards every move is a fixed
// Metropolis-Hastings kernel, and the run is a pure function of its inputs
// and seed.
#pragma once

#include <array>
#include <vector>

#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "numerics/random.h"

namespace engine {

// The radii the aids tune.
enum AidRadius : int {
  kRadAlVal = 0,      // allele values
  kRadQtlVar = 1,     // QTL standard deviations
  kRadFamMean = 2,    // family means
  kRadFamVar = 3,     // residual variance(s)
  kRadQPosLocal = 4,  // the local QTL position step, cM
  kRadCount = 5,      // number of radii
};

// The aids' state: the current radii and the acceptance tallies of the
// running batch of burn-in sweeps.
struct MixingAids {
  std::array<double, kRadCount> rad{};      // current radius of each move
  std::array<double, kRadCount> lowest{};   // smallest radius tuning may reach
  std::array<double, kRadCount> highest{};  // largest radius tuning may reach
  std::array<double, kRadCount> accSum{};   // sum of acceptance probabilities in the batch
  std::array<int, kRadCount> tries{};       // proposals in the batch
  int batchSweeps = 0;                      // sweeps in the running batch
  int batches = 0;                          // batches finished
  double placeBin = 0.0;                    // width of a bin of the birth density, cM
  std::vector<double> placeCount;           // [bins] QTL places per bin seen in burn-in, plus 1
  std::vector<double> placeCum;             // [bins] share of the adapted births up to each
                                            // bin, from placeCount at the last batch's end
};

// Hands every field of the aids to visit, in a fixed order. A checkpoint
// saves and restores the aids through this one list, so a new field of the
// record is one line here (and a new checkpoint format version).
template <class Aids, class Visit>
void forEachAidField(Aids& aids, Visit&& visit) {
  visit(aids.rad);
  visit(aids.lowest);
  visit(aids.highest);
  visit(aids.accSum);
  visit(aids.tries);
  visit(aids.batchSweeps);
  visit(aids.batches);
  visit(aids.placeBin);
  visit(aids.placeCount);
  visit(aids.placeCum);
}

// The share of aided sweeps that draw every QTL genotype from its full
// conditional (the rest draw only the rows of QTL that share their marker
// interval with another QTL, and leave the others to the position steps and
// to birth and death). The draw is the costliest part of an aided sweep. Measured with
// bench/mixing.sh over eight seeds: in a third of the sweeps, an aided sweep
// costs about 30% less and the number of QTL gets about half as many again
// effective samples per CPU second, while region positions keep about theirs
// (they lose effective samples per sweep, since their genotypes then change
// less often). In a quarter or a sixth of the sweeps the positions lose more
// than the sweep saves; a half buys less. Two QTL in one marker interval are
// the twins that can share a region's effect; their rows are drawn in every
// sweep (updQGenoCrowded), since with rarer draws one such pair with large
// values of opposite sign once held its genotypes, fitted to the noise, for
// 1580 sweeps.
inline constexpr double kAidGenoDrawShare = 1.0 / 3.0;

// A newcomer's standard deviation sigQ with the aids, and which QTL a death
// removes. The prior of sigQ is uniform on (0, S], S the settings' maximum,
// but a QTL the data hardly support has a posterior sigQ near zero (on the
// benchmark data of bench/mixing.sh a third QTL's median was 0.05 with S = 2,
// against 0.45 for the two QTL of the simulation), so a birth drawing sigQ
// from the prior almost always gave the newcomer a spread of values the data
// refuse, and a death picked such a weak QTL only once in n tries. With the
// aids a birth draws sigQ from an equal mixture of the uniforms on (0, S],
// (0, S/4] and (0, S/32], whose density against the prior's is
// sigQWeight(sigQ) / 3, and a death picks a QTL with probability proportional
// to sigQWeight of its sigQ. Both enter the ratios of birth and death
// (qtlnum.cpp). Measured with bench/mixing.sh over eight seeds, these scales
// gave the number of QTL slightly more effective samples than S/8 and S/64.
inline constexpr double kSigQScale1 = 4.0;   // S / kSigQScale1: the second component's bound
inline constexpr double kSigQScale2 = 32.0;  // S / kSigQScale2: the third component's bound
inline constexpr double kSigQComponents = 3.0;
inline double sigQWeight(double sigQ, double maxSigQ) {
  return 1.0 + (sigQ <= maxSigQ / kSigQScale1 ? kSigQScale1 : 0.0) +
         (sigQ <= maxSigQ / kSigQScale2 ? kSigQScale2 : 0.0);
}

// The position steps of an aided sweep. The step with the QTL's genotypes
// summed out (qmarg.cpp) moves a QTL along the posterior of its place, where
// the step that keeps the genotypes is held by the recombinations they carry
// and the specified step, redrawing them from the flanks alone, is nearly
// always refused; it costs about two passes over the progeny. Measured with
// bench/mixing.sh on three seeds: taken by each QTL in a third of the sweeps,
// with the specified wide step in a quarter of them and without its local
// variant, region 1's position had about eight times the effective samples per
// CPU second of the aids without it and region 2's three times, and the number
// of QTL as many; taken in every sweep or in half of them, it cost the number
// of QTL 15% to 45% of its effective samples per CPU second.
inline constexpr double kAidSummedOutStepShare = 1.0 / 3.0;
inline constexpr double kAidWideStepShare = 1.0 / 4.0;

// Starting radii: the settings' radii, and the mean marker spacing (at most
// the settings' position radius) for the local position step.
void initMixingAids(MixingAids& aids, const AnalysisSettings& set, const GenomeMap& genome);

// A move's radius: the aids' radius when the aids are on, else the settings'.
inline double aidRadius(const MixingAids* aids, AidRadius k, double specified) {
  return aids ? aids->rad[k] : specified;
}

// Tallies one proposal's acceptance probability during burn-in.
inline void noteAcceptance(MixingAids* aids, const SamplerState& st, AidRadius k, double a) {
  if (aids == nullptr || st.burnDone) return;
  aids->accSum[k] += a;
  ++aids->tries[k];
}

// Closes a burn-in sweep: the places of the QTL are counted; every 50 sweeps
// each radius is scaled by exp(c (rate - 0.3)), with a gain c that shrinks
// with the batches, and kept within its bounds, and the birth density is
// rebuilt from the counts. Does nothing once burn-in is done.
void tuneRadii(MixingAids& aids, const SamplerState& st);

// A birth's place on the concatenated genome, drawn from the aids' birth
// density with three uniforms.
double drawBirthPlace(const MixingAids& aids, const GenomeMap& genome, numerics::Rng& rng);

// The birth density at genome position x, per cM.
double birthPlaceDensity(const MixingAids& aids, const GenomeMap& genome, double x);

}  // namespace engine
