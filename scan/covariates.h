// Additive covariates in the scan: the trial's design (block, sex, batch, a
// numeric measurement ...) fitted beside the family means in the null model
// and in the model at every position, with effects shared by all families.
//
// The covariate columns Z are centred within each family (the family means
// absorb the rest). The null model's residuals are r0 = yc - Z G^-1 Z' yc
// with G = Z'Z. At a position with genotype regressors X (centred within
// family, cross products A = X'X held by the design), the reduction of the
// residual sum of squares by X beyond the family means and Z is
//
//   u' A^-1 u + w' H^-1 w,   u = X' r0,  B = X' Z,  w = B' A^-1 u,
//                            H = G - B' A^-1 B,
//
// (the inverse of X's cross products once Z is taken out, by the Woodbury
// identity), so the per-family and per-founder structure of A is kept and
// only a covariate-sized system is solved at each position.
#pragma once

#include <vector>

#include "scan/data.h"
#include "scan/design.h"

namespace scan {

// Fills d.nCov, d.z and d.zGram from the data's covariate rows (nothing
// without covariates). REQUIRES: d.famStart, d.nInd set.
void setCovariates(const ScanData& data, ScanDesign& d);

// The residuals of the null model: centredTraits(data) without covariates,
// and with them the centred traits less their regression on d.z.
std::vector<double> nullResiduals(const ScanData& data, const ScanDesign& d);

// Working space of rssReductionCov, sized once per thread.
struct CovScratch {
  std::vector<double> u;     // [K] X' r
  std::vector<double> b;     // [nCov][K] X' z_t
  std::vector<double> c;     // [nCov][K] A^-1 X' z_t
  std::vector<double> h;     // [nCov][nCov] H, then its factor
  std::vector<double> w;     // [nCov] w = B' A^-1 u
  std::vector<double> x;     // [nCov] H^-1 w
  std::vector<double> coef;  // [K] the genotype coefficients
};
CovScratch covScratch(const ScanDesign& d);

// Reduction of the residual sum of squares at position j for null residuals
// r with covariate columns z ([nCov][nInd], rows matching r; d.z itself, or
// the same rows permuted together with r). Leaves the genotype coefficients
// in s.coef. Allocates nothing.
double rssReductionCov(const ScanDesign& d, int j, const double* r, const double* z, CovScratch& s);

// Solves h x = w in place (x overwrites w) for a symmetric positive
// semi-definite n x n matrix h (row-major, lower triangle read; overwritten
// by its factor). Directions whose pivot falls to floor or below are
// dropped: x has no part along them. Allocates nothing.
void solveSemiDefinite(double* h, int n, double* w, double floor);

}  // namespace scan
