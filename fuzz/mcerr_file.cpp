// The Monte-Carlo error file as the report reads it.
#include <sstream>

#include "formats/mcerrfile.h"
#include "fuzz/fixture.h"

// Checks every QTL of every block of an accepted file for one founder value per founder (nPar) of
// its analysis.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(fuzzfix::textOf(data, size));
  std::vector<formats::McErrAnalysis> analyses;
  // A non-empty result is the reader's refusal, which ends the input with 0.
  if (!formats::readMcErrFile(in, analyses).empty()) return 0;
  for (const formats::McErrAnalysis& a : analyses)
    for (const formats::McErrBlock& b : a.blocks)
      for (const formats::McErrQtl& q : b.qtl)
        fuzzfix::require(q.founderValue.size() == static_cast<std::size_t>(a.nPar),
                         "one value per founder");
  return 0;
}
