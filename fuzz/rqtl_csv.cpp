// One cross in R/qtl's csv layout as `ormandel import-rqtl` reads it: the
// table, the cross, its first trait, and the data set of one F2 family bred
// from founders 0 and 1. What the import accepts is what the engine needs:
// consistent sizes, genotype codes in range, finite trait values, marker
// positions ascending within a chromosome no longer than the engine allows,
// and a pedigree file the engine reads.
#include <cmath>

#include "engine/data/pedigree.h"
#include "fuzz/fixture.h"
#include "rqtl/cross.h"
#include "rqtl/dataset.h"
#include "rqtl/engine_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzzfix::textOf(data, size);
  rqtl::CsvTable table;
  if (!rqtl::parseCsv(text, table).empty()) return 0;
  fuzzfix::require(table.rows.size() == table.line.size(), "one line number per record");
  const rqtl::CodeOptions codes;
  rqtl::Cross cross;
  if (!rqtl::readCross(table, "cross.csv", codes, cross).empty()) return 0;
  fuzzfix::require(cross.geno.size() == static_cast<std::size_t>(cross.nInd()) *
                                            static_cast<std::size_t>(cross.nMark()),
                   "one genotype per individual and marker");
  for (signed char g : cross.geno)
    fuzzfix::require(g >= rqtl::kGenoMissing && g <= rqtl::kGenoBB, "genotype code in range");
  int column = 0;
  if (!rqtl::findTrait(cross, "", column).empty()) return 0;
  std::vector<double> value;
  std::vector<bool> missing;
  if (!rqtl::traitValues(cross, column, codes, value, missing).empty()) return 0;
  for (std::size_t i = 0; i < value.size(); ++i)
    fuzzfix::require(missing[i] || std::isfinite(value[i]), "trait values finite");

  rqtl::DataSet set;
  std::vector<std::string> warnings;
  if (!rqtl::buildDataSet({cross}, {{"cross.csv", 0, 1}}, rqtl::kF2, "", codes, set, warnings)
           .empty())
    return 0;
  const std::size_t nMark = static_cast<std::size_t>(set.nMarkTot());
  fuzzfix::require(set.geno.size() == nMark * static_cast<std::size_t>(set.nProgTot()) &&
                       set.markChr.size() == nMark && set.markPos.size() == nMark,
                   "data set sizes agree");
  for (std::size_t k = 0; k < nMark; ++k) {
    const std::size_t c = static_cast<std::size_t>(set.markChr[k]);
    fuzzfix::require(c < set.chrLen.size(), "marker chromosome in range");
    fuzzfix::require(set.chrLen[c] > 0 && set.chrLen[c] <= rqtl::kMaxChrLen &&
                         set.markPos[k] >= 0 && set.markPos[k] <= set.chrLen[c],
                     "marker within its chromosome, chromosome within the engine's limit");
    if (k > 0 && set.markChr[k - 1] == set.markChr[k])
      fuzzfix::require(set.markPos[k - 1] <= set.markPos[k], "positions ascending");
  }
  engine::Pedigree ped;
  fuzzfix::require(engine::parsePedigree(rqtl::pedigreeText(set), "pedigree.txt", ped).ok(),
                   "the engine reads the pedigree written");
  return 0;
}
