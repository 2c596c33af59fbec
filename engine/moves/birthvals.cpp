// The allele values a birth gives a new QTL (see birthvals.h).
#include "engine/moves/birthvals.h"

#include <cmath>

#include "engine/moves/likelihood.h"
#include "numerics/random.h"

namespace engine {

namespace {

// Lower Cholesky factor of the m x m matrix A (row-major, stride m), in place.
// A is the prior precision plus a sum of outer products, so it is positive
// definite.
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

// Solves L u = b in place (L lower, from cholesky).
void solveLower(const double* L, int m, double* b) {
  for (int i = 0; i < m; ++i) {
    double s = b[i];
    for (int k = 0; k < i; ++k) s -= L[i * m + k] * b[k];
    b[i] = s / L[i * m + i];
  }
}

// Solves L' u = b in place.
void solveUpper(const double* L, int m, double* b) {
  for (int i = m - 1; i >= 0; --i) {
    double s = b[i];
    for (int k = i + 1; k < m; ++k) s -= L[k * m + i] * b[k];
    b[i] = s / L[i * m + i];
  }
}

// Every progeny's trait less its family mean and the effects of every QTL
// but slots t and j (j may be -1), family after family.
void baseResiduals(Chain& ch, int t, int j, double* base) {
  const SamplerState& st = ch.st;
  const Table<double>& pv = st.parVal;
  for (const FamilyData& fam : ch.fams) {
    for (int i = 0; i < fam.nInd; ++i) {
      double e = fam.y[i] - fam.famMean;
      for (int q = 0; q < st.nQTL; ++q) {
        if (q == t || q == j) continue;
        e = e - qtlEffect(fam.qtlGeno[q][i], pv[q], fam.parent1, fam.parent2);
      }
      base[i] = e;
    }
    base += fam.nInd;
  }
}

// birthAlleleValues of slot q on residuals that leave q out: base from
// baseResiduals less the effect of slot other (-1: none) at its current
// values.
double valuesOnResiduals(Chain& ch, int q, bool draw, const double* base, int other) {
  SamplerState& st = ch.st;
  MoveScratch& s = ch.scratch;
  const int nPar = ch.ped.nPar;
  const double v = st.sigQ[q] * st.sigQ[q];
  if (!(v > 0.0)) return 0.0;  // a degenerate prior: the values stay the prior's
  // Dense index of each label in use, in label order, and of each founder's
  // label (-1 for a founder no label lists: its founder value stays as it is
  // and counts as part of the residual). The allele table decides, as it
  // does for the founder values everywhere.
  const AlleleTable& t = st.alleles[q];
  int* idx = s.alIndex.data();
  int* of = s.alFounder.data();
  for (int p = 0; p < nPar; ++p) of[p] = -1;
  int m = 0;
  for (int a = 0; a < nPar; ++a) {
    idx[a] = t.nParOfAl[a] > 0 ? m++ : -1;
    for (int k = 0; k < t.nParOfAl[a]; ++k) of[t.parOfAl[k][a]] = idx[a];
  }

  // Precision P = I / v + sum of x x' / variance, and b = sum of x e / variance,
  // over the progeny, whose residuals e leave QTL q out. Progeny with the
  // same genotype in one family share x, so the sums go by genotype.
  double* P = s.alPrec.data();
  double* b = s.alRhs.data();
  for (int k = 0; k < m * m; ++k) P[k] = 0.0;
  for (int k = 0; k < m; ++k) P[k * m + k] = 1.0 / v, b[k] = 0.0;
  for (const FamilyData& fam : ch.fams) {
    double n[3] = {0.0, 0.0, 0.0};
    double e[3] = {0.0, 0.0, 0.0};
    const int* gq = fam.qtlGeno[q];
    if (other < 0) {
      for (int i = 0; i < fam.nInd; ++i) {
        n[gq[i]] += 1.0;
        e[gq[i]] += base[i];
      }
    } else {
      const int* go = fam.qtlGeno[other];
      const double* pvo = st.parVal[other];
      for (int i = 0; i < fam.nInd; ++i) {
        n[gq[i]] += 1.0;
        e[gq[i]] += base[i] - qtlEffect(go[i], pvo, fam.parent1, fam.parent2);
      }
    }
    base += fam.nInd;
    const double w = 1.0 / residualVariance(st, fam);
    const int a1 = of[fam.parent1];
    const int a2 = of[fam.parent2];
    for (int g = 0; g < 3; ++g) {
      if (n[g] == 0.0) continue;
      double c1 = 2.0 - g, c2 = g;
      if (a1 < 0) e[g] -= n[g] * c1 * st.parVal[q][fam.parent1], c1 = 0.0;
      if (a2 < 0) e[g] -= n[g] * c2 * st.parVal[q][fam.parent2], c2 = 0.0;
      if (a1 < 0 && a2 < 0) continue;
      if (a1 < 0 || a2 < 0) {
        const int a = a1 < 0 ? a2 : a1;
        const double c = c1 + c2;
        P[a * m + a] += w * n[g] * c * c;
        b[a] += w * c * e[g];
      } else if (a1 == a2) {
        const double c = c1 + c2;
        P[a1 * m + a1] += w * n[g] * c * c;
        b[a1] += w * c * e[g];
      } else {
        P[a1 * m + a1] += w * n[g] * c1 * c1;
        P[a2 * m + a2] += w * n[g] * c2 * c2;
        P[a1 * m + a2] += w * n[g] * c1 * c2;
        P[a2 * m + a1] += w * n[g] * c1 * c2;
        b[a1] += w * c1 * e[g];
        b[a2] += w * c2 * e[g];
      }
    }
  }
  cholesky(P, m);
  solveLower(P, m, b);
  solveUpper(P, m, b);  // b is now the conditional mean

  double* val = s.alDev.data();
  if (draw) {
    for (int k = 0; k < m; ++k) val[k] = numerics::normDraw(ch.rng);
    solveUpper(P, m, val);
    for (int a = 0; a < nPar; ++a) {
      if (idx[a] < 0) continue;
      st.alVal[q][a] = b[idx[a]] + val[idx[a]];
      for (int k = 0; k < t.nParOfAl[a]; ++k) st.parVal[q][t.parOfAl[k][a]] = st.alVal[q][a];
    }
  }
  // log proposal - log prior, the 2 pi terms cancelled:
  // sum log L_kk - (d' P d) / 2 + sum value^2 / (2 v) + m log(v) / 2, with
  // d the values less the mean and d' P d = |L' d|^2.
  double priorQuad = 0.0;
  for (int a = 0; a < nPar; ++a) {
    if (idx[a] < 0) continue;
    const double x = st.alVal[q][a];
    val[idx[a]] = x - b[idx[a]];
    priorQuad += x * x / v;
  }
  double quad = 0.0;
  double logDet = 0.0;
  for (int i = 0; i < m; ++i) {
    double r = 0.0;
    for (int k = i; k < m; ++k) r += P[k * m + i] * val[k];
    quad += r * r;
    logDet += std::log(P[i * m + i]);
  }
  return logDet - 0.5 * quad + 0.5 * priorQuad + 0.5 * m * std::log(v);
}

}  // namespace

double birthAlleleValues(Chain& ch, int q, bool draw) {
  double* base = ch.scratch.residAll.data();
  baseResiduals(ch, q, -1, base);
  return valuesOnResiduals(ch, q, draw, base, -1);
}

int valueNeighbour(const SamplerState& st, int t) {
  const int c = st.qtlChr[t];
  const bool left = t > 0 && st.qtlChr[t - 1] == c;
  const bool right = t + 1 < st.nQTL && st.qtlChr[t + 1] == c;
  if (left && right)
    return st.qGenPos[t] - st.qGenPos[t - 1] <= st.qGenPos[t + 1] - st.qGenPos[t] ? t - 1 : t + 1;
  return left ? t - 1 : right ? t + 1 : -1;
}

namespace {

void saveNeighbour(Chain& ch, int j) {
  const int nPar = ch.ped.nPar;
  for (int a = 0; a < nPar; ++a) ch.scratch.alSaveVal[a] = ch.st.alVal[j][a];
  for (int p = 0; p < nPar; ++p) ch.scratch.alSavePar[p] = ch.st.parVal[j][p];
}

// Zeroes the founder values of slot t, whose labels a birth then draws anew.
void zeroFounderValues(Chain& ch, int t) {
  double* pv = ch.st.parVal[t];
  for (int p = 0; p < ch.ped.nPar; ++p) pv[p] = 0.0;
}

}  // namespace

// Both functions read one set of residuals that leave t and j out: the
// traits without t are those residuals less j's effect, and those without
// j are them less t's effect at t's current values.
double deathValues(Chain& ch, int t, int j) {
  double* base = ch.scratch.residAll.data();
  baseResiduals(ch, t, j, base);
  if (j < 0) return valuesOnResiduals(ch, t, false, base, -1);
  const double rA = valuesOnResiduals(ch, j, false, base, t);
  saveNeighbour(ch, j);
  const double rB = valuesOnResiduals(ch, j, true, base, -1);
  const double rT = valuesOnResiduals(ch, t, false, base, j);
  return rT + rA - rB;
}

double birthValues(Chain& ch, int t, int j) {
  double* base = ch.scratch.residAll.data();
  zeroFounderValues(ch, t);  // t's draw below writes its founder values anew
  baseResiduals(ch, t, j, base);
  if (j < 0) return valuesOnResiduals(ch, t, true, base, -1);
  const double rB = valuesOnResiduals(ch, j, false, base, -1);
  saveNeighbour(ch, j);
  const double rT = valuesOnResiduals(ch, t, true, base, j);
  const double rA = valuesOnResiduals(ch, j, true, base, t);
  return rT + rA - rB;
}

void restoreNeighbour(Chain& ch, int j) {
  if (j < 0) return;
  const int nPar = ch.ped.nPar;
  for (int a = 0; a < nPar; ++a) ch.st.alVal[j][a] = ch.scratch.alSaveVal[a];
  for (int p = 0; p < nPar; ++p) ch.st.parVal[j][p] = ch.scratch.alSavePar[p];
}

}  // namespace engine
