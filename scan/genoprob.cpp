/*
 * Computes posterior genotype-state probabilities at every position for each progeny of one family
 * along one chromosome, using a hidden Markov chain. The states are the 2 or 3 genotypes of the
 * cross, transitions come from Haldane recombination fractions between neighbouring positions, and
 * emissions allow for genotyping error. genoProbs runs a normalised forward pass and a backward
 * pass per progeny and writes prob as [position][progeny][state]. stateCount, stateDose and
 * stateOf map between states, copies of parent2's allele and genotype codes.
 */
#include "scan/genoprob.h"

#include <array>

#include "numerics/haldane.h"

namespace scan {

namespace {

constexpr int kMaxStates = 3;
using Square = std::array<std::array<double, kMaxStates>, kMaxStates>;

// Transition probabilities between neighbouring positions d cM apart.
Square transition(CrossType crossType, double d) {
  // Example: r = 0.1 gives F2 row 0 = (0.81, 0.18, 0.01); every row sums to (r + s)² = 1.
  const double r = chainRecombination(crossType, d);
  Square t{};
  if (crossType == CrossType::F2) {
    // Two independent gametes; the two heterozygous phases lumped into one.
    const double s = 1.0 - r;
    t[0] = {s * s, 2.0 * r * s, r * r};
    t[1] = {r * s, s * s + r * r, r * s};
    t[2] = {r * r, 2.0 * r * s, s * s};
  } else {
    // Two-state crosses switch state on one recombination; the third state is unreachable.
    t[0] = {1.0 - r, r, 0.0};
    t[1] = {r, 1.0 - r, 0.0};
  }
  return t;
}

// P(observed genotype | state) for every state; all 1 when nothing was seen.
std::array<double, kMaxStates> emission(CrossType crossType, int nStates, const char* obs, int i,
                                        double errorProb) {
  std::array<double, kMaxStates> e{1.0, 1.0, 1.0};
  if (obs == nullptr) return e;
  // Codes outside '0'..'2', such as '8', and doses the cross cannot produce give -1 and are
  // treated as unobserved.
  const int seen = stateOf(crossType, obs[i]);
  if (seen < 0) return e;
  // In an F2 the error mass is split over the two other states, so each emission row sums to 1.
  const double wrong = nStates == 3 ? errorProb / 2.0 : errorProb;
  for (int s = 0; s < nStates; ++s) e[s] = s == seen ? 1.0 - errorProb : wrong;
  return e;
}

// Scales v[0 .. n-1] to sum 1; a vector that vanished (contradictory data
// with no error allowed) becomes uniform.
void normalise(double* v, int n) {
  double sum = 0.0;
  for (int s = 0; s < n; ++s) sum += v[s];
  if (!(sum > 0.0)) {
    for (int s = 0; s < n; ++s) v[s] = 1.0 / n;
    return;
  }
  for (int s = 0; s < n; ++s) v[s] /= sum;
}

}  // namespace

int stateCount(CrossType crossType) {
  return crossType == CrossType::F2 ? 3 : 2;
}

int stateDose(CrossType crossType, int s) {
  switch (crossType) {
    case CrossType::BC1:
      return s;  // 0, 1
    case CrossType::BC2:
      return s + 1;  // 1, 2
    case CrossType::F2:
      return s;  // 0, 1, 2
    case CrossType::DHL:
    case CrossType::RIL:
      break;
  }
  // DHL and RIL hold only the two homozygotes, so state 1 carries 2 copies.
  return 2 * s;  // 0, 2
}

int stateOf(CrossType crossType, char geno) {
  // Inverse of stateDose over this cross's states: '2' in a BC1 matches no state and returns -1.
  if (geno < '0' || geno > '2') return -1;
  const int dose = geno - '0';
  for (int s = 0; s < stateCount(crossType); ++s)
    if (stateDose(crossType, s) == dose) return s;
  return -1;
}

double chainRecombination(CrossType crossType, double d) {
  const double r = numerics::haldane(d);
  // For RIL the per-meiosis r becomes 2r/(1 + 2r): r = 0.1 gives 0.2/1.2 ≈ 0.167.
  return crossType == CrossType::RIL ? 2.0 * r / (1.0 + 2.0 * r) : r;
}

void genoProbs(const ChainInput& in, std::vector<double>& prob) {
  const int nStates = stateCount(in.crossType);
  const int nPos = static_cast<int>(in.posCM.size());
  const std::size_t stride = static_cast<std::size_t>(in.nInd) * nStates;
  prob.assign(static_cast<std::size_t>(nPos) * stride, 0.0);
  if (nPos == 0) return;

  // trans[j] is the step from position j - 1 to j; trans[0] is never used.
  std::vector<Square> trans(nPos);
  for (int j = 1; j < nPos; ++j) trans[j] = transition(in.crossType, in.posCM[j] - in.posCM[j - 1]);
  // Starting state frequencies: 1:2:1 in an F2, even otherwise.
  const std::array<double, kMaxStates> init = nStates == 3
                                                  ? std::array<double, kMaxStates>{0.25, 0.5, 0.25}
                                                  : std::array<double, kMaxStates>{0.5, 0.5, 0.0};

  // alpha is reused for each progeny; every one of its nPos rows is rewritten before the backward
  // pass reads it.
  std::vector<double> alpha(static_cast<std::size_t>(nPos) * nStates);
  for (int i = 0; i < in.nInd; ++i) {
    // Forward: alpha[j] ∝ P(state at j, genotypes at 0 .. j).
    auto e = emission(in.crossType, nStates, in.obs[0], i, in.errorProb);
    for (int s = 0; s < nStates; ++s) alpha[s] = init[s] * e[s];
    // Rescaling each alpha to sum 1 avoids underflow on long chromosomes; the scale cancels in the
    // final normalise.
    normalise(alpha.data(), nStates);
    for (int j = 1; j < nPos; ++j) {
      e = emission(in.crossType, nStates, in.obs[j], i, in.errorProb);
      const double* prev = alpha.data() + static_cast<std::size_t>(j - 1) * nStates;
      double* cur = alpha.data() + static_cast<std::size_t>(j) * nStates;
      for (int t = 0; t < nStates; ++t) {
        double sum = 0.0;
        for (int s = 0; s < nStates; ++s) sum += prev[s] * trans[j][s][t];
        cur[t] = sum * e[t];
      }
      normalise(cur, nStates);
    }
    // Backward: beta[j] ∝ P(genotypes at j+1 .. | state at j); the
    // posterior at j is alpha[j] * beta[j], scaled.
    std::array<double, kMaxStates> beta{1.0, 1.0, 1.0};
    for (int j = nPos - 1; j >= 0; --j) {
      // beta at the last position is all ones; each earlier beta folds in the emission at j + 1
      // through the step trans[j + 1].
      if (j < nPos - 1) {
        e = emission(in.crossType, nStates, in.obs[j + 1], i, in.errorProb);
        std::array<double, kMaxStates> next{};
        for (int s = 0; s < nStates; ++s) {
          double sum = 0.0;
          for (int t = 0; t < nStates; ++t) sum += trans[j + 1][s][t] * e[t] * beta[t];
          next[s] = sum;
        }
        normalise(next.data(), nStates);
        beta = next;
      }
      double* p = prob.data() + static_cast<std::size_t>(j) * stride +
                  static_cast<std::size_t>(i) * nStates;
      for (int s = 0; s < nStates; ++s)
        p[s] = alpha[static_cast<std::size_t>(j) * nStates + s] * beta[s];
      normalise(p, nStates);
    }
  }
}

}  // namespace scan
