// A birth that fits its genotypes to the traits (mixing aids only).
//
// The birth of birthvals.h draws the new QTL's genotypes from the marker
// flanks alone, blind to the traits, and only then its allele values: most
// such genotypes fit badly and the birth is refused. This birth turns the
// order round. With e_i the trait of progeny i less its family mean and every
// other QTL (the state B without the new QTL t), W_i(g) the flank weights of
// code g at t's place (normalised over the codes of the cross) and
// L_i(g | v) = exp(-(e_i - effect_g(v))^2 / (2 variance)):
//
//  1. t's allele values v are drawn from a normal q(v) that is a function of
//     B alone: the full conditional of the values with each progeny's
//     genotype averaged over weights pi_i(g), first the flank weights, then
//     pi_i(g) ~ W_i(g) L_i(g | mean) at the mean found so far (a few such
//     refinements, as in an EM fit);
//  2. each progeny's genotype is drawn from W_i(g) L_i(g | v) / Z_i(v), with
//     Z_i(v) = sum_g W_i(g) L_i(g | v).
//
// Both densities are known exactly. Against the prior of the values and the
// flank draw of the genotypes (which the specified birth uses and whose
// weights cancel against the target's), the proposal's log density ratio is
//   r_t = log q(v) - log prior(v) + sum_i (log L_i(g_i | v) - log Z_i(v)),
// and since the likelihood of the state with t is that of B times
// prod_i L_i(g_i | v) / L_i(B), a birth's ratio carries
// prior(v) prod_i Z_i(v) / (q(v) L_i(B)): the likelihood with t's genotypes
// summed out. A death computes r_t on the QTL it removes from the state it
// leaves (the values of t's neighbour redrawn first, as below), so the pair is
// an exact reverse.
//
// The neighbour j's value redraw of birthvals.h stays (after t's values and
// genotypes in a birth, before t's reverse density in a death), and so does
// its factor r_j(A) - r_j(B).
#pragma once

#include "engine/moves/chain.h"

namespace engine {

// r_t above for slot t on residuals base from baseResiduals (t and `other`
// left out) less the effect of slot other (-1: none) at its current values.
// With draw set, t's values (labels in use) and its genotypes in every family
// are first drawn from the proposal; otherwise they are read from the state.
// Allocates nothing.
double birthGenoOnResiduals(Chain& ch, int t, bool draw, const double* base, int other);

// The birth at slot t with neighbour j (may be -1): draws t's values and
// genotypes, then j's values (saved first), and returns r_t + r_j(A) - r_j(B).
double birthGenoValues(Chain& ch, int t, int j);

// The death of slot t with neighbour j (may be -1): draws j's values for the
// state without t (saved first), and returns r_t + r_j(A) - r_j(B), r_t taken
// from the state without t.
double deathGenoValues(Chain& ch, int t, int j);

}  // namespace engine
