// One QTL's step along the concatenated genome, shared by the position moves:
// the window a QTL may move in, its new place, and the way back.
#pragma once

#include "engine/moves/chain.h"

namespace engine {

// The chromosome whose span holds genome position x, searched from c
// leftwards or rightwards.
int chromosomeAt(const GenomeMap& g, int c, double x);

// A QTL's window of radius r around x, never past its neighbouring QTL (so
// the QTL keep their order) or the genome's ends.
struct QtlWindow {
  double lo = 0.0;  // lowest genome position it may take
  double hi = 0.0;  // highest genome position it may take
};

// The window of QTL i of radius r around genome position x.
QtlWindow qtlWindow(const SamplerState& st, const GenomeMap& g, int i, double x, double r);

// What a step changed, so that a refused step can be taken back.
struct QtlPlace {
  int chr = 0;          // chromosome before the step
  double dist = 0.0;    // position within it before the step, cM
  double genPos = 0.0;  // genome position before the step, cM
};

// Moves QTL i to genome position x (possibly onto another chromosome); the
// per-chromosome counts are saved in scratch.nQtlPerChr first. Returns the
// place it left.
QtlPlace placeQtl(Chain& ch, int i, double x);

// Puts QTL i back where placeQtl found it.
void restoreQtl(Chain& ch, int i, const QtlPlace& old);

}  // namespace engine
