/*
 * Builds the covariate part of the model from a covariate file. Each term becomes one design
 * column per kept progeny: numeric columns are centred and categorical levels become 0/1
 * indicators. A design whose terms cannot be told apart from the family means is refused.
 * prepareCovariateModel sizes the model's work arrays and sums each family's cross products.
 * applyCovariates subtracts the fitted effects from the observed traits, using the yObs and covX
 * that attachCovariates leaves in each family.
 */
#include "engine/data/covariates.h"

#include <algorithm>
#include <cmath>

namespace engine {

using formats::CovariateColumn;
using formats::CovariateTerm;

void markMissingCovariates(const formats::CovariateFile& file, std::vector<char>& leftOut) {
  // A NaN in any column marks that row left out; rows are indexed the same as the column values.
  leftOut.assign(static_cast<std::size_t>(file.nRow), 0);
  for (const CovariateColumn& col : file.columns)
    for (std::size_t k = 0; k < col.values.size(); ++k)
      if (std::isnan(col.values[k])) leftOut[k] = 1;
}

// Factors a row-major n-by-n matrix as L times its transpose in place, reading and writing only
// the diagonal and lower triangle. A pivot fails when it is not above tol times the largest
// diagonal entry or is not positive, which also catches NaN. Example: lower triangle 1; 1, 1 gives
// L00=1, L10=1, then d=1-1=0, so it returns false.
bool choleskyInPlace(double* a, int n, double tol) {
  double maxDiag = 0.0;
  for (int j = 0; j < n; ++j) maxDiag = std::fmax(maxDiag, a[j * n + j]);
  const double floor = tol * maxDiag;
  for (int j = 0; j < n; ++j) {
    double d = a[j * n + j];
    for (int k = 0; k < j; ++k) d = d - a[j * n + k] * a[j * n + k];
    if (!(d > floor) || !(d > 0.0)) return false;
    const double l = std::sqrt(d);
    a[j * n + j] = l;
    for (int i = j + 1; i < n; ++i) {
      double s = a[i * n + j];
      for (int k = 0; k < j; ++k) s = s - a[i * n + k] * a[j * n + k];
      a[i * n + j] = s / l;
    }
  }
  return true;
}

Status attachCovariates(const formats::CovariateFile& file, const std::string& fileName,
                        const Pedigree& ped, const FamilySource& src, std::vector<FamilyData>& fams,
                        CovariateModel& model) {
  const std::vector<CovariateTerm> terms = formats::covariateTerms(file);
  const int n = static_cast<int>(terms.size());
  model = CovariateModel{};
  model.nCov = n;
  for (const CovariateTerm& t : terms) model.labels.push_back(t.label);

  // A progeny counts only with an observed trait and, when a leftOut list exists, no mark in it.
  auto kept = [&](long long k) {
    return src.traits[static_cast<std::size_t>(k)] != kMissingTrait &&
           (src.leftOut.empty() || src.leftOut[static_cast<std::size_t>(k)] == 0);
  };
  long long nKept = 0;
  // nLeftOut counts only progeny that had a trait but were dropped by leftOut.
  for (long long k = 0; k < src.nProgTot; ++k) {
    if (kept(k))
      ++nKept;
    else if (src.traits[static_cast<std::size_t>(k)] != kMissingTrait)
      ++model.nLeftOut;
  }

  // Numeric columns are centred on their mean over the kept progeny.
  std::vector<double> centre(file.columns.size(), 0.0);
  for (std::size_t j = 0; j < file.columns.size(); ++j) {
    // Categorical columns, and every column when no progeny is kept, keep a centre of 0.
    if (file.columns[j].categorical || nKept == 0) continue;
    double sum = 0.0;
    for (long long k = 0; k < src.nProgTot; ++k)
      if (kept(k)) sum = sum + file.columns[j].values[static_cast<std::size_t>(k)];
    centre[j] = sum / static_cast<double>(nKept);
  }

  // The design rows, and the cross products of the columns with each
  // family's own mean taken out (the part of the design the family means
  // cannot absorb).
  std::vector<double> within(static_cast<std::size_t>(n) * n, 0.0);
  std::vector<double> famSum(static_cast<std::size_t>(n));
  for (int f = 0; f < ped.nFam; ++f) {
    FamilyData& fam = fams[f];
    fam.covX.assign(fam.nInd, n, 0.0);
    const long long start = src.famStart[f];
    // r numbers only the kept progeny, so row r of covX belongs to the r-th kept one in the
    // family.
    int r = 0;
    for (int i = 0; i < ped.famSize[f]; ++i) {
      if (!kept(start + i)) continue;
      const std::size_t k = static_cast<std::size_t>(start + i);
      for (int t = 0; t < n; ++t) {
        const CovariateTerm& term = terms[t];
        const double v = file.columns[term.column].values[k];
        // Example: a numeric value 12 with column mean 10 gives 2. A categorical term of level 3
        // gives 1 for value 3 and 0 for any other value.
        fam.covX[r][t] = term.level < 0 ? v - centre[term.column] : (v == term.level ? 1.0 : 0.0);
      }
      ++r;
    }
    // yObs keeps the observed traits, since applyCovariates rebuilds y from it.
    fam.yObs = fam.y;
    std::fill(famSum.begin(), famSum.end(), 0.0);
    for (int i = 0; i < fam.nInd; ++i)
      for (int a = 0; a < n; ++a) famSum[a] += fam.covX[i][a];
    // Only the lower triangle, b <= a, of within is summed, which is all choleskyInPlace reads.
    for (int i = 0; i < fam.nInd; ++i)
      for (int a = 0; a < n; ++a)
        for (int b = 0; b <= a; ++b)
          within[static_cast<std::size_t>(a) * n + b] +=
              (fam.covX[i][a] - famSum[a] / fam.nInd) * (fam.covX[i][b] - famSum[b] / fam.nInd);
  }
  prepareCovariateModel(model, fams);
  // Pivots are taken in term order, so the first term that fails depends on
  // the family means and the terms before it.
  for (int m = 1; m <= n; ++m) {
    // Each leading m-by-m block is factored on its own, so the first m that fails names term m-1.
    // Example: a term constant within every family has zero deviation from its family means, so
    // its diagonal entry stays 0 and it is refused.
    std::vector<double> lead(static_cast<std::size_t>(m) * m);
    for (int a = 0; a < m; ++a)
      for (int b = 0; b < m; ++b) lead[static_cast<std::size_t>(a) * m + b] = within[a * n + b];
    if (!choleskyInPlace(lead.data(), m, 1e-10))
      return Status::failure("  Error in file " + fileName + ": the covariate term " +
                             model.labels[m - 1] + " cannot be told apart from the family means" +
                             (m > 1 ? " and the terms before it" : "") +
                             " among the progeny kept in the analysis");
  }
  return {};
}

// Sets every work array to zeros, sized by nCov and the number of families, and sets factorValid
// to false. gram holds one n-by-n block per family of raw, uncentred cross products of covX, lower
// triangle only.
void prepareCovariateModel(CovariateModel& model, const std::vector<FamilyData>& fams) {
  const int n = model.nCov;
  const std::size_t n2 = static_cast<std::size_t>(n) * n;
  model.beta.assign(static_cast<std::size_t>(n), 0.0);
  model.prec.assign(n2, 0.0);
  model.factorVar.assign(fams.size(), 0.0);
  model.factorValid = false;
  model.rhs.assign(static_cast<std::size_t>(n), 0.0);
  model.z.assign(static_cast<std::size_t>(n), 0.0);
  model.gram.assign(fams.size() * n2, 0.0);
  for (std::size_t f = 0; f < fams.size(); ++f) {
    double* g = model.gram.data() + f * n2;
    for (int i = 0; i < fams[f].nInd; ++i) {
      const double* x = fams[f].covX[i];
      for (int a = 0; a < n; ++a)
        for (int b = 0; b <= a; ++b) g[a * n + b] = g[a * n + b] + x[a] * x[b];
    }
  }
}

void applyCovariates(const CovariateModel& model, std::vector<FamilyData>& fams) {
  const int n = model.nCov;
  const double* beta = model.beta.data();
  // Each progeny's value takes its terms in effect order; the progeny are
  // independent, so the loops run effect by effect over all of them.
  for (FamilyData& fam : fams) {
    if (fam.nInd == 0) continue;
    double* __restrict y = fam.y.data();
    const double* __restrict yObs = fam.yObs.data();
    // covX is read as one row-major block from row 0, x[i*n+a] standing for covX[i][a], so its
    // rows must lie back to back.
    const double* __restrict x = fam.covX[0];
    // y is rebuilt from yObs on each call, so repeated calls with a new beta do not build on an
    // earlier result.
    for (int i = 0; i < fam.nInd; ++i) y[i] = yObs[i];
    for (int a = 0; a < n; ++a) {
      const double ba = beta[a];
      for (int i = 0; i < fam.nInd; ++i) y[i] = y[i] - x[i * n + a] * ba;
    }
  }
}

}  // namespace engine
