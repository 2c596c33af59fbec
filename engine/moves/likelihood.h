// The genetic model every move rests on: the family log likelihood, the
// probabilities of a progeny's genotype at a locus given its nearest flanking
// loci, the genotype draw, and the founder values derived from the alleles.
//
// Genotype codes count copies of parent2's allele: 0, 1, 2. Marker genotype
// characters are '0', '1', '2' and '8' (missing). DHL and RIL use 0 and 2,
// BC1 0 and 1, BC2 1 and 2, F2 all three.
#pragma once

#include "engine/data/model.h"

namespace engine {

// One flanking locus of a genotype probability: a marker or a QTL.
struct Flank {
  bool present = false;  // false: no flank on this side
  char code = '8';       // the locus's genotype character ('0' + code for a QTL)
  double pos = 0.0;      // its position within the chromosome, cM
};

// Haldane's map function: r(d) = 0.5 * (1 - exp(-0.02 d)), d in cM.
double haldane(double d);

// Probability that a locus with code a at position pa is followed by code b
// at position pb (pb >= pa). Codes above '6' are lowered by 7 first, so the
// missing code '8' compares as '1'. RIL uses R = 2r / (1 + 2r).
double flankTrans(int crossType, char a, char b, double pa, double pb);

// Unnormalised weights P[0..2] of codes 0, 1, 2 for a locus at position x
// given its flanks. With no flank at all every code the cross type allows
// gets weight 1. Codes the cross type does not allow get 0.
void flankProb(int crossType, const Flank& left, const Flank& right, double x, double P[3]);

// Weights of progeny i's genotype at QTL q, from the nearest flanks among
// the family's informative markers on the QTL's chromosome and the other QTL
// of that chromosome (QTL slots are ordered by genome position).
void qtlGenoProb(int crossType, const FamilyData& fam, int i, int q, const double* qDist,
                 const int* qtlChr, const int* nQtlPerChr, double P[3]);

// The code drawn from the weights with the uniform u. A non-positive sum of
// the weights is replaced by 1.
int drawQtlGeno(int crossType, double P0, double P1, double P2, double u);

// parVal[q][p] = alVal[q][label of founder p] for every QTL q < nQTL.
void refreshParVal(int nPar, int nQTL, const std::vector<AlleleTable>& alleles,
                   const Table<double>& alVal, Table<double>& parVal);

// d, or +-999 when |d| >= 999. Every acceptance ratio exponentiates a clamped
// log-likelihood difference.
double clampLogRatio(double d);

// Log likelihood of the family's traits given famMean, the residual variance
// (variance, or the family's famVar when variance is -1.0), qtlGeno and
// parVal. The inner loop of the program: allocates nothing.
double famLogLik(int nQTL, double variance, const FamilyData& fam, const Table<double>& parVal);

}  // namespace engine
