// A posterior intensity or variance file as the front end and the report
// read it.
#include <sstream>

#include "formats/binfile.h"
#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(fuzzfix::textOf(data, size));
  formats::BinRows rows;
  if (!formats::readBinRows(in, rows).empty()) return 0;
  fuzzfix::require(rows.type.size() == rows.values.size(), "one type per row");
  fuzzfix::require(rows.nLabels >= 0, "label count at least 0");
  return 0;
}
