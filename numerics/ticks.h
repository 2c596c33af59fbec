// Tick values of a plot axis, shared by the report's plots and the front
// end's graphs.
#pragma once

#include <vector>

namespace numerics {

// "Nice" tick values (steps of 1, 2 or 5 times a power of ten) covering
// [lo, hi] with at most maxTicks + 3 ticks; the first tick <= lo, the last >= hi.
// An empty range (hi <= lo) widens to [lo, lo + 1].
// Ends for any input and returns at least one finite tick: where no round
// step divides the range (an end not finite, a width that overflows or is
// lost in the precision of the ends) it returns the finite ends themselves,
// or {0, 1} when neither is finite.
std::vector<double> niceTicks(double lo, double hi, int maxTicks);

// Ticks of an axis of counts (a number of QTL): the ticks of niceTicks, but
// never a step below 1, so that every tick is a whole number. A range too
// narrow for round steps of 1 or more gets every whole number from
// floor(lo) to ceil(hi) (at least two); non-finite ends as niceTicks.
std::vector<double> countTicks(double lo, double hi, int maxTicks);

}  // namespace numerics
