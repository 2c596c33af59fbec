/*
 * Implements both generators of Rng and the deviates built on them. unifDraw and unifDraws each
 * build a UnifRun, which sets up the shuffle table when the seed word is not positive and stores
 * the state back when it ends; normDraw takes its uniforms from unifDraw. ran1 starts itself from
 * ran1State, and expoStd, normStd and gammaStd draw only from ran1. gammaStd keeps shape-dependent
 * constants in the Rng, so repeated calls with one shape reuse them.
 */
#include "numerics/random.h"

#include <cmath>
#include <cstdint>
#include <iostream>

namespace numerics {
namespace {

std::ostream& messageStream(Rng& rng) {
  return rng.messages ? *rng.messages : std::cout;
}

// ran1's three linear congruential components.
inline std::int32_t lcg1(std::int32_t x) {
  // For x below the modulus the product plus increment stays under 2^31 in all three components
  // (7141 * 259199 + 54773 is about 1.85e9), so 32-bit arithmetic does not overflow.
  return (7141 * x + 54773) % 259200;
}
inline std::int32_t lcg2(std::int32_t x) {
  return (8121 * x + 28411) % 134456;
}
inline std::int32_t lcg3(std::int32_t x) {
  return (4561 * x + 51349) % 243000;
}
// (x1 + x2 * kRan1K2) * kRan1K1 is (x1 + x2 / 134456) / 259200, which lies in [0, 1) because the
// x2 part is below 1 and x1 is at most 259199.
constexpr double kRan1K1 = 1.0 / 259200.0;
constexpr double kRan1K2 = 1.0 / 134456.0;

// Tables of the FL method (5-bit version), 1-based: element 0 is unused.
constexpr double kA[33] = {0.0,       0.0,       3.917609E-2, 7.841241E-2, 0.11777,   0.1573107,
                           0.1970991, 0.2372021, 0.2776904,   0.3186394,   0.36013,   0.4022501,
                           0.4450965, 0.4887764, 0.5334097,   0.5791322,   0.626099,  0.6744898,
                           0.7245144, 0.7764218, 0.8305109,   0.8871466,   0.9467818, 1.00999,
                           1.077516,  1.150349,  1.229859,    1.318011,    1.417797,  1.534121,
                           1.67594,   1.862732,  2.153875};
constexpr double kD[32] = {
    0.0,       0.0,       0.0,       0.0,       0.0,       0.0,       0.2636843, 0.2425085,
    0.2255674, 0.2116342, 0.1999243, 0.1899108, 0.1812252, 0.1736014, 0.1668419, 0.1607967,
    0.1553497, 0.1504094, 0.1459026, 0.14177,   0.1379632, 0.1344418, 0.1311722, 0.128126,
    0.1252791, 0.1226109, 0.1201036, 0.1177417, 0.1155119, 0.1134023, 0.1114027, 0.1095039};
constexpr double kT[32] = {
    0.0,         7.673828E-4, 2.30687E-3,  3.860618E-3, 5.438454E-3, 7.0507E-3,   8.708396E-3,
    1.042357E-2, 1.220953E-2, 1.408125E-2, 1.605579E-2, 1.81529E-2,  2.039573E-2, 2.281177E-2,
    2.543407E-2, 2.830296E-2, 3.146822E-2, 3.499233E-2, 3.895483E-2, 4.345878E-2, 4.864035E-2,
    5.468334E-2, 6.184222E-2, 7.047983E-2, 8.113195E-2, 9.462444E-2, 0.1123001,   0.136498,
    0.1716886,   0.2276241,   0.330498,    0.5847031};
constexpr double kH[32] = {
    0.0,         3.920617E-2, 3.932705E-2, 3.951E-2,    3.975703E-2, 4.007093E-2, 4.045533E-2,
    4.091481E-2, 4.145507E-2, 4.208311E-2, 4.280748E-2, 4.363863E-2, 4.458932E-2, 4.567523E-2,
    4.691571E-2, 4.833487E-2, 4.996298E-2, 5.183859E-2, 5.401138E-2, 5.654656E-2, 5.95313E-2,
    6.308489E-2, 6.737503E-2, 7.264544E-2, 7.926471E-2, 8.781922E-2, 9.930398E-2, 0.11556,
    0.1404344,   0.1836142,   0.2790016,   0.7010474};

// Partial sums of (ln 2)^i / i! for the SA method, 1-based.
constexpr double kSq[9] = {0.0,       0.6931472, 0.9333737, 0.9888778, 0.9984959,
                           0.9998293, 0.9999833, 0.9999986, 1.0};

// Constants of the GD method.
constexpr double kQ[8] = {0.0,        0.04166669,  0.02083148, 0.00801191,
                          0.00144121, -0.00007388, 0.00024511, 0.0002424};
constexpr double kAc[8] = {0.0,        0.3333333, -0.250003,  0.2000062,
                           -0.1662921, 0.1423657, -0.1367177, 0.1233795};
constexpr double kE[6] = {0.0, 1.0, 0.4999897, 0.166829, 0.0407753, 0.010293};
constexpr double kSqrt32 = 5.65685424949;

// The q of the GD method's acceptance tests for a normal deviate t.
double gdQ(const Rng& g, double t, double v) {
  // Reads q0, s and s2 from the memo, so gammaStd must have set both stages' constants for the
  // current shape first. For |v| <= 0.25 a polynomial in v replaces the closed form with log(1 +
  // v).
  if (std::fabs(v) <= 0.25) {
    const double poly =
        (((((kAc[7] * v + kAc[6]) * v + kAc[5]) * v + kAc[4]) * v + kAc[3]) * v + kAc[2]) * v +
        kAc[1];
    return g.q0 + 0.5 * (t * t) * poly * v;
  }
  return g.q0 - g.s * t + 0.25 * (t * t) + (g.s2 + g.s2) * std::log(1.0 + v);
}

}  // namespace

void setUpShuffle(Rng& rng) {
  // -seed computed wide so that the most negative seed cannot overflow.
  const std::int64_t neg = -static_cast<std::int64_t>(rng.seed);
  // Any seed word gives a start in 1 .. 2147483647: 0 and -1 both give 1, which is why seed 0 acts
  // as -1, and -5 gives 5. The most negative seed is clamped to 2147483647.
  rng.seed = neg < 1 ? 1 : static_cast<std::int32_t>(neg > 2147483647 ? 2147483647 : neg);
  rng.second = rng.seed;
  // Forty Schrage steps of the first component; the last 32 fill table[31] down to table[0], while
  // the second component keeps the clamped seed.
  for (int j = 39; j >= 0; --j) {
    rng.seed = UnifRun::schrage(rng.seed, UnifRun::kA1, UnifRun::kQ1, UnifRun::kR1, UnifRun::kM1);
    if (j < 32) rng.table[j] = rng.seed;
  }
  // The first shuffle slot comes from the value of the final warm-up step.
  rng.last = rng.table[0];
}

double unifDraw(Rng& rng) {
  // The run's destructor stores the advanced state back after next() has produced the value.
  UnifRun run(rng);
  return run.next();
}

void unifDraws(Rng& rng, double* u, int n) {
  // Returning before a UnifRun exists means n <= 0 leaves a fresh generator's table unset as well
  // as its stream unmoved.
  if (n <= 0) return;
  UnifRun run(rng);
  for (int k = 0; k < n; ++k) u[k] = run.next();
}

double normDraw(Rng& rng) {
  if (rng.haveCached) {
    rng.haveCached = false;
    return rng.cached;
  }
  double z1, z2, r;
  // Pairs of uniforms mapped to (-1, 1) are drawn until the point lies strictly inside the unit
  // circle and off its centre, where log r would be infinite, so uniforms are always used in
  // pairs.
  do {
    z1 = 2.0 * unifDraw(rng) - 1.0;
    z2 = 2.0 * unifDraw(rng) - 1.0;
    r = z1 * z1 + z2 * z2;
  } while (r >= 1.0 || r == 0.0);
  // Scaling by sqrt(-2 ln r / r) turns the point into two standard normals: z2 * f is returned now
  // and z1 * f is served by the next call.
  const double f = std::sqrt(-2.0 * std::log(r) / r);
  rng.cached = z1 * f;
  rng.haveCached = true;
  return z2 * f;
}

double ran1(Rng& rng) {
  // A zero state word on first use gives the unseeded stream. Afterwards the word is 1, so only a
  // negative value written later starts the generator over.
  if (rng.ran1State < 0 || !rng.ran1Ready) {
    rng.ran1Ready = true;
    // In 64 bits, so that any negative state word (a secondary seed of any
    // size) starts the generator without overflow.
    rng.x1 = static_cast<std::int32_t>((54773 - static_cast<std::int64_t>(rng.ran1State)) % 259200);
    rng.x1 = lcg1(rng.x1);
    rng.x2 = rng.x1 % 134456;
    rng.x1 = lcg1(rng.x1);
    rng.x3 = rng.x1 % 243000;
    // Fills slots 1 .. 97 with fractions of x1 and x2; slot 0 is never written.
    for (int j = 1; j <= 97; ++j) {
      rng.x1 = lcg1(rng.x1);
      rng.x2 = lcg2(rng.x2);
      rng.ran1Table[j] = (rng.x1 + rng.x2 * kRan1K2) * kRan1K1;
    }
    rng.ran1State = 1;
  }
  rng.x1 = lcg1(rng.x1);
  rng.x2 = lcg2(rng.x2);
  rng.x3 = lcg3(rng.x3);
  // x3 picks the slot, for example x3 = 121500 gives 1 + 11785500 / 243000 = 1 + 48 = slot 49.
  const int j = 1 + (97 * rng.x3) / 243000;
  if (j > 97 || j < 1) {
    messageStream(rng) << "ran1(): it can't happen\n";
    return 0.0;
  }
  // Returns the slot's stored value and refills the slot from the new x1 and x2.
  const double value = rng.ran1Table[j];
  rng.ran1Table[j] = (rng.x1 + rng.x2 * kRan1K2) * kRan1K1;
  return value;
}

double expoStd(Rng& rng) {
  double a = 0.0;
  double u = ran1(rng);
  while (u == 0.0) u = ran1(rng);  // zero would never double past 1
  // Each doubling that leaves u at or below 1 adds ln 2 (kSq[1]) to a. For example u = 0.3 becomes
  // 0.6 and then 1.2, so a gains ln 2 once and the remainder 0.2 is returned as ln 2 + 0.2.
  u = u + u;
  while (u <= 1.0) {
    a = a + kSq[1];
    u = u + u;
  }
  u = u - 1.0;
  if (u <= kSq[1]) return a + u;
  // When the remainder exceeds ln 2, the minimum of more uniforms, drawn until u falls to a
  // partial sum, scales ln 2. kSq[8] is 1 and u is below 1, so the loop stops by i = 8.
  int i = 1;
  double umin = ran1(rng);
  do {
    const double ustar = ran1(rng);
    if (ustar < umin) umin = ustar;
    i = i + 1;
  } while (u > kSq[i]);
  return a + umin * kSq[1];
}

double normStd(Rng& rng) {
  double u = ran1(rng);
  while (u == 0.0) u = ran1(rng);  // zero would never leave the tail's doubling
  // u above one half takes the negative sign, and u + (u - s) maps either half onto (0, 1]. 32u
  // then gives the row i, and its fraction gives ustar.
  const double s = u > 0.5 ? 1.0 : 0.0;
  u = u + (u - s);
  u = 32.0 * u;
  int i = static_cast<int>(u);
  // u = 0.5 doubles to exactly 1, so 32u is 32, which is folded into the last row.
  if (i == 32) i = 31;
  double aa, w, tt, ustar;
  if (i != 0) {
    // Centre.
    ustar = u - i;
    aa = kA[i];
    for (;;) {
      // A ustar above kT[i] is accepted at once, rescaled by kH[i]. Otherwise w is drawn across
      // the row and kept or redrawn by a run of comparisons between uniforms and the quadratic tt.
      if (ustar > kT[i]) {
        w = (ustar - kT[i]) * kH[i];
        break;
      }
      u = ran1(rng);
      w = u * (kA[i + 1] - aa);
      tt = (0.5 * w + aa) * w;
      bool exitNow = false;
      for (;;) {
        if (ustar > tt) {
          exitNow = true;
          break;
        }
        u = ran1(rng);
        if (ustar < u) {
          ustar = ran1(rng);
          break;
        }
        tt = u;
        ustar = ran1(rng);
      }
      if (exitNow) break;
    }
  } else {
    // Tail.
    i = 6;
    aa = kA[32];
    // Each further doubling that stays below 1 moves the tail's start out by kD[i], beginning at
    // row 6.
    u = u + u;
    while (u < 1.0) {
      aa = aa + kD[i];
      if (i < 31) i = i + 1;  // the table ends at 31; deeper tails reuse its last step
      u = u + u;
    }
    u = u - 1.0;
    for (;;) {
      w = u * kD[i];
      tt = (0.5 * w + aa) * w;
      bool restart = false;
      for (;;) {
        ustar = ran1(rng);
        if (ustar > tt) break;
        u = ran1(rng);
        if (ustar < u) {
          u = ran1(rng);
          restart = true;
          break;
        }
        tt = u;
      }
      if (!restart) break;
    }
  }
  // The deviate is the start plus the offset, negated when the first uniform was above one half.
  const double y = aa + w;
  return s == 1.0 ? -y : y;
}

double gammaStd(Rng& rng, double a) {
  // First-stage constants are recomputed only when the shape changes. For example, a = 2.5 gives
  // s2 = 2, s = 1.4142 and d = 5.6569 - 16.9706 = -11.3137.
  if (a != rng.firstShape) {
    if (a < 1.0) {
      // GS method for shapes below 1.
      rng.firstShape = 0.0;
      const double b = 1.0 + 0.3678794 * a;
      for (;;) {
        // With b = 1 + a / e, p below 1 proposes x = p^(1/a), kept when an exponential is at least
        // x. Otherwise x = -ln((b - p) / a) is kept when the exponential is at least (1 - a) ln x.
        const double p = b * ran1(rng);
        if (p < 1.0) {
          const double x = std::exp(std::log(p) / a);
          if (expoStd(rng) >= x) return x;
        } else {
          const double x = -std::log((b - p) / a);
          if (expoStd(rng) >= (1.0 - a) * std::log(x)) return x;
        }
      }
    }
    rng.firstShape = a;
    rng.s2 = a - 0.5;
    rng.s = std::sqrt(rng.s2);
    rng.d = kSqrt32 - 12.0 * rng.s;
  }
  // The candidate is x^2 with x = s + t / 2: it is kept outright when t >= 0, and otherwise when d
  // * u <= t^3.
  double t = normStd(rng);
  double x = rng.s + 0.5 * t;
  const double result = x * x;
  if (t >= 0.0) return result;
  double u = ran1(rng);
  if (rng.d * u <= t * t * t) return result;
  // Second-stage constants are memoised on secondShape, with b, si and c taken from one of three
  // shape bands split at 3.686 and 13.022.
  if (a != rng.secondShape) {
    rng.secondShape = a;
    const double r = 1.0 / a;
    rng.q0 =
        ((((((kQ[7] * r + kQ[6]) * r + kQ[5]) * r + kQ[4]) * r + kQ[3]) * r + kQ[2]) * r + kQ[1]) *
        r;
    if (a <= 3.686) {
      rng.b = 0.463 + rng.s + 0.178 * rng.s2;
      rng.si = 1.235;
      rng.c = 0.195 / rng.s - 0.079 + 0.16 * rng.s;
    } else if (a <= 13.022) {
      rng.b = 1.654 + 0.0076 * rng.s2;
      rng.si = 1.68 / rng.s + 0.275;
      rng.c = 0.062 / rng.s + 0.024;
    } else {
      rng.b = 1.77;
      rng.si = 0.75;
      rng.c = 0.1515 / rng.s;
    }
  }
  // For x > 0 the quotient test keeps the candidate when log(1 - u) <= q.
  if (x > 0.0) {
    const double v = t / (rng.s + rng.s);
    const double q = gdQ(rng, t, v);
    if (std::log(1.0 - u) <= q) return result;
  }
  // Rejection from a double exponential: t is b plus or minus si * e, with the sign taken from u
  // mapped to (-1, 1). A t below -0.7187449 is drawn again, and a q at or below 0 rejects.
  for (;;) {
    double e, q;
    do {
      e = expoStd(rng);
      u = ran1(rng);
      u = u + (u - 1.0);
      t = rng.b + signXfer(rng.si * e, u);
    } while (t < -0.7187449);
    const double v = t / (rng.s + rng.s);
    q = gdQ(rng, t, v);
    if (q <= 0.0) continue;
    // Above 0.5, w is exp(q) - 1 itself; at or below it, the kE polynomial in q takes its place.
    const double w = q > 0.5 ? std::exp(q) - 1.0
                             : ((((kE[5] * q + kE[4]) * q + kE[3]) * q + kE[2]) * q + kE[1]) * q;
    if (rng.c * std::fabs(u) > w * std::exp(e - 0.5 * (t * t))) continue;
    x = rng.s + 0.5 * t;
    return x * x;
  }
}

double genchi(Rng& rng, int df) {
  // A df <= 0 is only reported; its half is still passed to gammaStd as the shape.
  if (df <= 0) messageStream(rng) << " genchi(): invalid arg\n";
  return 2.0 * gammaStd(rng, df * 0.5);
}

double signXfer(double num, double sign) {
  // A zero sign, or a num already of the sign's sign, leaves num unchanged.
  if ((sign > 0.0 && num < 0.0) || (sign < 0.0 && num > 0.0)) return -num;
  return num;
}

namespace {
constexpr double kTwoPi = 6.283185307;  // ten digits, as the densities have always used
}  // namespace

double normPdf(double x, double v) {
  // v is the variance: x = 0, v = 1 gives 1 / sqrt(6.283185307), about 0.3989.
  return std::exp(-(x * x) / v * 0.5) / std::sqrt(v * kTwoPi);
}

double logNormConst(double v) {
  return std::log(std::sqrt(v * kTwoPi));
}

double logNormPdf(double x, double v) {
  // Built from logNormConst so that the two agree to the bit.
  return -(x * x) / v * 0.5 - logNormConst(v);
}

}  // namespace numerics
