/*
 * Computes the share of the trait variance that a QTL explains from its founder allele values.
 * pooledTraitVariance walks the concatenated trait values family by family, fills each family's
 * weight and returns the within-family variance. Those weights and that variance, together with
 * genotypeSpread's value, are what PopulationDesign holds for varianceExplained.
 */
#include "report/varexplained.h"

#include <cmath>
#include <limits>

namespace report {

double genotypeSpread(formats::CrossType cross) {
  switch (cross) {
    case formats::CrossType::DHL:
    case formats::CrossType::RIL:
      return 1.0;
    case formats::CrossType::F2:
      return 0.5;
    case formats::CrossType::BC1:
    case formats::CrossType::BC2:
      return 0.25;
  }
  // A value outside the listed cases lands here. Its 0 makes varianceExplained return NaN.
  return 0.0;
}

double pooledTraitVariance(const std::vector<double>& traits, const std::vector<int>& famSize,
                           double missing, std::vector<FamilyDesign>& families) {
  double ss = 0, df = 0;
  std::size_t at = 0;
  for (std::size_t f = 0; f < famSize.size() && f < families.size(); ++f) {
    double n = 0, sum = 0;
    // end is clamped to traits.size(), so a traits vector that is too short cuts off the last
    // families.
    const std::size_t end = std::min(traits.size(), at + static_cast<std::size_t>(famSize[f]));
    for (std::size_t i = at; i < end; ++i)
      if (traits[i] != missing) {
        n += 1;
        sum += traits[i];
      }
    const double m = n > 0 ? sum / n : 0;
    for (std::size_t i = at; i < end; ++i)
      if (traits[i] != missing) ss += (traits[i] - m) * (traits[i] - m);
    families[f].weight = n;
    // With 2 and 3 observed values, df is 1 + 2 = 3. A family with no observation adds nothing.
    if (n > 0) df += n - 1;
    at = end;
  }
  return df > 0 ? ss / df : 0;
}

double varianceExplained(const std::vector<double>& alVal, const PopulationDesign& design) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // Written with ! so that a NaN spread or variance also returns NaN.
  if (!(design.genotypeSpread > 0) || !(design.phenotypicVariance > 0)) return nan;
  double sum = 0, weight = 0;
  for (const FamilyDesign& f : design.families) {
    // Any family naming a founder outside alVal makes the whole result NaN.
    if (f.parent1 < 0 || f.parent2 < 0 || static_cast<std::size_t>(f.parent1) >= alVal.size() ||
        static_cast<std::size_t>(f.parent2) >= alVal.size())
      return nan;
    const double d =
        alVal[static_cast<std::size_t>(f.parent2)] - alVal[static_cast<std::size_t>(f.parent1)];
    sum += f.weight * design.genotypeSpread * d * d;
    weight += f.weight;
  }
  return weight > 0 ? sum / weight / design.phenotypicVariance : nan;
}

}  // namespace report
