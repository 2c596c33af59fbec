// Covariates in the model: the trial's design (block, sex, batch, a numeric
// measurement ...) as fixed effects shared by all families,
//
//   y = family mean + sum_j beta_j x_ij + QTL effects + residual.
//
// A numeric covariate enters centred on its mean over the progeny kept in
// the likelihood; a categorical one by treatment contrasts, one 0/1 column
// per level after the reference. Progeny with a missing covariate value are
// left out of the likelihood, as a progeny with a missing trait is.
//
// The moves all work on FamilyData::y. With covariates in the model y holds
// the observed trait minus the covariate part x_i . beta, so every move that
// evaluates the likelihood sees the covariate part of the mean; only the draw
// of beta and the refresh of y after it know about covariates.
#pragma once

#include <string>
#include <vector>

#include "engine/data/family.h"
#include "engine/data/status.h"
#include "formats/covariates.h"

namespace engine {

// The covariate part of the model of one run, shared by its analyses.
struct CovariateModel {
  int nCov = 0;                     // design columns (terms), >= 1 when the model has any
  std::vector<std::string> labels;  // [nCov] term labels: "NAME" or "NAME:LEVEL"
  std::vector<double> beta;         // [nCov] current effects; 0 at the start of a meta-run
  long long nLeftOut = 0;           // progeny with an observed trait left out for a
                                    // missing covariate value
  std::vector<double> gram;         // [nFam][nCov*nCov] sum over each family's progeny of
                                    // x_i x_i' (lower triangle, row-major); fixed by the data
  std::vector<double> prec;         // [nCov*nCov] precision matrix, then its Cholesky
                                    // factor (lower triangle, row-major)
  std::vector<double> factorVar;    // [nFam] residual variance of each family the factor
                                    // in prec was formed with
  bool factorValid = false;         // prec holds the factor for factorVar
  std::vector<double> rhs;          // [nCov] scratch: weighted cross products, then mean
  std::vector<double> z;            // [nCov] scratch: standard normal deviates
};

// Marks, for every progeny of the file (trait-file order), whether one of its
// covariate values is missing: leftOut[k] = 1 then, else 0.
void markMissingCovariates(const formats::CovariateFile& file, std::vector<char>& leftOut);

// Sets up the model's design after every family has been read with
// src.leftOut in place: fam.covX, fam.yObs (and y = yObs) for every family,
// the labels, beta = 0, nLeftOut and the scratch. Refuses (naming fileName)
// a design whose columns, once each family's own mean is taken out, are not
// linearly independent: an effect the data cannot tell apart from the family
// means or from the other covariates.
Status attachCovariates(const formats::CovariateFile& file, const std::string& fileName,
                        const Pedigree& ped, const FamilySource& src, std::vector<FamilyData>& fams,
                        CovariateModel& model);

// Sizes the model's scratch for nCov effects and sums each family's cross
// products (gram) from fam.covX; beta starts at 0. REQUIRES: nCov, covX set.
void prepareCovariateModel(CovariateModel& model, const std::vector<FamilyData>& fams);

// y = yObs - covX . beta for every progeny of every family. Allocates nothing.
void applyCovariates(const CovariateModel& model, std::vector<FamilyData>& fams);

// Cholesky factor of the symmetric n x n matrix a (row-major, lower triangle
// read), in place; false when it is not positive definite (a pivot at or
// below tol times the largest diagonal entry). Allocates nothing.
bool choleskyInPlace(double* a, int n, double tol);

}  // namespace engine
