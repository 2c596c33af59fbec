// The posterior draws of every fixed-dimension quantity, one row per saved
// sample of every chain, for other tools (R's posterior package, Python's
// ArviZ): draws.csv with the columns chain, draw, then the quantities.
#pragma once

#include <string>
#include <vector>

namespace report {

struct DrawTable {
  std::vector<std::string> columns;         // the quantities' names, after chain and draw
  std::vector<int> chain;                   // [row] chain, from 1
  std::vector<int> draw;                    // [row] draw within its chain, from 1
  std::vector<std::vector<double>> values;  // [row][column]; NaN: not defined in that draw
};

// draws.csv: a header line "chain,draw,NAME,..." and one line per row;
// numbers in the shortest form that reads back as the same double, NA for
// NaN. Names are written as they are; the report's names hold no comma or
// quote except covariate levels, which are quoted.
std::string drawsCsv(const DrawTable& table);

}  // namespace report
