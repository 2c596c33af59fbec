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

// A birth next to a QTL that already carries the effect of the region would
// only share it, and the death of one of two such QTL would leave the other
// with part of it: either is refused, and a ghost twin stays for long. So a
// birth at slot t and the death of slot t also redraw the values of t's
// nearer neighbour j on its chromosome (the same QTL in both directions,
// since the other QTL are the same) from their full conditional: in a birth
// after t's values are drawn, given them; in a death, given the traits
// without t. With A the state with t and B the one without, and r(.) the
// value of birthAlleleValues (log proposal - log prior) in the state named,
// a death's log ratio gains r_t(A with j's new values) + r_j(A) - r_j(B)
// and a birth's loses the same sum, each value draw's density against its
// prior in the direction taken and the reverse one.
//
// The nearer of slot t's neighbours in slot order on t's chromosome, or -1.
int valueNeighbour(const SamplerState& st, int t);

// The death of slot t with its neighbour j (may be -1): draws j's values for
// the state without t (saved first) and returns the log factor above.
double deathValues(Chain& ch, int t, int j);

// The birth at slot t with its neighbour j (may be -1): draws t's values,
// then j's (saved first), and returns the log factor above.
double birthValues(Chain& ch, int t, int j);

// Puts back the values of slot j that deathValues or birthValues saved.
void restoreNeighbour(Chain& ch, int j);

}  // namespace engine
