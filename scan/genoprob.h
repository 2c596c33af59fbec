// Genotype probabilities of the progeny of one family along one chromosome,
// by a hidden Markov model over every position of the chromosome (markers
// and grid points alike), computed forward and backward.
//
// The hidden states are the genotypes the cross type allows, counted in
// copies of parent2's allele: double haploid and recombinant inbred lines
// {0, 2}, back cross to parent1 {0, 1}, back cross to parent2 {1, 2}, F2
// {0, 1, 2}. Between neighbouring positions d cM apart the recombination
// fraction is Haldane's r; recombinant inbred lines by selfing use the
// expanded fraction 2r / (1 + 2r). An observed genotype is wrong with
// probability errorProb (split evenly over the other two genotypes of an
// F2); a missing genotype tells nothing.
#pragma once

#include <vector>

#include "formats/codes.h"

namespace scan {

using formats::CrossType;

// Number of genotypes of the cross type: 3 for an F2, else 2.
int stateCount(CrossType crossType);

// Copies of parent2's allele carried in state s (0 .. stateCount-1).
int stateDose(CrossType crossType, int s);

// The state of a genotype character ('0', '1', '2' copies of parent2's
// allele), or -1 when the character is missing ('8') or the cross type does
// not have that genotype.
int stateOf(CrossType crossType, char geno);

// The recombination fraction between two loci d cM apart as the chain sees
// it: Haldane's, expanded for recombinant inbred lines.
double chainRecombination(CrossType crossType, double d);

// Input of one family on one chromosome: nPos positions in increasing order;
// obs[j] points to the nInd genotype characters at position j, or is null
// where the family has no data (a grid point, a marker not informative in
// the family).
struct ChainInput {
  CrossType crossType = CrossType::F2;
  std::vector<double> posCM;     // [nPos] positions, cM, non-decreasing
  std::vector<const char*> obs;  // [nPos] genotype characters or null
  int nInd = 0;                  // progeny
  double errorProb = 1e-4;       // genotyping error probability, 0 <= e < 1
};

// Fills prob[(j * nInd + i) * nStates + s] = P(state s at position j of
// progeny i | all of its genotypes on the chromosome). prob is resized.
void genoProbs(const ChainInput& in, std::vector<double>& prob);

}  // namespace scan
