// The trait weights of a QTL's genotype codes, for the genotype aids.
// A QTL's effect on a progeny's trait is effect[0] + g d for genotype code g,
// so with e the trait less the family mean and every other QTL's effect, the
// log trait weight of code g is, up to a constant, g s - g (g - 1) k / 2 with
// s = (2 (e - effect[0]) - d) d / (2 v) and k = d^2 / v >= 0: the weights of
// two codes give the third's through K = exp(-k), so most progeny need one
// exp.
#pragma once

#include <cmath>

namespace engine {

// What the trait weights of one QTL in one family need.
struct TraitTerms {
  double effect[3] = {};  // the QTL's effect on each genotype code
  double d = 0.0;         // effect[1] - effect[0]
  double k = 0.0;         // d^2 / v
  double K = 0.0;         // exp(-k)
  double half = 0.0;      // 0.5 / v
};

// The terms of a QTL with these effects under residual variance v.
inline TraitTerms traitTerms(const double effect[3], double v) {
  TraitTerms t;
  for (int g = 0; g < 3; ++g) t.effect[g] = effect[g];
  t.half = 0.5 / v;
  t.d = effect[1] - effect[0];
  t.k = t.d * t.d / v;
  t.K = std::exp(-t.k);
  return t;
}

// s for a progeny whose trait less the family mean and the other QTL is e.
inline double traitSlope(const TraitTerms& tt, double e) {
  return (2.0 * (e - tt.effect[0]) - tt.d) * tt.d * tt.half;
}

// The three codes' trait weights relative to that of the best-fitting code,
// which gets 1, so none exceeds 1.
inline void relativeTraitWeights(const TraitTerms& tt, double s, double t[3]) {
  if (s <= 0.0) {  // code 0 fits best
    t[0] = 1.0;
    t[1] = std::exp(s);
    t[2] = t[1] * t[1] * tt.K;
  } else if (s >= tt.k) {  // code 2 fits best
    t[2] = 1.0;
    t[1] = std::exp(tt.k - s);
    t[0] = t[1] * t[1] * tt.K;
  } else {  // code 1 fits best
    t[1] = 1.0;
    t[0] = std::exp(-s);
    t[2] = std::exp(s - tt.k);
  }
}

}  // namespace engine
