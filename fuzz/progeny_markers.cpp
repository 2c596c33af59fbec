// The progeny marker file beside the fixture's F1 marker and trait files,
// then every family built from them.
#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzfix::Study study = fuzzfix::loadStudy();
  engine::FamilySource src;
  fuzzfix::require(engine::parseTraits(fuzzfix::kTraits, "pheno.txt", study.ped, src).ok(),
                   "fixture traits");
  if (!engine::parseMarkers(fuzzfix::kF1, "f1.txt", fuzzfix::textOf(data, size), "markers.txt",
                            study.genome.nMarkTot, study.ped, src)
           .ok())
    return 0;
  for (const std::vector<signed char>& family : src.progCode)
    for (signed char code : family)
      fuzzfix::require(code >= -1 && code <= 99, "progeny codes -1 .. 99");
  fuzzfix::buildFamilies(study, src);
  return 0;
}
