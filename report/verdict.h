// The one-line convergence verdict.
#pragma once

#include "report/report.h"

namespace report {

// Every diagnosed parameter must reach these for the chains to count as
// converged (the thresholds Vehtari et al. recommend).
inline constexpr double kRhatLimit = 1.01;
inline constexpr double kEssLimit = 400;

// Sets report.converged and report.verdict from report.convergence: which
// parameters fail and what to run longer.
void judgeConvergence(Report& report);

}  // namespace report
