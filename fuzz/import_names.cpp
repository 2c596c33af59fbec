// The importers' names file: an accepted file has a positive, finite scale,
// a finite shift and names that are single tokens.
#include "formats/importnames.h"
#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  formats::ImportNames names;
  if (!formats::readImportNames("import_names.txt", fuzzfix::textOf(data, size), names).ok())
    return 0;
  fuzzfix::require(names.scale > 0.0 && std::isfinite(names.scale), "scale finite above 0");
  fuzzfix::require(std::isfinite(names.shift), "shift finite");
  for (const std::string& n : names.founders)
    fuzzfix::require(!n.empty() && n.find_first_of(" \t\r\n") == std::string::npos,
                     "founder names are tokens");
  for (const std::string& n : names.chromosomes)
    fuzzfix::require(!n.empty() && n.find_first_of(" \t\r\n") == std::string::npos,
                     "chromosome names are tokens");
  return 0;
}
