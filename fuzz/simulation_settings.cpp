// The simulation parameter file, read as the simulator does: the run entries,
// then the fixture's pedigree, then the genome entries. The same bytes are
// also read as the dialog's default file.
#include "formats/pedigree.h"
#include "formats/simuparams.h"
#include "fuzz/fixture.h"

// The text is read as the dialog's default file, ignoring the result, and then as the run file.
// Run entries and genome entries share one reader, with the fixture's pedigree read between them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace formats;
  const std::string text = fuzzfix::textOf(data, size);
  {
    SimulationParams def;
    TokenReader r(kSimuDefaultFileName, text, MessageStyle::simulation);
    (void)readSimuParams(r, def, SimuFileKind::defaults);
  }
  SimulationParams p;
  TokenReader r(kSimuParamFileName, text, MessageStyle::simulation);
  // A refusal of the run entries ends the input with 0, before any of the invariants below are
  // checked.
  if (!readSimuRunItems(r, p, SimuFileKind::run)) return 0;
  // All five file names the run entries give must pass isPlainFileName.
  for (const std::string* name :
       {&p.genomeFile, &p.f1File, &p.markerFile, &p.traitFile, &p.pedigreeFile})
    fuzzfix::require(isPlainFileName(*name), "file names plain");
  fuzzfix::require(std::isfinite(p.residualVar) && p.residualVar >= 0.0,
                   "residual variance finite, at least 0");

  PedigreeFile ped;
  // The pedigree has its own reader, so r stays where the run entries stopped and the genome
  // entries carry on from there.
  TokenReader pr("pedigree.txt", fuzzfix::kPedigree, MessageStyle::simulation);
  fuzzfix::require(readPedigree(pr, ped).ok(), "fixture pedigree");
  if (!readSimuGenomeItems(r, p)) return 0;
  (void)readSimuExtensions(r, p);
  const auto nChr = static_cast<std::size_t>(p.nChr);
  // A negative count becomes a huge size_t, so the size checks below fail for it.
  const auto nQtl = static_cast<std::size_t>(p.nQtlTot);
  fuzzfix::require(p.nChr >= 1 && p.chrLen.size() == nChr && p.nMarkPerChr.size() == nChr &&
                       p.nQtlPerChr.size() == nChr,
                   "one length and count per chromosome");
  fuzzfix::require(p.qtlPos.size() == nQtl && p.nAllele.size() == nQtl && p.qtlVar.size() == nQtl,
                   "one entry per QTL");
  // The counts are summed in long long so that many per-chromosome counts cannot overflow. Counts
  // {4, 3} must give nMarkTot 7.
  long long nMark = 0;
  for (std::size_t c = 0; c < nChr; ++c) {
    fuzzfix::require(std::isfinite(p.chrLen[c]) && p.chrLen[c] > 0.0, "length above 0");
    fuzzfix::require(p.nMarkPerChr[c] >= 1, "at least one marker per chromosome");
    nMark += p.nMarkPerChr[c];
  }
  fuzzfix::require(nMark == p.nMarkTot && std::isfinite(p.genomeLen), "marker total and length");
  for (std::size_t q = 0; q < nQtl; ++q) {
    fuzzfix::require(std::isfinite(p.qtlPos[q]) && p.qtlPos[q] >= 0.0, "QTL position");
    // Each QTL carries from 1 to kSimuMaxAlleles alleles.
    fuzzfix::require(p.nAllele[q] >= 1 && p.nAllele[q] <= kSimuMaxAlleles, "allele count");
    fuzzfix::require(std::isfinite(p.qtlVar[q]) && p.qtlVar[q] >= 0.0, "QTL variance");
  }
  return 0;
}
