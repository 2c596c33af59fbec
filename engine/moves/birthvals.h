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

// log L(with t) - log L(without t) for the birth or death of slot t whose
// deathValues or birthValues ran last (nothing since may have changed a
// genotype or another QTL), with j's founder values jWith in the state with
// t and jWithout in the one without (both ignored for j = -1). A birth's
// ratio takes it and the death that reverses it its negative: one function
// of the pair of states, computed on the same sums in both directions, so
// the two ratios are exact inverses. It reads only the pair sums, 18
// numbers per family, instead of evaluating every QTL of every progeny.
double pairLogLikRatio(const Chain& ch, int t, int j, const double* jWith, const double* jWithout);

// Puts back the values of slot j that deathValues, birthValues, splitValues
// or mergeValues saved.
void restoreNeighbour(Chain& ch, int j);

// Handing a share of the effect over between neighbours instead.
//
// A QTL next to a region's QTL can grow, through the moves of the values,
// into a twin that carries a large share of the region's effect, the two
// QTL's founder values adding up to what one QTL there would carry. The
// death above is then refused however little likelihood it loses: the birth
// that would reverse it draws the twin's values given a neighbour that
// carries the whole effect, so close to zero that the twin's actual values
// have almost no density under it. Such a twin can stay for thousands of
// sweeps. So where both QTL give every founder an allele of its own, births
// and deaths hand values over instead of redrawing the neighbour's values
// (measured on the benchmark data of bench/mixing.sh: handing over in every
// such birth and death gave the number of QTL more effective samples than
// in half or a quarter of them, and all three far more than redrawing):
//  - a merge (the death of t next to j) gives j the founder values
//    m = v_j + v_t, which keeps the mean of every progeny whose genotypes at
//    t and j agree (nearly all of them for a twin, whose genotypes are drawn
//    with j as a flank);
//  - a split (the birth of t next to j) draws t's values u from their prior
//    Normal(0, sigQ_t^2), as the plain birth does, and leaves j with m - u.
// The map (m, u) -> (m - u, u) has Jacobian 1 and t's values are proposed
// from their prior, so both cancel: besides the likelihood ratio, the prior
// of the number of QTL and the place factor of any birth, a split's ratio
// gains only j's value prior N(m - u; 0, sigQ_j^2) / N(m; 0, sigQ_j^2) over
// its labels, and a merge's the inverse. Both need every founder on an allele
// of its own at t and at j (a sum of founder values is then a value set of
// j) and sigQ_j > 0; whether they apply is a function of the state with t,
// so a split and the merge that reverses it agree on it.

// Whether the birth or death of slot t next to j may hand values over.
bool canHandOver(const Chain& ch, int t, int j);

// The split of the birth at slot t, whose values are drawn, next to j:
// fills the pair sums, saves j's values and takes t's founder values off
// them. Returns log prior_j(without t) - log prior_j(with t), the log factor
// that birthValues's value stands for (a birth's ratio loses it, a death's
// gains it).
double splitValues(Chain& ch, int t, int j);

// The merge of the death of slot t next to j: fills the pair sums, saves j's
// values and adds t's founder values to them. Returns the same log factor as
// splitValues on the pair of states.
double mergeValues(Chain& ch, int t, int j);

}  // namespace engine
