/*
 * Turns the per-parameter R-hat and effective-sample-size rows into the converged flag and a
 * verdict sentence. judgeConvergence clears the flag first, then skips rows where both R-hat and
 * bulk ESS are NaN. It gathers the parameters that fail either limit into two comma-separated
 * lists and joins them into one message.
 */
#include "report/verdict.h"

#include <cmath>

#include "numerics/textfmt.h"

namespace report {

namespace {

std::string num(double x, int decimals) {
  if (std::isnan(x)) return "NA";
  return numerics::fmtFixed(x, decimals);
}

}  // namespace

void judgeConvergence(Report& r) {
  r.converged = false;
  if (r.convergence.empty()) {
    r.verdict = "Convergence not judged: no saved chain values.";
    return;
  }
  std::string highRhat, lowEss;
  int judged = 0;
  for (const ConvergenceRow& c : r.convergence) {
    // A NaN R-hat with a numeric bulk ESS is still judged, and it fails the R-hat test below.
    if (std::isnan(c.rhat) && std::isnan(c.essBulk)) continue;  // constant or too short
    ++judged;
    if (std::isnan(c.rhat) || c.rhat >= kRhatLimit)
      highRhat += (highRhat.empty() ? "" : ", ") + c.parameter + " " + num(c.rhat, 3);
    // fmin returns the other argument when one is NaN, so a bulk ESS of 300 with a NaN tail ESS
    // gives 300 and fails.
    const double ess = std::fmin(c.essBulk, c.essTail);
    if (std::isnan(ess) || ess < kEssLimit)
      lowEss += (lowEss.empty() ? "" : ", ") + c.parameter + " " + num(ess, 0);
  }
  if (judged == 0) {
    r.verdict = "Convergence not judged: the chains are too short or constant.";
    return;
  }
  if (highRhat.empty() && lowEss.empty()) {
    r.converged = true;
    r.verdict =
        "Converged: R-hat below 1.01 and effective sample sizes of at least 400 for every "
        "parameter.";
    return;
  }
  r.verdict = "Not converged:";
  if (!highRhat.empty())
    r.verdict +=
        " R-hat at or above 1.01 (" + highRhat +
        "): the chains disagree, run a longer burn-in and more iterations, or more meta-runs;";
  if (!lowEss.empty())
    r.verdict += " effective sample size below 400 (" + lowEss +
                 "): run more iterations (Number_of_total_iterations);";
  // Each clause ends with ';', and the last one is replaced by '.'.
  r.verdict.pop_back();
  r.verdict += ".";
}

}  // namespace report
