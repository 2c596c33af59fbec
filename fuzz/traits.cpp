// The trait file beside the fixture's marker files, then every family built
// from them: an accepted family has a finite mean and a finite variance above 0.
#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzfix::Study study = fuzzfix::loadStudy();
  engine::FamilySource src;
  if (!engine::parseTraits(fuzzfix::textOf(data, size), "pheno.txt", study.ped, src).ok()) return 0;
  fuzzfix::require(src.traits.size() == static_cast<std::size_t>(src.nProgTot),
                   "one value per progeny");
  fuzzfix::require(fuzzfix::allFinite(src.traits), "trait values finite");
  fuzzfix::require(engine::parseMarkers(fuzzfix::kF1, "f1.txt", fuzzfix::kMarkers, "markers.txt",
                                        study.genome.nMarkTot, study.ped, src)
                       .ok(),
                   "fixture marker files");
  fuzzfix::buildFamilies(study, src);
  return 0;
}
