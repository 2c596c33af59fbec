// The F1 marker file beside the fixture's progeny marker and trait files,
// then every family built from them.
#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzfix::Study study = fuzzfix::loadStudy();
  engine::FamilySource src;
  fuzzfix::require(engine::parseTraits(fuzzfix::kTraits, "pheno.txt", study.ped, src).ok(),
                   "fixture traits");
  if (!engine::parseMarkers(fuzzfix::textOf(data, size), "f1.txt", fuzzfix::kMarkers, "markers.txt",
                            study.genome.nMarkTot, study.ped, src)
           .ok())
    return 0;
  for (int code : src.f1Code) fuzzfix::require(code >= 0 && code <= 99, "F1 codes 0 .. 99");
  fuzzfix::buildFamilies(study, src);
  return 0;
}
