// The analysis parameter file, read in the engine's three stages (head, body
// with the run-length checks, seed), then the allele numbers against the
// fixture's founders and the genome layout built from it. The same bytes are
// also read as the dialog's default file.
#include <sstream>

#include "engine/data/genome.h"
#include "fuzz/fixture.h"

// The same text is read twice: first as the dialog's default file, where a refusal only skips the
// checks, then as the run file. Each stage of the run file returns 0 when it refuses, so a later
// stage only sees what the earlier ones accepted. A broken invariant aborts through require.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace formats;
  const std::string text = fuzzfix::textOf(data, size);
  {
    AnalysisSettings def;
    TokenReader dt(kDefaultSettingsFile, text);
    if (readDefaultSettings(dt, def).ok()) {
      // A negative count becomes a huge size_t, so the size comparisons below fail for it instead
      // of matching empty vectors.
      const auto nChr = static_cast<std::size_t>(def.nChr);
      const auto nQtl = static_cast<std::size_t>(def.nQTL);
      fuzzfix::require(def.nChr >= 1 && def.chrLen.size() == nChr &&
                           def.nMarkPerChr.size() == nChr && def.nQtlPerChr.size() == nChr,
                       "default file: one length and count per chromosome");
      fuzzfix::require(def.qtlChr.size() == nQtl && def.qDist.size() == nQtl &&
                           def.nAl.size() == nQtl && def.qtlVar.size() == nQtl,
                       "default file: one entry per QTL");
      // QTL chromosome indices are counted from 0, so with nChr 2 only 0 and 1 pass.
      for (int c : def.qtlChr)
        fuzzfix::require(c >= 0 && c < def.nChr, "default file: QTL on a listed chromosome");
      fuzzfix::require(def.metropolisHastings() || def.gibbs(), "default file: a sampler");
    }
  }
  AnalysisSettings set;
  std::ostringstream out;
  // One TokenReader carries on through head, body, seed and extensions, so these reads must keep
  // this order: each one starts where the last one stopped.
  TokenReader tok(kSettingsFile, text);
  if (!readSettingsHead(tok, set, out).ok()) return 0;
  const int cross = static_cast<int>(set.crossType);
  fuzzfix::require(cross >= 1 && cross <= 5, "cross type 1 .. 5");
  fuzzfix::require(set.metropolisHastings() || set.gibbs(), "MCMC type 1 or 2");
  // Finiteness is checked before the Poisson means are compared with 0, because a NaN mean would
  // fail the comparison without naming the cause.
  for (double x : {set.radAlVal, set.maxFamMean, set.radFamMean, set.maxFamVar, set.radFamVar,
                   set.maxQtlVar, set.radQtlVar, set.qtlNumMean, set.alNumMean})
    fuzzfix::require(std::isfinite(x), "head values finite");
  fuzzfix::require(set.qtlNumMean > 0.0 && set.alNumMean > 0.0, "Poisson means above 0");
  fuzzfix::require(!(set.variableQtlNum() && set.variableAlNum()),
                   "variable QTL and allele numbers exclude each other");

  if (!readSettingsBody(tok, set).ok()) return 0;
  const auto nChr = static_cast<std::size_t>(set.nChr);
  const auto nQtl = static_cast<std::size_t>(set.nQTL);
  // The per-chromosome vectors must match nChr exactly. For example, chrLen {60, 30} needs nChr 2.
  fuzzfix::require(set.nChr >= 1 && set.chrLen.size() == nChr && set.nMarkPerChr.size() == nChr &&
                       set.nQtlPerChr.size() == nChr,
                   "one length and count per chromosome");
  fuzzfix::require(set.nQTL >= 0 && set.nQTL <= kMaxPutativeQtl, "putative QTL 0 .. 30");
  fuzzfix::require(set.qtlChr.size() == nQtl && set.qDist.size() == nQtl &&
                       set.qGenPos.size() == nQtl && set.nAl.size() == nQtl &&
                       set.qtlVar.size() == nQtl && set.sigQ.size() == nQtl,
                   "one entry per putative QTL");
  for (std::size_t c = 0; c < nChr; ++c)
    fuzzfix::require(set.chrLen[c] > 0.0 && set.chrLen[c] <= kMaxChrLen, "length within range");
  // A QTL lies from 0 up to the length of the chromosome it names. A qDist of 30 on a 60 cM
  // chromosome passes, and 61 does not.
  for (std::size_t q = 0; q < nQtl; ++q)
    fuzzfix::require(set.qDist[q] >= 0.0 && set.qDist[q] <= set.chrLen[set.qtlChr[q]],
                     "QTL within its chromosome");
  fuzzfix::require(fuzzfix::allFinite(set.qGenPos) && fuzzfix::allFinite(set.nAl) &&
                       fuzzfix::allFinite(set.sigQ) && std::isfinite(set.radQPos),
                   "body values finite");
  fuzzfix::require(set.nMeta >= 1 && set.nMeta <= kMaxMeta, "meta-runs within range");
  // The sum is taken in long long, so burnIn plus nIter cannot overflow int before it is compared
  // with kMaxSweeps.
  fuzzfix::require(static_cast<long long>(set.burnIn) + set.nIter <= kMaxSweeps,
                   "sweep count fits an int");
  fuzzfix::require(set.thin >= 1 && set.binRes >= 1, "thin and bin width at least 1");

  // The batch burn-in check runs only when the run lengths pass. Both results are discarded, so
  // these calls are exercised only for crashes and for the invariants above.
  if (checkRunLengths(set, "file multAl_in.txt").ok())
    (void)checkBurnInForBatch(set, kSettingsFile);
  if (!readSeed(tok, set).ok()) return 0;
  (void)readSettingsExtensions(tok, set);
  (void)checkAlleleNumbers(set, fuzzfix::kAlleleFounders);

  engine::GenomeMap genome;
  // The layout is built from settings that passed every check above, and its total length must
  // come out finite.
  engine::setGenomeLayout(set, genome);
  fuzzfix::require(std::isfinite(genome.genomeLen), "genome length finite");
  return 0;
}
