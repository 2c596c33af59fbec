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

// The pair sums of a family, 18 numbers in the scratch: n(a, b) at
// 3a + b counts its progeny with genotype a at slot t and b at slot j (b = 0
// without j), and e(a, b) at 9 + 3a + b sums their residuals, the traits
// less the family mean and the effects of every QTL but t and j. Everything
// a birth or death of t next to j weighs depends on the progeny only through
// these numbers, so one pass over the progeny serves every value draw and
// the likelihood ratio of the proposal.
constexpr int kPairSums = 18;  // numbers per family
constexpr int kSumsAt = 9;     // where the residual sums start

// The effects of the three genotypes at a QTL with founder values pv on the
// progeny of fam; all zero without values.
void effects(const FamilyData& fam, const double* pv, double eff[3]) {
  for (int g = 0; g < 3; ++g) eff[g] = pv ? qtlEffect(g, pv, fam.parent1, fam.parent2) : 0.0;
}

// Fills the pair sums of every family for slots t and j (j may be -1). Each
// residual takes the other QTL's effects one QTL after the other in slot
// order, so a birth and the death that reverses it sum the same numbers.
void fillPairSums(Chain& ch, int t, int j) {
  const SamplerState& st = ch.st;
  double* r = ch.scratch.resid.data();
  double* out = ch.scratch.pairSums.data();
  for (const FamilyData& fam : ch.fams) {
    const int nInd = fam.nInd;
    for (int i = 0; i < nInd; ++i) r[i] = fam.y[i] - fam.famMean;
    for (int q = 0; q < st.nQTL; ++q) {
      if (q == t || q == j) continue;
      double eff[3];
      effects(fam, st.parVal[q], eff);
      const int* g = fam.qtlGeno[q];
      for (int i = 0; i < nInd; ++i) r[i] = r[i] - eff[g[i]];
    }
    double* n = out;
    double* e = out + kSumsAt;
    out += kPairSums;
    for (int c = 0; c < kPairSums; ++c) n[c] = 0.0;
    const int* gt = fam.qtlGeno[t];
    if (j < 0) {
      for (int i = 0; i < nInd; ++i) {
        n[3 * gt[i]] += 1.0;
        e[3 * gt[i]] += r[i];
      }
    } else {
      const int* gj = fam.qtlGeno[j];
      for (int i = 0; i < nInd; ++i) {
        const int c = 3 * gt[i] + gj[i];
        n[c] += 1.0;
        e[c] += r[i];
      }
    }
  }
}

// The counts and residual sums of one family by the genotype at slot t (with
// qIsT) or j, from its pair sums; with effOther, the other slot's effects
// (by its genotype) are taken off the residuals.
void genotypeSums(const double* p, bool qIsT, const double* effOther, double n[3], double e[3]) {
  for (int g = 0; g < 3; ++g) n[g] = 0.0, e[g] = 0.0;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      const int g = qIsT ? a : b;
      const int h = qIsT ? b : a;
      const double nab = p[3 * a + b];
      const double eab = p[kSumsAt + 3 * a + b];
      n[g] += nab;
      e[g] += effOther ? eab - nab * effOther[h] : eab;
    }
  }
}

// birthAlleleValues of slot q, which is t (qIsT) or j of the pair sums, on
// residuals that leave q out: the pair sums less the effect of slot other
// (the pair's other slot, or -1: none) at its current values.
double valuesOnResiduals(Chain& ch, int q, bool draw, bool qIsT, int other) {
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
  const double* sums = s.pairSums.data();
  for (const FamilyData& fam : ch.fams) {
    double effOther[3];
    if (other >= 0) effects(fam, st.parVal[other], effOther);
    double n[3], e[3];
    genotypeSums(sums, qIsT, other >= 0 ? effOther : nullptr, n, e);
    sums += kPairSums;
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
  fillPairSums(ch, q, -1);
  return valuesOnResiduals(ch, q, draw, true, -1);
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

// Both functions read one set of pair sums, whose residuals leave t and j
// out: the traits without t are those residuals less j's effect, and those
// without j are them less t's effect at t's current values.
double deathValues(Chain& ch, int t, int j) {
  fillPairSums(ch, t, j);
  if (j < 0) return valuesOnResiduals(ch, t, false, true, -1);
  const double rA = valuesOnResiduals(ch, j, false, false, t);
  saveNeighbour(ch, j);
  const double rB = valuesOnResiduals(ch, j, true, false, -1);
  const double rT = valuesOnResiduals(ch, t, false, true, j);
  return rT + rA - rB;
}

double birthValues(Chain& ch, int t, int j) {
  zeroFounderValues(ch, t);  // t's draw below writes its founder values anew
  fillPairSums(ch, t, j);
  if (j < 0) return valuesOnResiduals(ch, t, true, true, -1);
  const double rB = valuesOnResiduals(ch, j, false, false, -1);
  saveNeighbour(ch, j);
  const double rT = valuesOnResiduals(ch, t, true, true, j);
  const double rA = valuesOnResiduals(ch, j, true, false, t);
  return rT + rA - rB;
}

// With r the residuals that leave t and j out, eA = t's effect + j's effect
// with t and eB = j's effect without t, each progeny adds
// ((r - eB)^2 - (r - eA)^2) / (2 v) = (2 r (eA - eB) + eB^2 - eA^2) / (2 v)
// to log L(with t) - log L(without t); the normal constants cancel. The
// effects depend on the progeny only through their genotypes at t and j, so
// the sum goes over the nine genotype pairs of each family's pair sums.
double pairLogLikRatio(const Chain& ch, int t, int j, const double* jWith, const double* jWithout) {
  const SamplerState& st = ch.st;
  const double* sums = ch.scratch.pairSums.data();
  double total = 0.0;
  for (const FamilyData& fam : ch.fams) {
    double effT[3], effA[3], effB[3];
    effects(fam, st.parVal[t], effT);
    effects(fam, j < 0 ? nullptr : jWith, effA);
    effects(fam, j < 0 ? nullptr : jWithout, effB);
    double d = 0.0;
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) {
        const double eA = effT[a] + effA[b];
        const double eB = effB[b];
        d += 2.0 * sums[kSumsAt + 3 * a + b] * (eA - eB) + sums[3 * a + b] * (eB * eB - eA * eA);
      }
    }
    total += 0.5 * d / residualVariance(st, fam);
    sums += kPairSums;
  }
  return total;
}

void restoreNeighbour(Chain& ch, int j) {
  if (j < 0) return;
  const int nPar = ch.ped.nPar;
  for (int a = 0; a < nPar; ++a) ch.st.alVal[j][a] = ch.scratch.alSaveVal[a];
  for (int p = 0; p < nPar; ++p) ch.st.parVal[j][p] = ch.scratch.alSavePar[p];
}

bool canHandOver(const Chain& ch, int t, int j) {
  const SamplerState& st = ch.st;
  const double nPar = ch.ped.nPar;
  return j >= 0 && st.nAl[t] == nPar && st.nAl[j] == nPar && st.sigQ[j] > 0.0;
}

namespace {

// Adds sign times t's founder values to j's, label by label (every founder
// has a label of its own at j), and returns log prior_j(without t) -
// log prior_j(with t).
double handOver(Chain& ch, int t, int j, double sign) {
  SamplerState& st = ch.st;
  const int nPar = ch.ped.nPar;
  fillPairSums(ch, t, j);
  saveNeighbour(ch, j);
  const int* cnf = st.alCnf[j];
  double before = 0.0, after = 0.0;
  for (int p = 0; p < nPar; ++p) {
    const double x = st.parVal[j][p];
    const double y = x + sign * st.parVal[t][p];
    before += x * x;
    after += y * y;
    st.parVal[j][p] = y;
    st.alVal[j][cnf[p]] = y;
  }
  const double v = st.sigQ[j] * st.sigQ[j];
  // The state with t holds j's values after a split and before a merge.
  const double withT = sign < 0.0 ? after : before;
  const double withoutT = sign < 0.0 ? before : after;
  return 0.5 * (withT - withoutT) / v;
}

}  // namespace

double splitValues(Chain& ch, int t, int j) {
  return handOver(ch, t, j, -1.0);
}

double mergeValues(Chain& ch, int t, int j) {
  return handOver(ch, t, j, 1.0);
}

}  // namespace engine
