// The positions of a scan: every marker of the genome file and a grid of
// fixed step on each chromosome, in genome order.
#pragma once

#include <string>
#include <vector>

#include "engine/data/model.h"

namespace scan {

struct Position {
  int chr = 0;      // 0-based chromosome
  double cM = 0.0;  // position from the chromosome's start
  int marker = -1;  // genome marker index; -1 for a grid point
};

// Markers and grid points k * stepCM (k = 0, 1, ... up to the chromosome's
// length) of each chromosome, ordered by position, markers first where they
// tie; a grid point that falls on a marker is left out. stepCM = 0 gives the
// markers alone. REQUIRES: stepCM >= 0; the genome's markers read.
std::vector<Position> scanPositions(const engine::GenomeMap& genome, double stepCM);

// [nChr + 1] index of the first position of each chromosome; the last entry
// is the number of positions.
std::vector<int> chromosomeStarts(const std::vector<Position>& pos, int nChr);

}  // namespace scan
