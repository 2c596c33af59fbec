// Placeholder until the driver is written: an analysis that does nothing.
#include "engine/driver/driver.h"

namespace engine {

AnalysisResult runAnalysis(const AnalysisSettings&, int, int, const GenomeMap&, const Pedigree&,
                           std::vector<FamilyData>&, numerics::Rng&, std::ostream&,
                           const std::filesystem::path&) {
  return {};
}

}  // namespace engine
