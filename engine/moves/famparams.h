// Helpers of the bounded random walks on family means and variances (the
// moves themselves are declared in moves.h).
#pragma once

namespace engine {

// Width of the proposal window of a walk with radius r at x on [0, M]: the
// part of [x - r, x + r] that lies between 0 and M.
double walkWidth(double x, double r, double M);

// False when no step of radius r from x can land inside [0, M]; such a start
// is refused before the run begins, since the proposal loop could not end.
bool walkCanReach(double x, double r, double M);

}  // namespace engine
