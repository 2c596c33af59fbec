// What a move of the sampler works on: the run's tables, the families, the
// chain state, scratch space sized once per analysis, and the random stream.
#pragma once

#include <iosfwd>
#include <vector>

#include "engine/data/covariates.h"
#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "numerics/random.h"

namespace engine {

struct MixingAids;

// Scratch space of the moves, sized once per analysis by sizeScratch so that
// no proposal allocates.
struct MoveScratch {
  Table<double> parVal;         // [maxQTL][nPar] temporary founder values
  std::vector<double> newLogL;  // [nFam] proposed log likelihoods
  std::vector<double> oldLogL;  // [nFam] saved log likelihoods
  std::vector<char> famMark;    // [nFam] evaluation marks of one proposal
  std::vector<int> famList;     // [nFam] affected families of one proposal, in order
  std::vector<int> savedGeno;   // [sum of nInd] saved genotypes of one QTL, all families
  std::vector<int> colA;        // [nPar+1] saved column of parOfAl
  std::vector<int> colB;        // [nPar+1] saved column of parOfAl
  std::vector<int> nQtlPerChr;  // [nChr] saved QTL counts
  std::vector<int> alIndex;     // [nPar] dense index of each allele label in use, or -1
  std::vector<double> alPrec;   // [nPar*nPar] precision of a birth's allele values, then its factor
  std::vector<double> alRhs;    // [nPar] right-hand side, then the conditional mean
  std::vector<double> alDev;    // [nPar] normal draws, then values less the mean
  std::vector<double> alSaveVal;  // [nPar] saved allele values of a birth's or death's neighbour
  std::vector<double> alSavePar;  // [nPar] saved founder values of that neighbour
  std::vector<int> alFounder;     // [nPar] dense index of each founder's label, or -1
  std::vector<double> resid;      // [largest nInd] trait residuals of one family's progeny
  std::vector<int> flankPairs;    // [2 largest nInd] flank code pairs of one family's progeny
  std::vector<double> qtlResid;   // [sum of nInd] traits less every other QTL, all families
  std::vector<double> pairSums;   // [18 nFam] a birth's or death's residual sums (birthvals.cpp)
};

// Sizes every scratch table for this pedigree, genome and family data.
void sizeScratch(MoveScratch& scratch, const Pedigree& ped, const GenomeMap& genome,
                 const std::vector<FamilyData>& fams);

// Everything a move reads or writes, passed by reference to every move.
struct Chain {
  const AnalysisSettings& set;
  const GenomeMap& genome;
  const Pedigree& ped;
  std::vector<FamilyData>& fams;
  SamplerState& st;
  MoveScratch& scratch;
  numerics::Rng& rng;
  std::ostream& out;              // console: the moves' warnings go here
  AnalysisType aType;             // the analysis the chain samples
  const char* fatal = nullptr;    // set by a move that cannot go on (a value no proposal
                                  // can reach); the driver then stops the run with it
  CovariateModel* cov = nullptr;  // the covariate effects; null when the model has none
  MixingAids* aids = nullptr;     // the mixing aids when the analysis asks for them, else null
};

}  // namespace engine
