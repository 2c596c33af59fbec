/*
 * Fits a Haley-Knott regression at every scan position: traits centred within each family are
 * regressed on regressors built from genotype probabilities, and everything that depends on those
 * regressors alone is precomputed. buildDesign runs the genotype chain per family and chromosome
 * and stores the centred columns in x. Then, per position, it either inverts each family's 1×1 or
 * 2×2 cross-product matrix (family model) or Cholesky-factors the founder Laplacian (founder
 * model). rssReduction and rssReductionBlock turn centred trait vectors into sums of squares
 * explained with one pass over x, and lodOf converts these to LODs. crossProducts followed by
 * applyInverse yields coefficients for effectsOfCoefficients.
 */
#include "scan/design.h"

#include <cmath>
#include <numeric>

#include "scan/covariates.h"
#include "scan/genoprob.h"

namespace scan {

namespace {

// A regressor whose centred sum of squares is below this (per progeny)
// carries no information: the family's genotypes are unknown there.
constexpr double kNoInformation = 1e-10;

// Entries of a packed lower triangle of order n; n = 4 gives 10.
std::size_t packedSize(int n) {
  return static_cast<std::size_t>(n) * (n + 1) / 2;
}
// Index of element (r, c), c <= r, in the row-packed lower triangle: rows 0 .. r-1 take r(r+1)/2
// slots, so (2, 1) sits at 3 + 1 = 4.
std::size_t packedAt(int r, int c) {
  return static_cast<std::size_t>(r) * (r + 1) / 2 + c;
}

// Root of the union-find forest holding founder p.
int rootOf(std::vector<int>& up, int p) {
  while (up[p] != p) p = up[p] = up[up[p]];
  return p;
}

// Lower Cholesky factor of the founder Laplacian (edge weight w[f] between
// the parents of family f) plus 1/|C| on every pair of one connected set C.
// The sum is positive definite; solving with it gives the zero-sum solution.
void founderFactor(const ScanDesign& d, const std::vector<double>& w,
                   const std::vector<double>& tol, double* out) {
  const int n = d.nPar;
  std::vector<double> m(static_cast<std::size_t>(n) * n, 0.0);
  std::vector<int> up(n);
  std::iota(up.begin(), up.end(), 0);
  // A family whose parents differ and whose weight passes its tolerance adds w[f] to both
  // diagonals, subtracts it off the diagonal and joins its parents' sets. A family with one
  // founder twice shows no difference between founders. A family below tolerance adds nothing, so
  // founders that only it would join stay in separate sets.
  for (int f = 0; f < d.nFam; ++f) {
    const int a = d.parent1[f], b = d.parent2[f];
    if (a == b || !(w[f] > tol[f])) continue;
    m[static_cast<std::size_t>(a) * n + a] += w[f];
    m[static_cast<std::size_t>(b) * n + b] += w[f];
    m[static_cast<std::size_t>(a) * n + b] -= w[f];
    m[static_cast<std::size_t>(b) * n + a] -= w[f];
    up[rootOf(up, a)] = rootOf(up, b);
  }
  std::vector<int> size(n, 0);
  for (int p = 0; p < n; ++p) ++size[rootOf(up, p)];
  // The Laplacian is singular along each set's indicator vector; adding 1/|C| to every pair in a
  // set fills exactly that direction, and a founder in no informative family becomes its own set
  // with diagonal 1. Example: founders 0 and 1 joined by one family of weight 4 give [[4.5, -3.5],
  // [-3.5, 4.5]].
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q)
      if (rootOf(up, p) == rootOf(up, q))
        m[static_cast<std::size_t>(p) * n + q] += 1.0 / size[rootOf(up, p)];
  // Row-by-row Cholesky into packed storage; a diagonal that rounding drives to zero or below is
  // floored at 1e-300 so the divisions that follow stay finite.
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c <= r; ++c) {
      double s = m[static_cast<std::size_t>(r) * n + c];
      for (int k = 0; k < c; ++k) s -= out[packedAt(r, k)] * out[packedAt(c, k)];
      out[packedAt(r, c)] = r == c ? std::sqrt(std::max(s, 1e-300)) : s / out[packedAt(c, c)];
    }
  }
}

// Solves L L' x = b in place with the packed lower factor L.
void cholSolve(const double* l, int n, double* b) {
  // Forward substitution with L, then back substitution with L', reading L(k, r) for k > r as the
  // transpose's (r, k).
  for (int r = 0; r < n; ++r) {
    double s = b[r];
    for (int k = 0; k < r; ++k) s -= l[packedAt(r, k)] * b[k];
    b[r] = s / l[packedAt(r, r)];
  }
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int k = r + 1; k < n; ++k) s -= l[packedAt(k, r)] * b[k];
    b[r] = s / l[packedAt(r, r)];
  }
}

// Founder right-hand side: b[p] = sum of x * yc over the progeny of the
// families p is parent2 of, minus the same over those it is parent1 of.
void founderRhs(const ScanDesign& d, int j, const double* yc, double* b) {
  for (int p = 0; p < d.nPar; ++p) b[p] = 0.0;
  // The founder model stores one column per progeny, so position j's block starts at j * nInd.
  const double* x = d.x.data() + static_cast<std::size_t>(j) * d.nInd;
  for (int f = 0; f < d.nFam; ++f) {
    double s = 0.0;
    for (int i = d.famStart[f]; i < d.famStart[f + 1]; ++i) s += x[i] * yc[i];
    // Each family adds s and -s, so b sums to zero over every connected set; that is what makes
    // the solve with the augmented matrix return the zero-sum solution.
    b[d.parent2[f]] += s;
    b[d.parent1[f]] -= s;
  }
}

// Cross products u = X_f' yc of family f at position j (one or two columns).
void familyRhs(const ScanDesign& d, int j, int f, const double* yc, double u[2]) {
  // Position j's block starts at j * nInd * nCols, with the columns of one progeny adjacent.
  const double* x = d.x.data() + static_cast<std::size_t>(j) * d.nInd * d.nCols;
  u[0] = u[1] = 0.0;
  for (int i = d.famStart[f]; i < d.famStart[f + 1]; ++i)
    for (int k = 0; k < d.nCols; ++k) u[k] += x[static_cast<std::size_t>(i) * d.nCols + k] * yc[i];
}

}  // namespace

// Concatenated in family order, matching famStart, so yc[i] lines up with progeny i in every
// position's block of x.
std::vector<double> centredTraits(const ScanData& data) {
  std::vector<double> yc;
  for (const ScanFamily& fam : data.fams) {
    double sum = 0.0;
    for (double v : fam.y) sum += v;
    const double mean = sum / static_cast<double>(fam.y.size());
    for (double v : fam.y) yc.push_back(v - mean);
  }
  return yc;
}

ScanDesign buildDesign(const ScanData& data, const std::vector<Position>& pos, Model model,
                       double errorProb) {
  ScanDesign d;
  d.model = model;
  d.crossType = data.crossType;
  d.nPos = static_cast<int>(pos.size());
  d.nFam = static_cast<int>(data.fams.size());
  d.nPar = data.nPar;
  const int nStates = stateCount(data.crossType);
  // Family model: one probability column per non-reference state, since state 0 is absorbed by the
  // family mean, giving one column for two-state crosses and two for an F2. Founder model: a
  // single expected-dose column.
  d.nCols = model == Model::family ? nStates - 1 : 1;
  d.famStart.assign(d.nFam + 1, 0);
  for (int f = 0; f < d.nFam; ++f) {
    d.famStart[f + 1] = d.famStart[f] + static_cast<int>(data.fams[f].y.size());
    d.parent1.push_back(data.fams[f].parent1);
    d.parent2.push_back(data.fams[f].parent2);
  }
  d.nInd = d.famStart[d.nFam];
  d.x.assign(static_cast<std::size_t>(d.nPos) * d.nInd * d.nCols, 0.0);

  // Positions come grouped by chromosome: chrStart[c] .. chrStart[c + 1] - 1 belong to chromosome
  // c, and the chain runs over one chromosome of one family at a time.
  const std::vector<int> chrStart = chromosomeStarts(pos, data.genome.nChr);
  std::vector<double> prob;
  for (int f = 0; f < d.nFam; ++f) {
    const ScanFamily& fam = data.fams[f];
    const int n = static_cast<int>(fam.y.size());
    for (int c = 0; c < data.genome.nChr; ++c) {
      ChainInput in;
      in.crossType = data.crossType;
      in.nInd = n;
      in.errorProb = errorProb;
      for (int j = chrStart[c]; j < chrStart[c + 1]; ++j) {
        in.posCM.push_back(pos[j].cM);
        // A position with no marker, or at a marker where this family's F1 is homozygous (row -1),
        // gets a null observation, so the chain infers it from the flanking markers.
        const int row = pos[j].marker >= 0 ? fam.rowOfMarker[pos[j].marker] : -1;
        in.obs.push_back(row >= 0 ? fam.geno[row] : nullptr);
      }
      genoProbs(in, prob);
      for (int j = chrStart[c]; j < chrStart[c + 1]; ++j) {
        // prob is laid out [position within chromosome][progeny][state].
        const double* p = prob.data() + static_cast<std::size_t>(j - chrStart[c]) * n * nStates;
        double* x = d.x.data() + (static_cast<std::size_t>(j) * d.nInd + d.famStart[f]) * d.nCols;
        for (int i = 0; i < n; ++i) {
          const double* pi = p + static_cast<std::size_t>(i) * nStates;
          double* xi = x + static_cast<std::size_t>(i) * d.nCols;
          if (model == Model::family) {
            for (int k = 0; k < d.nCols; ++k) xi[k] = pi[k + 1];
          } else {
            // Expected copies of parent2's allele: in a BC2 with state probabilities 0.3 and 0.7
            // the dose is 0.3 × 1 + 0.7 × 2 = 1.7.
            double dose = 0.0;
            for (int s = 0; s < nStates; ++s) dose += stateDose(data.crossType, s) * pi[s];
            xi[0] = dose;
          }
        }
        // Centring each column within the family takes the family mean out of the regressors, so
        // the fit needs no per-family intercept and the null model remains the family means.
        for (int k = 0; k < d.nCols; ++k) {
          double sum = 0.0;
          for (int i = 0; i < n; ++i) sum += x[static_cast<std::size_t>(i) * d.nCols + k];
          const double mean = sum / n;
          for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i) * d.nCols + k] -= mean;
        }
      }
    }
  }

  // What depends on the regressors alone: per family cross products.
  if (model == Model::family)
    d.famInv.assign(static_cast<std::size_t>(d.nPos) * d.nFam * 3, 0.0);
  else
    d.chol.assign(static_cast<std::size_t>(d.nPos) * packedSize(d.nPar), 0.0);
  std::vector<double> w(d.nFam), tol(d.nFam);
  for (int j = 0; j < d.nPos; ++j) {
    const double* x = d.x.data() + static_cast<std::size_t>(j) * d.nInd * d.nCols;
    for (int f = 0; f < d.nFam; ++f) {
      double a = 0.0, b = 0.0, c = 0.0;
      for (int i = d.famStart[f]; i < d.famStart[f + 1]; ++i) {
        const double* xi = x + static_cast<std::size_t>(i) * d.nCols;
        a += xi[0] * xi[0];
        if (d.nCols == 2) {
          b += xi[0] * xi[1];
          c += xi[1] * xi[1];
        }
      }
      // The threshold scales with family size: a family of 200 needs a sum of squares above 2e-8.
      tol[f] = kNoInformation * (d.famStart[f + 1] - d.famStart[f]);
      // The founder model has one column, so a is this family's edge weight in the founder
      // Laplacian.
      w[f] = a;
      if (model == Model::founder) continue;
      double* inv = d.famInv.data() + (static_cast<std::size_t>(j) * d.nFam + f) * 3;
      const double trace = a + c;
      const double det = a * c - b * b;
      if (!(trace > tol[f])) continue;  // nothing known: no effect
      if (d.nCols == 1) {
        inv[0] = 1.0 / a;
      } else if (det > 1e-10 * trace * trace) {
        inv[0] = c / det;
        inv[1] = -b / det;
        inv[2] = a / det;
      } else {
        // Rank one: the pseudo-inverse of a matrix of one eigenvalue (the trace).
        inv[0] = a / (trace * trace);
        inv[1] = b / (trace * trace);
        inv[2] = c / (trace * trace);
      }
    }
    if (model == Model::founder)
      founderFactor(d, w, tol, d.chol.data() + static_cast<std::size_t>(j) * packedSize(d.nPar));
  }

  // setCovariates runs before nullResiduals, so the null residuals, and hence rss0, can include
  // the covariate columns.
  setCovariates(data, d);
  const std::vector<double> r0 = nullResiduals(data, d);
  for (double v : r0) d.rss0 += v * v;
  return d;
}

// Both branches return u' A⁺ u, with u the cross products of the regressors with yc: summed over
// each family's 1×1 or 2×2 block, or as b' M⁻¹ b through the founder Cholesky factor.
double rssReduction(const ScanDesign& d, int j, const double* yc, double* scratch) {
  if (d.model == Model::founder) {
    founderRhs(d, j, yc, scratch);
    // alpha = M^-1 b, reduction = b' alpha; solved in a copy kept after b.
    double* alpha = scratch + d.nPar;
    // alpha occupies scratch[nPar .. 2 nPar), hence the 2 * nPar doubles the caller supplies; b
    // stays intact for the final dot product.
    for (int p = 0; p < d.nPar; ++p) alpha[p] = scratch[p];
    cholSolve(d.chol.data() + static_cast<std::size_t>(j) * packedSize(d.nPar), d.nPar, alpha);
    // With founders 0 and 1 joined by one family of weight 4 and cross product s, b = (-s, s) and
    // alpha = (-s/8, s/8). The reduction is s²/4, the same as the family model's s²/a.
    double red = 0.0;
    for (int p = 0; p < d.nPar; ++p) red += scratch[p] * alpha[p];
    return red;
  }
  double red = 0.0;
  for (int f = 0; f < d.nFam; ++f) {
    const double* inv = d.famInv.data() + (static_cast<std::size_t>(j) * d.nFam + f) * 3;
    double u[2];
    familyRhs(d, j, f, yc, u);
    // The quadratic form u' A u written out for a symmetric 2×2 A stored as (a, b, c).
    red += d.nCols == 1
               ? u[0] * u[0] * inv[0]
               : u[0] * (inv[0] * u[0] + inv[1] * u[1]) + u[1] * (inv[1] * u[0] + inv[2] * u[1]);
  }
  return red;
}

void rssReductionBlock(const ScanDesign& d, int j, const double* yb, double* red, double* scratch) {
  constexpr int B = kTraitBlock;
  const double* x = d.x.data() + static_cast<std::size_t>(j) * d.nInd * d.nCols;
  for (int b = 0; b < B; ++b) red[b] = 0.0;
  double* s = scratch;  // [nFam][B] cross products of the founder model
  for (int f = 0; f < d.nFam; ++f) {
    // The sums of familyRhs and founderRhs, in their order, for B vectors
    // side by side.
    double u0[B] = {}, u1[B] = {};
    // Branching once per family keeps the column test out of the inner loop over the B vectors.
    if (d.nCols == 1) {
      for (int i = d.famStart[f]; i < d.famStart[f + 1]; ++i) {
        const double x0 = x[i];
        const double* y = yb + static_cast<std::size_t>(i) * B;
        for (int b = 0; b < B; ++b) u0[b] += x0 * y[b];
      }
    } else {
      for (int i = d.famStart[f]; i < d.famStart[f + 1]; ++i) {
        const double x0 = x[2 * static_cast<std::size_t>(i)];
        const double x1 = x[2 * static_cast<std::size_t>(i) + 1];
        const double* y = yb + static_cast<std::size_t>(i) * B;
        for (int b = 0; b < B; ++b) {
          u0[b] += x0 * y[b];
          u1[b] += x1 * y[b];
        }
      }
    }
    // Here the founder model only records each family's cross products; the founder solve needs
    // every family first.
    if (d.model == Model::founder) {
      for (int b = 0; b < B; ++b) s[static_cast<std::size_t>(f) * B + b] = u0[b];
      continue;
    }
    const double* inv = d.famInv.data() + (static_cast<std::size_t>(j) * d.nFam + f) * 3;
    for (int b = 0; b < B; ++b)
      red[b] += d.nCols == 1 ? u0[b] * u0[b] * inv[0]
                             : u0[b] * (inv[0] * u0[b] + inv[1] * u1[b]) +
                                   u1[b] * (inv[1] * u0[b] + inv[2] * u1[b]);
  }
  if (d.model == Model::family) return;
  // Scratch layout: s takes nFam × B doubles, then rhs and alpha take nPar each.
  double* rhs = scratch + static_cast<std::size_t>(d.nFam) * B;
  double* alpha = rhs + d.nPar;
  const double* l = d.chol.data() + static_cast<std::size_t>(j) * packedSize(d.nPar);
  for (int b = 0; b < B; ++b) {
    for (int p = 0; p < d.nPar; ++p) rhs[p] = 0.0;
    // Same order of additions as founderRhs, so each red[b] matches what rssReduction gives for
    // that vector.
    for (int f = 0; f < d.nFam; ++f) {
      rhs[d.parent2[f]] += s[static_cast<std::size_t>(f) * B + b];
      rhs[d.parent1[f]] -= s[static_cast<std::size_t>(f) * B + b];
    }
    for (int p = 0; p < d.nPar; ++p) alpha[p] = rhs[p];
    cholSolve(l, d.nPar, alpha);
    double sum = 0.0;
    for (int p = 0; p < d.nPar; ++p) sum += rhs[p] * alpha[p];
    // red[b] is overwritten here, so the zeroing at the start only matters for the family model.
    red[b] = sum;
  }
}

double lodOf(const ScanDesign& d, double reduction) {
  // A fit cannot leave less than nothing; rounding may push it there.
  const double rss1 = std::max(d.rss0 - reduction, d.rss0 * 1e-15);
  // Example: n = 100, rss0 = 50 and a reduction of 10 give 50 log10(1.25) ≈ 4.85. A reduction at
  // or above rss0 is capped at 50 × 15 = 750.
  return d.nInd / 2.0 * std::log10(d.rss0 / rss1);
}

int coefCount(const ScanDesign& d) {
  return d.model == Model::founder ? d.nPar : d.nFam * d.nCols;
}

void crossProducts(const ScanDesign& d, int j, const double* v, double* out) {
  if (d.model == Model::founder) {
    founderRhs(d, j, v, out);
    return;
  }
  // out is laid out [nFam][nCols], the order applyInverse and effectsOfCoefficients read.
  for (int f = 0; f < d.nFam; ++f) {
    double u[2];
    familyRhs(d, j, f, v, u);
    for (int k = 0; k < d.nCols; ++k) out[f * d.nCols + k] = u[k];
  }
}

void applyInverse(const ScanDesign& d, int j, double* v) {
  if (d.model == Model::founder) {
    // Because founderRhs sums to zero over each connected set, solving with the augmented matrix
    // yields coefficients summing to zero over each set.
    cholSolve(d.chol.data() + static_cast<std::size_t>(j) * packedSize(d.nPar), d.nPar, v);
    return;
  }
  // A family with no information kept a zero inverse, so its coefficients become 0.
  for (int f = 0; f < d.nFam; ++f) {
    const double* inv = d.famInv.data() + (static_cast<std::size_t>(j) * d.nFam + f) * 3;
    double* u = v + f * d.nCols;
    if (d.nCols == 1) {
      u[0] *= inv[0];
    } else {
      const double b0 = inv[0] * u[0] + inv[1] * u[1];
      const double b1 = inv[1] * u[0] + inv[2] * u[1];
      u[0] = b0;
      u[1] = b1;
    }
  }
}

std::vector<double> effectsOfCoefficients(const ScanDesign& d, const double* coef) {
  if (d.model == Model::founder) return std::vector<double>(coef, coef + d.nPar);
  // Slots a family lacks, such as the dominance slot of a two-state cross, stay NaN.
  std::vector<double> e(static_cast<std::size_t>(d.nFam) * 2, NAN);
  for (int f = 0; f < d.nFam; ++f) {
    if (d.nCols == 1) {
      // Difference of the two genotype means, per copy of parent2's allele.
      const int copies = stateDose(d.crossType, 1) - stateDose(d.crossType, 0);
      e[2 * f] = coef[f] / copies;
    } else {
      const double b1 = coef[2 * f];      // heterozygote minus parent1 homozygote
      const double b2 = coef[2 * f + 1];  // parent2 minus parent1 homozygote
      // Example: genotype means 10, 13 and 14 give b1 = 3 and b2 = 4, hence an additive effect of
      // 2 and a dominance deviation of 1.
      e[2 * f] = b2 / 2.0;
      e[2 * f + 1] = b1 - b2 / 2.0;
    }
  }
  return e;
}

std::vector<double> effectsAt(const ScanDesign& d, int j, const double* yc) {
  // Coefficients A⁺ X' yc, the least-squares fit on the centred regressors; the covariate columns
  // z are not used here.
  std::vector<double> coef(static_cast<std::size_t>(coefCount(d)));
  crossProducts(d, j, yc, coef.data());
  applyInverse(d, j, coef.data());
  return effectsOfCoefficients(d, coef.data());
}

}  // namespace scan
