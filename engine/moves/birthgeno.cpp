// A birth that fits its genotypes to the traits (see birthgeno.h).
#include "engine/moves/birthgeno.h"

#include <algorithm>
#include <cmath>

#include "engine/moves/birthvals.h"
#include "engine/moves/likelihood.h"
#include "numerics/random.h"

namespace engine {

namespace {

// Refinements of the genotype weights behind the values' proposal: the
// mean is fitted with the flank weights, then again with the weights of
// each progeny's genotype given its trait at that mean, this many times.
constexpr int kRefinements = 2;

// Whether the cross gives code g at all.
bool codeAllowed(CrossType crossType, int g) {
  switch (crossType) {
    case CrossType::BC1:
      return g != 2;
    case CrossType::BC2:
      return g != 0;
    case CrossType::F2:
      return true;
    default:  // DHL and RIL
      return g != 1;
  }
}

int codeIndex(char c) {
  return c == '0' ? 0 : c == '1' ? 1 : c == '2' ? 2 : 3;
}

// Every progeny's normalised flank weights at slot t into W (three per
// progeny, family after family); codes the cross does not give weigh 0, and
// a row of no weight at all becomes uniform on the codes the cross gives, as
// the genotype draw does.
void flankWeightsAt(const Chain& ch, int t, double* W) {
  const SamplerState& st = ch.st;
  const CrossType crossType = ch.set.crossType;
  const int c = st.qtlChr[t];
  const int qFirst = firstQtlOf(c, st.nQtlPerChr.data());
  for (const FamilyData& fam : ch.fams) {
    FlankRef left, right;
    qtlFlankRefs(fam, c, t, st.qDist.data(), qFirst, qFirst + st.nQtlPerChr[c] - 1, left, right);
    const FlankGeometry geo =
        flankGeometry(Flank{left.kind != FlankRef::kNone, '8', left.pos},
                      Flank{right.kind != FlankRef::kNone, '8', right.pos}, st.qDist[t]);
    double cell[4][4][3];
    bool ready[4][4] = {};
    for (int i = 0; i < fam.nInd; ++i) {
      const char cL = resolveFlank(fam, left, i).code;
      const char cR = resolveFlank(fam, right, i).code;
      const int a = codeIndex(cL), b = codeIndex(cR);
      if (!ready[a][b]) {
        double* w = cell[a][b];
        flankWeights(crossType, geo, cL, cR, w);
        double s = 0.0;
        for (int g = 0; g < 3; ++g) {
          if (!codeAllowed(crossType, g) || !(w[g] > 0.0)) w[g] = 0.0;
          s += w[g];
        }
        if (!(s > 0.0)) {
          s = 0.0;
          for (int g = 0; g < 3; ++g) s += w[g] = codeAllowed(crossType, g) ? 1.0 : 0.0;
        }
        for (int g = 0; g < 3; ++g) w[g] /= s;
        ready[a][b] = true;
      }
      for (int g = 0; g < 3; ++g) W[3 * i + g] = cell[a][b][g];
    }
    W += 3 * fam.nInd;
  }
}

// Log trait weights lw[g] = -(e - effect_g)^2 / (2 v) of the codes of
// weight w[g] > 0 (others -inf), less their largest; returns that largest.
double logTraitWeights(double e, const double* effect, const double* w, double half,
                       double* lw) {
  double top = -HUGE_VAL;
  for (int g = 0; g < 3; ++g) {
    const double d = e - effect[g];
    lw[g] = w[g] > 0.0 ? -d * d * half : -HUGE_VAL;
    top = std::max(top, lw[g]);
  }
  for (int g = 0; g < 3; ++g) lw[g] -= top;
  return top;
}

// Dense index of each label in use at slot t into idx and of each founder's
// label into of (-1 for none); returns the number of labels in use.
int labelIndex(const Chain& ch, int t, int* idx, int* of) {
  const AlleleTable& tab = ch.st.alleles[t];
  const int nPar = ch.ped.nPar;
  for (int p = 0; p < nPar; ++p) of[p] = -1;
  int m = 0;
  for (int a = 0; a < nPar; ++a) {
    idx[a] = tab.nParOfAl[a] > 0 ? m++ : -1;
    for (int k = 0; k < tab.nParOfAl[a]; ++k) of[tab.parOfAl[k][a]] = idx[a];
  }
  return m;
}

// The precision P (m x m) and right-hand side b of t's values with each
// progeny's genotype averaged over weights pi_i(g): W_i(g) with mean null,
// else W_i(g) L_i(g | the founder values mean). Founders of no label keep
// their value at t (fixed) and count as part of the residual.
void normalEquations(const Chain& ch, int t, const double* e, const double* W, const int* of,
                     int m, double v, const double* mean, double* P, double* b) {
  const SamplerState& st = ch.st;
  const double* fixed = st.parVal[t];
  for (int k = 0; k < m * m; ++k) P[k] = 0.0;
  for (int k = 0; k < m; ++k) P[k * m + k] = 1.0 / v, b[k] = 0.0;
  for (const FamilyData& fam : ch.fams) {
    const double var = residualVariance(st, fam);
    const double w = 1.0 / var;
    double n[3] = {0.0, 0.0, 0.0};
    double s[3] = {0.0, 0.0, 0.0};
    if (mean == nullptr) {
      for (int i = 0; i < fam.nInd; ++i) {
        for (int g = 0; g < 3; ++g) n[g] += W[3 * i + g], s[g] += W[3 * i + g] * e[i];
      }
    } else {
      double effect[3];
      for (int g = 0; g < 3; ++g) effect[g] = qtlEffect(g, mean, fam.parent1, fam.parent2);
      const double half = 0.5 * w;
      for (int i = 0; i < fam.nInd; ++i) {
        double lw[3], pi[3];
        logTraitWeights(e[i], effect, W + 3 * i, half, lw);
        double z = 0.0;
        for (int g = 0; g < 3; ++g) z += pi[g] = W[3 * i + g] * std::exp(lw[g]);
        for (int g = 0; g < 3; ++g) n[g] += pi[g] / z, s[g] += pi[g] / z * e[i];
      }
    }
    e += fam.nInd;
    W += 3 * fam.nInd;
    const int a1 = of[fam.parent1];
    const int a2 = of[fam.parent2];
    for (int g = 0; g < 3; ++g) {
      if (n[g] == 0.0) continue;
      double c1 = 2.0 - g, c2 = g;
      if (a1 < 0) s[g] -= n[g] * c1 * fixed[fam.parent1], c1 = 0.0;
      if (a2 < 0) s[g] -= n[g] * c2 * fixed[fam.parent2], c2 = 0.0;
      if (a1 >= 0) {
        P[a1 * m + a1] += w * n[g] * c1 * c1;
        b[a1] += w * c1 * s[g];
      }
      if (a2 >= 0) {
        P[a2 * m + a2] += w * n[g] * c2 * c2;
        b[a2] += w * c2 * s[g];
      }
      if (a1 >= 0 && a2 >= 0) {
        P[a1 * m + a2] += w * n[g] * c1 * c2;
        P[a2 * m + a1] += w * n[g] * c1 * c2;
      }
    }
  }
}

// Lower Cholesky factor of the m x m positive definite A, in place.
void cholesky(double* A, int m) {
  for (int j = 0; j < m; ++j) {
    double d = A[j * m + j];
    for (int k = 0; k < j; ++k) d -= A[j * m + k] * A[j * m + k];
    const double l = std::sqrt(d);
    A[j * m + j] = l;
    for (int i = j + 1; i < m; ++i) {
      double s = A[i * m + j];
      for (int k = 0; k < j; ++k) s -= A[i * m + k] * A[j * m + k];
      A[i * m + j] = s / l;
    }
  }
}

// Solves L L' u = b in place.
void solveBoth(const double* L, int m, double* b) {
  for (int i = 0; i < m; ++i) {
    double s = b[i];
    for (int k = 0; k < i; ++k) s -= L[i * m + k] * b[k];
    b[i] = s / L[i * m + i];
  }
  for (int i = m - 1; i >= 0; --i) {
    double s = b[i];
    for (int k = i + 1; k < m; ++k) s -= L[k * m + i] * b[k];
    b[i] = s / L[i * m + i];
  }
}

// log q(v) - log prior(v) of t's values in the state, with the factor L of
// q's precision and its mean; with draw, v is drawn first.
double valuePart(Chain& ch, int t, bool draw, const int* idx, int m, double v, const double* L,
                 const double* mu) {
  SamplerState& st = ch.st;
  const AlleleTable& tab = st.alleles[t];
  const int nPar = ch.ped.nPar;
  double* dev = ch.scratch.alDev.data();
  if (draw) {
    for (int k = 0; k < m; ++k) dev[k] = numerics::normDraw(ch.rng);
    for (int i = m - 1; i >= 0; --i) {  // L' d = z: d has covariance P^-1
      double s = dev[i];
      for (int k = i + 1; k < m; ++k) s -= L[k * m + i] * dev[k];
      dev[i] = s / L[i * m + i];
    }
    for (int a = 0; a < nPar; ++a) {
      if (idx[a] < 0) continue;
      st.alVal[t][a] = mu[idx[a]] + dev[idx[a]];
      for (int k = 0; k < tab.nParOfAl[a]; ++k) st.parVal[t][tab.parOfAl[k][a]] = st.alVal[t][a];
    }
  }
  // sum log L_kk - |L' d|^2 / 2 + sum value^2 / (2 v) + m log(v) / 2, with d
  // the values less the mean (the 2 pi terms cancel).
  double priorQuad = 0.0;
  for (int a = 0; a < nPar; ++a) {
    if (idx[a] < 0) continue;
    const double x = st.alVal[t][a];
    dev[idx[a]] = x - mu[idx[a]];
    priorQuad += x * x / v;
  }
  double quad = 0.0, logDet = 0.0;
  for (int i = 0; i < m; ++i) {
    double r = 0.0;
    for (int k = i; k < m; ++k) r += L[k * m + i] * dev[k];
    quad += r * r;
    logDet += std::log(L[i * m + i]);
  }
  return logDet - 0.5 * quad + 0.5 * priorQuad + 0.5 * m * std::log(v);
}

// sum_i log L_i(g_i | v) - log Z_i(v) at t's founder values; with draw, each
// g_i is drawn first from W_i(g) L_i(g | v) / Z_i(v), one uniform per
// progeny in progeny order.
double genotypePart(Chain& ch, int t, bool draw, const double* e, const double* W) {
  const SamplerState& st = ch.st;
  const CrossType crossType = ch.set.crossType;
  const double* pv = st.parVal[t];
  double sum = 0.0;
  for (FamilyData& fam : ch.fams) {
    const double half = 0.5 / residualVariance(st, fam);
    double effect[3];
    for (int g = 0; g < 3; ++g) effect[g] = qtlEffect(g, pv, fam.parent1, fam.parent2);
    int* gq = fam.qtlGeno[t];
    for (int i = 0; i < fam.nInd; ++i) {
      const double* w = W + 3 * i;
      double lw[3], p[3];
      const double top = logTraitWeights(e[i], effect, w, half, lw);
      double z = 0.0;
      for (int g = 0; g < 3; ++g) z += p[g] = w[g] * std::exp(lw[g]);
      if (draw) gq[i] = drawQtlGeno(crossType, p[0], p[1], p[2], numerics::unifDraw(ch.rng));
      // log Z_i = top + log z. The trait weight is that of the code in
      // place, also of one of flank weight 0 (which a death's state may
      // hold: both the target and the proposal give it 0).
      const double d = e[i] - effect[gq[i]];
      sum += -d * d * half - (top + std::log(z));
    }
    e += fam.nInd;
    W += 3 * fam.nInd;
  }
  return sum;
}

}  // namespace

double birthGenoOnResiduals(Chain& ch, int t, bool draw, const double* base, int other) {
  SamplerState& st = ch.st;
  MoveScratch& s = ch.scratch;
  const int nPar = ch.ped.nPar;
  // e: the residuals without t.
  double* e = s.bornResid.data();
  {
    const double* b = base;
    double* out = e;
    for (const FamilyData& fam : ch.fams) {
      if (other < 0) {
        for (int i = 0; i < fam.nInd; ++i) out[i] = b[i];
      } else {
        const int* go = fam.qtlGeno[other];
        const double* pvo = st.parVal[other];
        for (int i = 0; i < fam.nInd; ++i)
          out[i] = b[i] - qtlEffect(go[i], pvo, fam.parent1, fam.parent2);
      }
      b += fam.nInd;
      out += fam.nInd;
    }
  }
  double* W = s.bornFlank.data();
  flankWeightsAt(ch, t, W);

  double r = 0.0;
  const double v = st.sigQ[t] * st.sigQ[t];
  if (v > 0.0) {  // else the values stay the prior's, which is a point
    int* idx = s.alIndex.data();
    int* of = s.alFounder.data();
    const int m = labelIndex(ch, t, idx, of);
    double* P = s.alPrec.data();
    double* mu = s.alRhs.data();
    double* meanPar = s.bornPar.data();
    for (int k = 0; k <= kRefinements; ++k) {
      normalEquations(ch, t, e, W, of, m, v, k == 0 ? nullptr : meanPar, P, mu);
      cholesky(P, m);
      solveBoth(P, m, mu);
      for (int p = 0; p < nPar; ++p) meanPar[p] = of[p] < 0 ? st.parVal[t][p] : mu[of[p]];
    }
    r += valuePart(ch, t, draw, idx, m, v, P, mu);
  }
  return r + genotypePart(ch, t, draw, e, W);
}

// Both read one set of residuals that leave t and j out (see birthvals.cpp).
double deathGenoValues(Chain& ch, int t, int j) {
  double* base = ch.scratch.residAll.data();
  baseResiduals(ch, t, j, base);
  if (j < 0) return birthGenoOnResiduals(ch, t, false, base, -1);
  const double rA = valuesOnResiduals(ch, j, false, base, t);
  saveNeighbour(ch, j);
  const double rB = valuesOnResiduals(ch, j, true, base, -1);
  const double rT = birthGenoOnResiduals(ch, t, false, base, j);
  return rT + rA - rB;
}

double birthGenoValues(Chain& ch, int t, int j) {
  double* base = ch.scratch.residAll.data();
  zeroFounderValues(ch, t);  // t's draw below writes its founder values anew
  baseResiduals(ch, t, j, base);
  if (j < 0) return birthGenoOnResiduals(ch, t, true, base, -1);
  const double rB = valuesOnResiduals(ch, j, false, base, -1);
  saveNeighbour(ch, j);
  const double rT = birthGenoOnResiduals(ch, t, true, base, j);
  const double rA = valuesOnResiduals(ch, j, true, base, t);
  return rT + rA - rB;
}

}  // namespace engine
