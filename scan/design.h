// Haley-Knott regression at every scan position: the trait regressed on the
// expected genotypes (genotype probabilities) within each family.
//
// Family model: each family has its own mean and its own genotype effects
// (one column for a two-genotype cross, two for an F2). Founder model: each
// founder allele has one additive effect shared by all families, on the
// expected number of copies of that founder's allele; within a family only
// the difference between its two parents shows, so the effects are fitted
// summing to zero over each set of founders that families connect.
//
// The null model holds the family means. Everything that depends on the
// genotype probabilities alone is computed once here; a trait vector
// (observed or permuted) then costs one pass over the stored columns.
#pragma once

#include <string>
#include <vector>

#include "scan/data.h"
#include "scan/positions.h"

namespace scan {

enum class Model { family, founder };

struct ScanDesign {
  Model model = Model::family;
  CrossType crossType = CrossType::F2;
  int nPos = 0;                // positions
  int nInd = 0;                // progeny of all families
  int nFam = 0;                // families
  int nPar = 0;                // founders
  int nCols = 0;               // stored columns per progeny and position
  std::vector<int> famStart;   // [nFam + 1] first progeny of each family in the
                               // concatenated order (pedigree, then trait file)
  std::vector<int> parent1;    // [nFam] founders of each family
  std::vector<int> parent2;    // [nFam]
  std::vector<double> x;       // [nPos][nInd][nCols] regressors centred within family:
                               // family model P(second genotype) (and P(third) in an
                               // F2); founder model the expected copies of parent2's allele
  std::vector<double> famInv;  // family model [nPos][nFam][3]: the (pseudo-)inverse of the
                               // family's cross-product matrix, packed (a, b, c) for
                               // [[a, b], [b, c]]; only a used with one column
  std::vector<double> chol;    // founder model [nPos][nPar * (nPar + 1) / 2]: lower
                               // Cholesky factor, packed by rows, of the founder
                               // Laplacian plus one averaging term per connected set
  int nCov = 0;                // covariate terms (0: the family means alone)
  std::vector<double> z;       // [nCov][nInd] covariate columns centred within family
  std::vector<double> zGram;   // [nCov][nCov] cross products of the columns of z
  double rss0 = 0.0;           // residual sum of squares of the null model: the family
                               // means (and the covariates)
};

// Builds the design from the data at the given positions. errorProb is the
// genotyping error probability of the genotype model.
ScanDesign buildDesign(const ScanData& data, const std::vector<Position>& pos, Model model,
                       double errorProb);

// The traits of all families concatenated, each centred on its family mean.
std::vector<double> centredTraits(const ScanData& data);

// Coefficients of the genotype model at a position: nFam * nCols in the
// family model, nPar in the founder model.
int coefCount(const ScanDesign& d);

// The cross products X_j' v of the genotype regressors at position j with a
// vector v over all progeny, coefCount(d) values into out.
void crossProducts(const ScanDesign& d, int j, const double* v, double* out);

// v = A_j^-1 v in place, A_j the (pseudo-)inverse of the regressors' cross
// products at position j as stored (famInv, chol).
void applyInverse(const ScanDesign& d, int j, double* v);

// Effects (as effectsAt gives them) from the coefficients at position j.
std::vector<double> effectsOfCoefficients(const ScanDesign& d, const double* coef);

// Reduction of the residual sum of squares at position j for centred traits
// yc; scratch holds at least 2 * nPar doubles.
double rssReduction(const ScanDesign& d, int j, const double* yc, double* scratch);

// Trait vectors evaluated together by rssReductionBlock.
inline constexpr int kTraitBlock = 8;

// rssReduction at position j of kTraitBlock centred trait vectors at once,
// held interleaved: yb[i * kTraitBlock + b] is progeny i of vector b. Gives
// red[b] exactly as rssReduction gives it for vector b. scratch holds at
// least (nFam + 2) * kTraitBlock + 2 * nPar doubles.
void rssReductionBlock(const ScanDesign& d, int j, const double* yb, double* red, double* scratch);

// LOD = n/2 log10(RSS0 / RSS1) for a reduction of the residual sum of squares.
double lodOf(const ScanDesign& d, double reduction);

// Effects at position j for centred traits yc (a design without covariates). Family model: per
// family the effect of one copy of parent2's allele (additive), and in an F2 also the dominance
// deviation of the heterozygote, as [nFam][2]. Founder model: one effect per founder allele copy,
// [nPar], zero-sum over connected founders.
std::vector<double> effectsAt(const ScanDesign& d, int j, const double* yc);

}  // namespace scan
