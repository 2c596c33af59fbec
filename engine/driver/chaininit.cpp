/*
 * Builds the starting state of one Markov chain. It copies the putative QTL of the settings into a
 * fresh SamplerState and imputes missing marker genotypes. It may shuffle the family means and
 * variances, then sets up allele configurations, values and tables. Finally it draws starting QTL
 * genotypes and caches each family's log-likelihood. Every random choice comes from the one rng
 * passed in. Two separate checks refuse Metropolis-Hastings starts whose walks could never step
 * into their range, one on a built state and one on the settings alone.
 */
#include "engine/driver/chaininit.h"

#include <cmath>
#include <utility>

#include "engine/data/family.h"
#include "engine/moves/alleletable.h"
#include "engine/moves/famparams.h"
#include "engine/moves/likelihood.h"

namespace engine {

namespace {

// A random index below n: trunc(u x n).
int randomIndex(numerics::Rng& rng, int n) {
  // The draw is truncated, so with u = 0.62 and n = 4 the index is 2.
  return static_cast<int>(numerics::unifDraw(rng) * n);
}

void sizeAlleleTables(int nPar, SamplerState& st) {
  // Tables are sized for all maxQTL slots, not only the nQTL in use, each for nPar founders.
  st.alleles.resize(maxQTL);
  for (AlleleTable& t : st.alleles) sizeAlleleTable(t, nPar);
}

// Starting configuration of a multi-allelic QTL: each of the nAl labels goes
// to a distinct random founder, the remaining founders take random labels.
void randomConfiguration(int nPar, int nAl, int* cnf, numerics::Rng& rng) {
  // With as many labels as founders, founder p simply gets label p and no draws are made.
  if (nAl == nPar) {
    for (int p = 0; p < nPar; ++p) cnf[p] = p;
    return;
  }
  for (int p = 0; p < nPar; ++p) cnf[p] = -1;
  // Draws are repeated until an unlabelled founder comes up, so the nAl labels land on distinct
  // founders. The loop ends only when nAl <= nPar.
  for (int a = 0; a < nAl; ++a) {
    int p;
    do {
      p = randomIndex(rng, nPar);
    } while (cnf[p] != -1);
    cnf[p] = a;
  }
  // For example, with nPar = 5 and nAl = 2, two founders take labels 0 and 1 and the other three
  // each draw 0 or 1, so every label is carried by at least one founder.
  for (int p = 0; p < nPar; ++p) {
    if (cnf[p] == -1) cnf[p] = randomIndex(rng, nAl);
  }
}

// Starting QTL genotype code of an overdispersed chain: uniform over the
// codes the cross type allows.
int scatteredCode(CrossType crossType, double u) {
  // With u = 0.7, BC1 gives 1, BC2 gives 2 and F2 gives 2. Any other cross also gives 2, since
  // those crosses only ever get 0 or 2.
  switch (crossType) {
    case CrossType::BC1:
      return static_cast<int>(2.0 * u);
    case CrossType::BC2:
      return static_cast<int>(2.0 * u) + 1;
    case CrossType::F2:
      return static_cast<int>(3.0 * u);
    default:
      return 2 * static_cast<int>(2.0 * u);
  }
}

// The message for putative QTL q whose standard deviation no step can reach.
std::string unreachableQtlStart(int q) {
  // The QTL is numbered from 1 in the message.
  return "  Error: the standard deviation of putative QTL " + std::to_string(q + 1) +
         " (square root of its __Priors_for_Additive_variance) lies beyond "
         "__if'random'_Maximum_QTL_Variance by more than "
         "__if'random'_Change_rad_of_QTL_Var";
}

}  // namespace

void imputeMarkers(CrossType crossType, std::vector<FamilyData>& fams, numerics::Rng& rng) {
  for (FamilyData& f : fams) {
    for (int i = 0; i < f.nInd; ++i) {
      for (int k = 0; k < f.nMark; ++k) {
        // Only cells whose code is '8' are filled. genoCode looks at the code alone, so the
        // missing-in-data flag carried by the cell does not matter here.
        if (genoCode(f.geno[k][i]) != kMissingGeno) continue;
        const int c = f.markChr[k];
        // markFirst[c] is the index of the chromosome's first marker. first..last limits both
        // flanks to chromosome c, so no neighbour is taken across a chromosome boundary.
        const int first = f.markFirst[c];
        const int last = first + f.nMarkPerChr[c] - 1;
        Flank left, right;
        // Marker k-1 was handled earlier in this loop, so if it was missing it already holds its
        // imputed code.
        if (k > first) left = Flank{true, genoCode(f.geno[k - 1][i]), f.markPos[k - 1]};
        // The right flank skips missing markers and takes the nearest observed one up to the
        // chromosome's last marker. If there is none, right stays unset.
        for (int r = k + 1; r <= last; ++r) {
          if (genoCode(f.geno[r][i]) != kMissingGeno) {
            right = Flank{true, genoCode(f.geno[r][i]), f.markPos[r]};
            break;
          }
        }
        double P[3];
        flankProb(crossType, left, right, f.markPos[k], P);
        // One uniform draw per missing cell turns the three weights into a code.
        const int code = drawQtlGeno(crossType, P[0], P[1], P[2], numerics::unifDraw(rng));
        // The digit replaces the code, and withGenoCode keeps the rest of the cell, so the
        // missing-in-data flag survives.
        f.geno[k][i] = withGenoCode(f.geno[k][i], static_cast<char>('0' + code));
      }
    }
  }
}

void buildAlleleTables(int nPar, SamplerState& st) {
  for (int q = 0; q < st.nQTL; ++q) {
    buildAlleleTable(nPar, st.alCnf[q], st.alleles[q], st.nAl[q], st.nShared[q]);
  }
}

void initChain(const AnalysisSettings& set, AnalysisType aType, const GenomeMap& genome,
               const Pedigree& ped, std::vector<FamilyData>& fams, SamplerState& st,
               numerics::Rng& rng) {
  const int nPar = ped.nPar;
  const int nFam = static_cast<int>(fams.size());
  const CrossType t = set.crossType;

  // Fresh per-QTL values from the putative QTL of the settings.
  st = SamplerState{};
  st.nQTL = set.nQTL;
  for (int q = 0; q < set.nQTL; ++q) {
    st.qtlChr[q] = set.qtlChr[q];
    st.qDist[q] = set.qDist[q];
    st.qGenPos[q] = set.qGenPos[q];
    st.nAl[q] = set.nAl[q];
    st.sigQ[q] = set.sigQ[q];
  }
  st.nQtlPerChr = set.nQtlPerChr;
  // The counts are padded with zeros to one entry per chromosome of the map.
  st.nQtlPerChr.resize(genome.nChr, 0);
  // Configurations, allele values and founder values get all maxQTL rows and nPar columns, zeroed.
  st.alCnf.assign(maxQTL, nPar, 0);
  st.alVal.assign(maxQTL, nPar, 0.0);
  st.parVal.assign(maxQTL, nPar, 0.0);
  sizeAlleleTables(nPar, st);

  // Missing marker genotypes.
  if (set.missingMarkers == 'y' && aType != kNoQtl) imputeMarkers(t, fams, rng);

  // Family means and variances.
  if (set.overdisperse == 'y') {
    // This makes nFam random swaps of means and, with separate draws, of variances. Each family
    // ends with one of the original values, and a swap of a family with itself changes nothing.
    for (int k = 0; k < nFam; ++k) {
      const int a = randomIndex(rng, nFam);
      const int b = randomIndex(rng, nFam);
      std::swap(fams[a].famMean, fams[b].famMean);
      const int c = randomIndex(rng, nFam);
      const int d = randomIndex(rng, nFam);
      std::swap(fams[c].famVar, fams[d].famVar);
    }
  }
  st.sharedVar = set.singleVar == 'y';
  // With one shared variance, allSig starts as the variance of a randomly picked family (after any
  // shuffle); otherwise it is 0.
  st.allSig = st.sharedVar ? fams[randomIndex(rng, nFam)].famVar : 0.0;

  // Allele configuration.
  if (aType == kMultiAllelic) {
    // nAl is held as a double and truncated here to a label count.
    for (int q = 0; q < st.nQTL; ++q)
      randomConfiguration(nPar, static_cast<int>(st.nAl[q]), st.alCnf[q], rng);
  } else if (aType == kFounderAlleles) {
    // Founder-allele analyses override nAl: each founder carries its own allele, labelled by its
    // index.
    for (int q = 0; q < st.nQTL; ++q) {
      st.nAl[q] = nPar;
      for (int p = 0; p < nPar; ++p) st.alCnf[q][p] = p;
    }
  }

  // Allele values of every slot.
  for (int q = 0; q < maxQTL; ++q) {
    // Every slot and every label gets a normal draw scaled by sigQ[q]. With kNoQtl the ternary
    // makes no draw, so all values are 0 and the stream is untouched.
    for (int a = 0; a < nPar; ++a) {
      st.alVal[q][a] = aType != kNoQtl ? numerics::normDraw(rng) * st.sigQ[q] : 0.0;
    }
  }

  // Allele tables and founder values.
  if (aType != kNoQtl) {
    // The tables are built from alCnf first, so that refreshParVal can give each founder the value
    // of its allele. With kNoQtl, parVal stays 0.
    buildAlleleTables(nPar, st);
    refreshParVal(nPar, st.nQTL, st.alleles, st.alVal, st.parVal);
  }

  // QTL genotypes and likelihoods.
  for (FamilyData& f : fams) {
    for (int i = 0; i < f.nInd; ++i) {
      for (int q = 0; q < st.nQTL; ++q) {
        // An overdispersed chain takes a uniform code that ignores the markers. Otherwise the code
        // is drawn from qtlGenoProb's three weights for individual i and QTL q.
        if (set.overdisperse == 'y') {
          f.qtlGeno[q][i] = scatteredCode(t, numerics::unifDraw(rng));
        } else {
          double P[3];
          qtlGenoProb(t, f, i, q, st.qDist.data(), st.qtlChr.data(), st.nQtlPerChr.data(), P);
          f.qtlGeno[q][i] = drawQtlGeno(t, P[0], P[1], P[2], numerics::unifDraw(rng));
        }
      }
    }
  }
  // The likelihoods are cached last, once genotypes and founder values are final.
  for (FamilyData& f : fams) f.logL = familyLogLik(st, f, st.parVal);

  // A new chain starts before burn-in, with every acceptance counter at zero.
  st.burnDone = false;
  st.acc.fill(0.0);
}

std::string checkWalkStarts(const AnalysisSettings& set, AnalysisType aType,
                            const std::vector<FamilyData>& fams, const SamplerState& st) {
  // Only Metropolis-Hastings walks are checked; for any other sampler the result is empty.
  if (!set.metropolisHastings()) return {};
  for (std::size_t k = 0; k < fams.size(); ++k) {
    const std::string fam = "Family_" + std::to_string(k + 1);
    // A mean below 0 is moved to 0 before its first step.
    const double mean = fams[k].famMean < 0.0 ? 0.0 : fams[k].famMean;
    // Each check asks walkCanReach about a start, a step radius and a bound. The first walk that
    // fails ends the check with its message.
    if (!walkCanReach(mean, set.radFamMean, set.maxFamMean))
      return "  Error: the mean of " + fam +
             " lies beyond __if'1'_Max_bound_of_family_means by more than "
             "__if'1'_Chng_rad_of_family_means";
    // Per-family variances are checked only when each family keeps its own variance.
    if (!set.singleVariance() && !walkCanReach(fams[k].famVar, set.radFamVar, set.maxFamVar))
      return "  Error: the variance of " + fam +
             " lies beyond __if'1'_Max_bound_of_family_vars by more than "
             "__if'1'_Chng_radius_of_family_vars";
  }
  if (st.sharedVar && !walkCanReach(st.allSig, set.radFamVar, set.maxFamVar))
    return "  Error: the family variance lies beyond __if'1'_Max_bound_of_family_vars by more "
           "than __if'1'_Chng_radius_of_family_vars";
  // QTL variances are walked, and so checked, only in the random model of an analysis with QTL.
  if (aType != kNoQtl && set.randomModel()) {
    for (int q = 0; q < st.nQTL; ++q) {
      if (!walkCanReach(st.sigQ[q], set.radQtlVar, set.maxQtlVar)) return unreachableQtlStart(q);
    }
  }
  return {};
}

// This check needs no chain or data. QTL walks are checked only when Metropolis-Hastings, the
// random model and at least one QTL analysis type are all on.
std::string checkPutativeQtlStarts(const AnalysisSettings& set) {
  const bool qtlAnalysis = set.aTypeOn[kMultiAllelic] != 0 || set.aTypeOn[kFounderAlleles] != 0;
  if (set.mcmcType != formats::McmcType::metropolisHastings || !set.randomModel() || !qtlAnalysis)
    return {};
  for (int q = 0; q < set.nQTL; ++q) {
    if (!walkCanReach(set.sigQ[q], set.radQtlVar, set.maxQtlVar)) return unreachableQtlStart(q);
  }
  return {};
}

}  // namespace engine
