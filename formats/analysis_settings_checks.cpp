// The checks of the analysis settings that need more than one entry: run
// lengths, burn-in without a console, and allele numbers against the founders.
#include <cmath>

#include "formats/analysis_settings.h"
#include "numerics/textfmt.h"

namespace formats {

// Division and remainder by thin need thin >= 1. With burnIn 1000 and thin 50 both tests pass (20
// saves). With burnIn 400 the remainder is 0 but 400 / 50 = 8 < 10, so it fails.
Status checkBurnInForBatch(const AnalysisSettings& set, const std::string& source) {
  const std::string burnIn = "Number_of_burnIn_iterations (" + std::to_string(set.burnIn) + ")";
  const std::string thin = "Number_Of_iterations_per_Save (" + std::to_string(set.thin) + ")";
  const std::string noConsole = "; batch mode cannot ask for new values";
  if (set.burnIn % set.thin != 0)
    return Status::failure("  Error in file " + source + ": " + burnIn + " is not a multiple of " +
                           thin + noConsole);
  if (set.burnIn / set.thin < 10)
    return Status::failure("  Error in file " + source + ": " + burnIn + " is less than 10 times " +
                           thin + noConsole);
  return {};
}

Status checkRunLengths(const AnalysisSettings& set, const std::string& source) {
  auto fail = [&](const std::string& text) {
    return Status::failure("  Error in " + source + ": " + text);
  };
  // thin is tested first, so the later comparisons and checkBurnInForBatch can rely on thin >= 1.
  if (set.thin < 1)
    return fail("the iterations per save (thin) must be at least 1, found " +
                std::to_string(set.thin));
  if (set.nIter < set.thin)
    return fail("the total iterations (" + std::to_string(set.nIter) +
                ") must be at least the iterations per save (" + std::to_string(set.thin) + ")");
  const bool qtlAnalysis = set.aTypeOn[kMultiAllelic] != 0 || set.aTypeOn[kFounderAlleles] != 0;
  // The product is taken in long long so it cannot overflow int. With binRes 1 and nIter 50 it is
  // 50 < 100, which fails when either QTL analysis is on.
  if (qtlAnalysis && static_cast<long long>(set.binRes) * set.nIter < 100)
    return fail("the bin width times the total iterations must be at least 100, found " +
                std::to_string(static_cast<long long>(set.binRes) * set.nIter));
  // 100LL widens the product so a large thin cannot overflow; nIter 5000 with thin 60 fails, since
  // 5000 < 6000.
  if (set.saveMCerr == 'y' && set.nIter < 100LL * set.thin)
    return fail("the Monte-Carlo error file needs at least 100 x " + std::to_string(set.thin) +
                " total iterations, found " + std::to_string(set.nIter));
  return {};
}

Status checkAlleleNumbers(const AnalysisSettings& set, int nPar) {
  // With the multi-allelic analysis off, the allele numbers are accepted unread.
  if (set.aTypeOn[kMultiAllelic] == 0) return {};
  for (int q = 0; q < set.nQTL; ++q) {
    const double n = set.nAl[q];
    // The floor test rejects fractional values such as 2.5; with nPar 4 only 1, 2, 3 and 4 pass.
    if (n != std::floor(n) || n < 1.0 || n > nPar)
      return Status::failure("  Error in file " + std::string(kSettingsFile) +
                             ": the allele number of QTL " + std::to_string(q + 1) +
                             " must be a whole number 1 .. " + std::to_string(nPar) +
                             " (the number of founder parents), found " + numerics::fmtG(n));
  }
  return {};
}

}  // namespace formats
