// The extension entries of the simulation parameter file: one rule per entry
// for the reader, one line per entry for the writer. None are defined yet, so
// any entry after the QTL variances is refused by name.
#include "formats/extensions.h"
#include "formats/simuparams.h"

namespace formats {

bool readSimuExtensions(TokenReader& r, SimulationParams& p) {
  (void)p;  // the rules below store into p.ext
  const std::vector<ExtensionRule> rules = {};
  return readExtensions(r, rules).ok();
}

std::string simuExtensionsText(const SimulationExtensions& ext) {
  (void)ext;
  return {};
}

}  // namespace formats
