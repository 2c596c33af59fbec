// The position step of the mixing aids with the QTL's genotypes summed out.
#pragma once

#include "engine/moves/chain.h"
#include "engine/moves/qstep.h"

namespace engine {

// Moves QTL q to genome position x and returns the log of the ratio of the
// target with q's genotypes summed out after the move to that before it
// (qmarg.cpp). Sets taken to false, and leaves the QTL where it was, where
// the step is not taken: x on another chromosome, or a flank of q that is
// another QTL at either place in some family. Otherwise old is the place the
// QTL left, for restoreQtl.
// Reads each progeny's residual from scratch.qtlResid (fillQtlResid).
double marginalStep(Chain& ch, int q, double x, bool& taken, QtlPlace& old);

// Fills scratch.qtlResid with every progeny's trait less its family mean and
// every QTL's effect, families in order.
void fillQtlResid(Chain& ch);

// After an accepted marginalStep: draws every progeny's genotype at QTL q
// from its full conditional at its new place, keeps scratch.qtlResid up to
// date, and refreshes the cached likelihoods.
void drawAtNewPlace(Chain& ch, int q);

}  // namespace engine
