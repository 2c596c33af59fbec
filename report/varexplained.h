// The share of the phenotypic variance a QTL explains. A QTL's genotypic
// value in a progeny is (2 - g) x a1 + g x a2, where a1 and a2 are the allele
// values of the family's two founders and g (0, 1 or 2) the number of alleles
// from the second founder. Within a family g follows its cross type, so the
// QTL's variance among the family's progeny is s x (a2 - a1)^2, with s the
// variance of g: 1 for double haploids and RIL (g is 0 or 2), 1/2 for an F2,
// 1/4 for a back cross. The pooled value weighs the families by their
// progeny with an observed trait; the phenotypic variance it is divided by is
// the trait's pooled variance within families (the family means are
// parameters of the model, so the spread between families is not the trait
// variance a QTL can explain).
#pragma once

#include <vector>

#include "formats/codes.h"

namespace report {

// One family as the variance needs it.
struct FamilyDesign {
  int parent1 = 0;    // founder index of the F1's first parent
  int parent2 = 0;    // founder index of the F1's second parent
  double weight = 0;  // progeny with an observed trait
};

// The mapping population as the variance needs it.
struct PopulationDesign {
  double genotypeSpread = 0;           // variance of g in every family (see above); 0: unknown
  std::vector<FamilyDesign> families;  // in pedigree order
  double phenotypicVariance = 0;       // pooled within-family trait variance; 0: unknown
};

// The variance of g under a cross type; 0 for a code that names none.
double genotypeSpread(formats::CrossType cross);

// Pooled within-family variance of the observed trait values (values equal
// to missing are skipped): sum of squares about each family's mean over
// (observed - families with an observation). traits holds the families'
// values one after the other, famSize of each. Fills the weights of
// families; 0 when fewer than two values per family are observed anywhere.
double pooledTraitVariance(const std::vector<double>& traits, const std::vector<int>& famSize,
                           double missing, std::vector<FamilyDesign>& families);

// The share of the phenotypic variance that a QTL with founder allele values
// alVal explains; NaN when the design does not allow it.
double varianceExplained(const std::vector<double>& alVal, const PopulationDesign& design);

}  // namespace report
