// Random numbers and distributions shared by the engine and the simulator.
//
// Two generators live in one Rng record:
//  - the seeded main generator (unifDraw) and the polar normal built on it
//    (normDraw); every uniform and normal draw of the samplers and of the
//    simulator comes from these two;
//  - a secondary generator (ran1) that is never seeded from the settings,
//    with the exponential, table-driven normal, gamma and chi-square deviates
//    built on it; the engine uses genchi only in its Gibbs variance draws.
//
// The program's entry owns one Rng, stores the seed setting in `seed` once,
// and passes the record by reference to every function that draws. Whether a
// function takes an Rng tells the reader whether it is random. Draws allocate
// nothing and are single-threaded.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace numerics {

struct Rng {
  // The seed word: the entry stores the seed setting here once. A value <= 0
  // makes the next unifDraw initialise the shuffle table; after that it stays
  // positive.
  std::int32_t seed = 0;

  // Main generator: second component, last shuffled value, shuffle table.
  std::int32_t second = 123456789;
  std::int32_t last = 0;
  std::int32_t table[32] = {};

  // Normal cache of normDraw (the second deviate of each polar pair).
  bool haveCached = false;
  double cached = 0.0;

  // Secondary generator ran1: state word, initialised flag, the three
  // component states and the 97-entry table (indices 1..97 used).
  std::int32_t ran1State = 0;
  bool ran1Ready = false;
  std::int32_t x1 = 0, x2 = 0, x3 = 0;
  double ran1Table[98] = {};

  // gammaStd memo: shapes the first- and second-stage constants belong to.
  double firstShape = 0.0, secondShape = 0.0;
  double s2 = 0.0, s = 0.0, d = 0.0, q0 = 0.0, b = 0.0, si = 0.0, c = 0.0;

  // Where ran1 and genchi write their two diagnostic lines; null means the
  // process's standard output.
  std::ostream* messages = nullptr;
};

// Slot of the shuffle table chosen by the last output x (1 .. 2147483562):
// the integer part of x / 67108861.34375 (2147483563 / 32), computed exactly
// in integers. The quotient in doubles never rounds across an integer (32x
// is never within 1 of a multiple of 2147483563), so both give the same slot;
// the integer form keeps a division off the generator's critical path.
inline int shuffleIndex(std::int32_t x) {
  return static_cast<int>(static_cast<std::int64_t>(x) * 32 / 2147483563);
}

// Uniform on (0, 0.99999988]: L'Ecuyer's combined generator with a
// Bays-Durham shuffle of 32 entries.
double unifDraw(Rng& rng);
// The next n uniforms of unifDraw into u[0..n-1], in order: the same values
// and the same generator state after them as n calls of unifDraw. The state
// stays in registers through the loop.
void unifDraws(Rng& rng, double* u, int n);
// Standard normal, polar method; every second deviate comes from the cache.
double normDraw(Rng& rng);

// Secondary uniform in (0, 1): three linear congruential components and a
// 97-entry shuffle. Initialises itself on its first call.
double ran1(Rng& rng);
// Standard exponential (Ahrens-Dieter SA).
double expoStd(Rng& rng);
// Standard normal (Ahrens-Dieter FL, 5-bit tables).
double normStd(Rng& rng);
// Gamma(a, 1): GD method for a >= 1, GS method for a < 1.
double gammaStd(Rng& rng, double a);
// Chi-square with df degrees of freedom: 2 * gammaStd(df / 2). A df <= 0
// writes " genchi(): invalid arg" and still returns a deviate.
double genchi(Rng& rng, int df);

// num with the sign of sign (num unchanged when sign is 0).
double signXfer(double num, double sign);
// Normal density and log density of x with variance v (not the standard
// deviation); 2*pi is the ten-digit constant 6.283185307.
double normPdf(double x, double v);
double logNormPdf(double x, double v);

}  // namespace numerics
