// The allele values a birth gives a new QTL when the mixing aids are on.
//
// Given the new QTL's genotypes, configuration and standard deviation and all
// other QTL, the traits are a linear model in its allele values: progeny i
// of a family of founders p1, p2 with genotype g has the mean
// (2 - g) x value(label of p1) + g x value(label of p2) on top of everything
// else, with the family's residual variance, and each value has the prior
// Normal(0, sigQ^2). The values are drawn from that model's exact joint
// normal full conditional instead of the prior, so a birth arrives with
// values that fit the data and is refused far less often. The draw is part
// of the proposal: a birth's ratio gains prior(values) / proposal(values),
// and a death's, evaluated on the QTL it removes (its genotypes and values,
// the traits less every other QTL), the inverse; the two are computed by the
// same function on the same state, so the pair is an exact reverse.
#pragma once

#include "engine/moves/chain.h"

namespace engine {

// log proposal(values) - log prior(values) of the labels in use at QTL slot
// q. With draw set, the values of those labels are first drawn from the
// proposal and the slot's founder values updated. Labels no founder carries
// are left alone (a birth draws them from their prior, so they cancel).
// Allocates nothing (the scratch holds the matrices).
double birthAlleleValues(Chain& ch, int q, bool draw);

}  // namespace engine
