// The pedigree file and the tables derived from it.
//
// Pedigree file tokens: a label, the cross-type token (skipped: the cross type
// comes from the analysis settings), a label and nFam, a label and nPar, then
// per family a label, the family size (progeny including those with a missing
// trait), parent1 and parent2 (founder indices 0 .. nPar-1).
#pragma once

#include <string>
#include <string_view>

#include "engine/data/model.h"
#include "engine/data/status.h"

namespace engine {

// The engine's tables are sized by the number of founders; more are refused.
inline constexpr int kMaxFounders = 100;

// Parses pedigree text into ped (nFam, nPar, famSize, parent1, parent2) and
// fills the derived tables (maxFamSize, nFamOfPar, famOfPar, stirling).
// fileName names the file in messages.
Status parsePedigree(std::string text, const std::string& fileName, Pedigree& ped);

// Fills maxFamSize, nFamOfPar and famOfPar from famSize, parent1, parent2.
// famOfPar has 2 * nFam columns, room for a founder that is both parents of
// every family.
void buildParentTables(Pedigree& ped);

// Largest number of founders for which stirlingRow uses the closed-form
// recurrence; beyond it the subtraction cancels so badly (relative errors
// above 1e-6 from 26 founders, wrong signs from 39) that the triangle
// recurrence is used instead.
inline constexpr int kStirlingClosedFormMax = 25;

// stirling[k-1] = S(n, k), k = 1 .. n: Stirling numbers of the second kind.
// Up to kStirlingClosedFormMax founders from the recurrence
// S(n,k) = k^(n-1)/(k-1)! - sum_{i<k} S(n,i)/(k-i)! (the sum accumulated from
// 0 in increasing i, powers and factorials exact), with the closed forms for
// k = 1, n, 2 and n-1. REQUIRES: n >= 1.
std::vector<double> stirlingRow(int n);

}  // namespace engine
