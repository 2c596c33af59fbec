// The acceptance-rate file as the report reads it.
#include <sstream>

#include "formats/acceptrate.h"
#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(fuzzfix::textOf(data, size));
  std::vector<formats::AcceptRateRow> rows;
  // A non-empty message means the reader refused the input, which ends the run; only accepted
  // files must keep every analysis type within 0 .. 2.
  if (!formats::readAcceptRate(in, rows).empty()) return 0;
  for (const formats::AcceptRateRow& row : rows)
    fuzzfix::require(row.aType >= 0 && row.aType <= 2, "analysis type 0 .. 2");
  return 0;
}
