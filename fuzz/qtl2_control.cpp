// R/qtl2's control file as `ormandel import-qtl2` reads it: the first byte's
// lowest bit picks JSON (1) or YAML (0), the rest is the file. A refusal is
// one message naming the file; an accepted control names the cross type and
// the genotype, map and phenotype files, and numbers its genotype codes
// from 1.
#include "rqtl/qtl2_control.h"

#include "fuzz/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool json = (data[0] & 1) != 0;
  const std::string text = fuzzfix::textOf(data + 1, size - 1);
  rqtl::Qtl2Control control;
  const std::string error = rqtl::parseQtl2Control(text, "cross.yaml", json, control);
  if (!error.empty()) {
    fuzzfix::require(error.rfind("cross.yaml: ", 0) == 0, "a refusal names the file");
    return 0;
  }
  fuzzfix::require(!control.crosstype.empty() && !control.geno.empty() && !control.gmap.empty() &&
                       !control.pheno.empty(),
                   "cross type, genotype, map and phenotype files given");
  for (const auto& [code, number] : control.genotypes)
    fuzzfix::require(number >= 1, "genotype numbers from 1");
  return 0;
}
