// The lines the driver writes into the result files: chain-file header and
// rows, Monte-Carlo error header and block lines, and the per-analysis lines
// of the QTL intensity and variance files. Each function returns the text
// with its line ends; the driver does the file handling.
//
// Numbers are truncated toward zero to 2 or 4 decimals, printed in general
// format with 6 significant digits and right-justified in fixed fields.
#pragma once

#include <string>
#include <vector>

#include "engine/data/covariates.h"
#include "engine/data/model.h"
#include "engine/data/settings.h"
#include "engine/driver/posterior.h"

namespace engine {

// Chain file header of analysis type aType; with cov, the covariate terms
// end it.
std::string chainHeader(const AnalysisSettings& set, AnalysisType aType, int nPar, int nFam,
                        const CovariateModel* cov = nullptr);

// The chain file rows of one saved sample at iteration it: one row for type
// 0, one row per QTL otherwise (the total log likelihood alone when there is
// no QTL); with cov, the first row ends with the covariate effects.
std::string chainRows(const AnalysisSettings& set, AnalysisType aType, int it, int nPar,
                      const SamplerState& st, const std::vector<FamilyData>& fams,
                      const CovariateModel* cov = nullptr);

// The header an analysis appends to the Monte-Carlo error file.
std::string mcErrHeader(AnalysisType aType, int nPar);

// The lines of one completed block: block means over nb saved samples.
std::string mcErrBlock(const AnalysisSettings& set, AnalysisType aType, int nPar, int nQTL,
                       const Posterior& post, int nb);

// The line an analysis appends to the intensity file of chromosome c:
// bin counts per 100 cM, count / ((binRes x nIter) / 100) with an integer
// divisor, for the bins trunc(chrLen / binRes) that the header labels.
std::string intensityLine(AnalysisType aType, const Posterior& post, int c, double chrLen,
                          int binRes, int nIter);

// The line an analysis appends to the variance file of chromosome c: the
// mean variance share of each bin (0 for a bin that never held a QTL).
std::string varianceLine(AnalysisType aType, const Posterior& post, int c, double chrLen,
                         int binRes);

}  // namespace engine
