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
// is never within 1 of a multiple of 2147483563), so both give the same slot.
// The integer form multiplies by 2147483733 / 2^57 (32 / 2147483563 rounded
// up) and shifts: a few cycles on the generator's serial chain instead of a
// division. Both forms are step functions that never fall, so agreeing on
// both sides of every slot boundary (as the tests check) makes them agree
// everywhere in the range.
inline int shuffleIndex(std::int32_t x) {
  return static_cast<int>((static_cast<std::uint64_t>(x) * 2147483733u) >> 57);
}

// Uniform on (0, 0.99999988]: L'Ecuyer's combined generator with a
// Bays-Durham shuffle of 32 entries.
double unifDraw(Rng& rng);
// The next n uniforms of unifDraw into u[0..n-1], in order: the same values
// and the same generator state after them as n calls of unifDraw. The state
// stays in registers through the loop.
void unifDraws(Rng& rng, double* u, int n);

// Fills the shuffle table from the seed word; unifDraw does this itself when
// the seed word is <= 0.
void setUpShuffle(Rng& rng);

// The uniforms of unifDraw taken one at a time inside a caller's loop, with
// the generator's state in locals: inlined, the next uniform's chain of
// operations overlaps the caller's work on the previous one. The values and
// the final state are those of the same number of unifDraw calls.
// REQUIRES: no other draw from the Rng while the run is alive; the state is
// written back when the run ends.
class UnifRun {
 public:
  explicit UnifRun(Rng& rng) : rng_(rng) {
    if (rng.seed <= 0) setUpShuffle(rng);
    seed_ = rng.seed;
    second_ = rng.second;
    last_ = rng.last;
  }
  UnifRun(const UnifRun&) = delete;
  UnifRun& operator=(const UnifRun&) = delete;
  ~UnifRun() {
    rng_.seed = seed_;
    rng_.second = second_;
    rng_.last = last_;
  }

  double next() {
    seed_ = schrage(seed_, kA1, kQ1, kR1, kM1);
    second_ = schrage(second_, kA2, kQ2, kR2, kM2);
    const int j = shuffleIndex(last_);
    last_ = rng_.table[j] - second_;
    rng_.table[j] = seed_;
    if (last_ < 1) last_ += kM1 - 1;
    const double x = last_ * kScale;
    return x > kLargest ? kLargest : x;
  }

  // One Schrage step x = a x mod m of a multiplicative congruential
  // component, computed without overflow in 32-bit arithmetic.
  static std::int32_t schrage(std::int32_t x, std::int32_t a, std::int32_t q, std::int32_t r,
                              std::int32_t m) {
    const std::int32_t k = x / q;
    x = a * (x - k * q) - k * r;
    if (x < 0) x += m;
    return x;
  }
  // The two components' moduli, multipliers and Schrage factors.
  static constexpr std::int32_t kM1 = 2147483563, kA1 = 40014, kQ1 = 53668, kR1 = 12211;
  static constexpr std::int32_t kM2 = 2147483399, kA2 = 40692, kQ2 = 52774, kR2 = 3791;
  static constexpr double kScale = 4.656613057391769e-10;  // 1 / 2147483563
  static constexpr double kLargest = 0.99999988;           // the largest uniform

 private:
  Rng& rng_;             // the generator whose table is shuffled in place
  std::int32_t seed_;    // first component
  std::int32_t second_;  // second component
  std::int32_t last_;    // last shuffled value
};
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
// log sqrt(2 pi v), the log density's constant term: logNormPdf(x, v) is
// -(x * x) / v * 0.5 - logNormConst(v), to the bit.
double logNormConst(double v);

}  // namespace numerics
