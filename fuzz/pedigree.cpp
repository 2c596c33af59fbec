// The pedigree file as the engine reads it (with its tables and the Stirling
// numbers of the founders), as the simulator reads it, and as the dialogs
// take its head.
#include "formats/pedigree.h"

#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzzfix::textOf(data, size);
  (void)formats::readPedigreeHead(text);
  {
    formats::PedigreeFile ped;
    formats::TokenReader r("pedigree.txt", text, formats::MessageStyle::simulation);
    if (formats::readPedigree(r, ped).ok())
      fuzzfix::require(ped.famSize.size() == static_cast<std::size_t>(ped.nFam),
                       "one size per family");
  }
  engine::Pedigree ped;
  if (!engine::parsePedigree(text, "pedigree.txt", ped).ok()) return 0;
  fuzzfix::require(ped.nFam >= 1 && ped.nPar >= 1 && ped.nPar <= engine::kMaxFounders,
                   "families and founders within range");
  for (int f = 0; f < ped.nFam; ++f)
    fuzzfix::require(ped.famSize[f] >= 0 && ped.parent1[f] >= 0 && ped.parent1[f] < ped.nPar &&
                         ped.parent2[f] >= 0 && ped.parent2[f] < ped.nPar,
                     "family size and parents within range");
  fuzzfix::require(fuzzfix::allFinite(ped.stirling), "Stirling numbers finite");
  return 0;
}
