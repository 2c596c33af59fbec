// A chain values file as the chain viewer reads it: the file, then the count,
// label, trace and running mean of the chains of every parameter it offers.
#include <algorithm>
#include <sstream>

#include "formats/chainfile.h"
#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(fuzzfix::textOf(data, size));
  ChainFile file;
  if (!readChainFile(in, file).empty()) return 0;
  for (int p = 0; p <= static_cast<int>(ChainParam::residualVariance); ++p) {
    const auto param = static_cast<ChainParam>(p);
    const int count = chainCount(file, param);
    fuzzfix::require(count >= 0, "chain count at least 0");
    // The first and the last chains; each trace walks the whole file.
    for (int k : {1, 2, count - 1, count}) {
      if (k < 1 || k > count) continue;
      (void)chainLabel(file, param, k);
      const ChainTrace t = chainTrace(file, param, k);
      fuzzfix::require(t.sample.size() == t.value.size() && t.sample.size() <= file.samples.size(),
                       "one value per sample at most");
      fuzzfix::require(runningMean(t.value).size() == t.value.size(), "running mean length");
    }
  }
  return 0;
}
