// The simulator's allele value file and allele configuration file (three
// QTL with 3, 2 and 3 alleles, three founders); the same bytes go to both.
#include "formats/allelefiles.h"
#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace formats;
  const std::string text = fuzzfix::textOf(data, size);
  const std::vector<int>& counts = fuzzfix::kAlleleCounts;
  {
    AlleleTables t;
    sizeAlleleTables(counts, fuzzfix::kAlleleFounders, t);
    TokenReader r("logAV.txt", text, MessageStyle::simulation);
    if (readAlleleValues(r, counts, t))
      fuzzfix::require(fuzzfix::allFinite(t.value), "allele values finite");
  }
  AlleleTables t;
  sizeAlleleTables(counts, fuzzfix::kAlleleFounders, t);
  TokenReader r("logPAV.txt", text, MessageStyle::simulation);
  if (!readConfiguration(r, counts, t)) return 0;
  for (int q = 0; q < static_cast<int>(counts.size()); ++q)
    for (int p = 0; p < t.nPar; ++p)
      fuzzfix::require(t.cnf(q, p) >= 0 && t.cnf(q, p) < counts[q], "allele index within range");
  return 0;
}
