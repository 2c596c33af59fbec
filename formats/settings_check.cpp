/*
 * Validates analysis settings before a run. Each entry function tests one condition and returns an
 * empty string when it holds, otherwise a message. checkAnalysisSettings gathers every failure,
 * each tagged with its setting's label, instead of stopping at the first. List checks run only
 * after the list sizes agree with their counts, so indexing stays in bounds. familyTraitMeans
 * averages each family's traits, skipping missing values.
 */
#include "formats/settings_check.h"

#include <climits>

#include "formats/datafiles.h"
#include "formats/pedigree.h"
#include "formats/tokens.h"
#include "numerics/textfmt.h"

namespace formats {

namespace {

std::string quote(const char* label) {
  return std::string("\"") + label + "\"";
}

// An empty result means the condition holds; the message text is built even then.
std::string ifNot(bool good, const std::string& text) {
  return good ? std::string() : text;
}

}  // namespace

namespace entry {

std::string crossType(int code) {
  // Only codes 1 to 5 are accepted.
  return ifNot(code >= 1 && code <= 5,
               quote(kLabelCrossType) + " must be 1 .. 5, found " + std::to_string(code));
}

std::string mcmcType(int code) {
  // A code passes exactly when mcmcTypeOfCode maps it to a type.
  return ifNot(mcmcTypeOfCode(code).has_value(),
               quote(kLabelMcmcType) + " must be 1 or 2, found " + std::to_string(code));
}

std::string bound(const char* label, double upper) {
  return ifNot(upper > 0.0, quote(label) + " must be above 0, found " + numerics::fmtG(upper));
}

std::string radius(const char* label, double radius, const char* boundLabel, double upper) {
  // The limit shown in the message is kRadiusFactor times the bound, whatever radiusFits itself
  // tests.
  return ifNot(radiusFits(radius, upper), quote(label) + " must be above 0 and at most " +
                                              numerics::fmtG(kRadiusFactor * upper) +
                                              " (100 times " + quote(boundLabel) + "), found " +
                                              numerics::fmtG(radius));
}

std::string poissonMean(double mean) {
  return ifNot(mean > 0.0,
               quote(kLabelPoissonMean) + " must be above 0, found " + numerics::fmtG(mean));
}

std::string chrCount(int nChr) {
  return ifNot(nChr >= 1, quote(kLabelNChr) + " must be at least 1, found " + std::to_string(nChr));
}

std::string chrLength(int c, double len) {
  const std::string what = "the length of chromosome " + std::to_string(c + 1);
  // !(len > 0) also rejects NaN, which a test of len <= 0 would let through.
  if (!(len > 0.0)) return what + " must be above 0, found " + numerics::fmtG(len);
  return ifNot(len <= kMaxChrLen, what + " must be at most " + numerics::fmtG(kMaxChrLen) +
                                      " cM, found " + numerics::fmtG(len));
}

std::string markerCount(int c, int n) {
  return ifNot(n >= 0, "the number of markers on chromosome " + std::to_string(c + 1) +
                           " must be at least 0, found " + std::to_string(n));
}

std::string markerTotal(long long total) {
  // The total is summed in long long by checkLists, so it can exceed INT_MAX without overflowing
  // before this test.
  return ifNot(total <= INT_MAX, "the total number of markers is too large");
}

std::string qtlCount(int c, int n) {
  return ifNot(n >= 0, "the number of putative QTL on chromosome " + std::to_string(c + 1) +
                           " must be at least 0, found " + std::to_string(n));
}

// No condition is tested here; the caller calls this only when the total is already too large.
std::string qtlTotal(int maxQtl) {
  return "at most " + std::to_string(maxQtl) + " putative QTL are allowed in all, found more";
}

std::string qtlPosition(int q, int c, double pos, double chrLen) {
  return ifNot(positionFits(pos, chrLen), "the position of QTL " + std::to_string(q + 1) +
                                              " must lie within 0 .. " + numerics::fmtG(chrLen) +
                                              " (chromosome " + std::to_string(c + 1) +
                                              "), found " + numerics::fmtG(pos));
}

std::string qtlOrder(int c, double pos, double previous) {
  // Equal positions pass; only a decrease fails.
  return ifNot(pos >= previous, "the putative QTL of chromosome " + std::to_string(c + 1) +
                                    " must be listed by increasing position");
}

std::string qtlVariance(int q, double v) {
  return ifNot(v >= 0.0, "the additive variance of QTL " + std::to_string(q + 1) +
                             " must be at least 0, found " + numerics::fmtG(v));
}

std::string nMeta(int n) {
  return ifNot(n >= 1 && n <= kMaxMeta, quote(kLabelNMeta) + " must be 1 .. " +
                                            std::to_string(kMaxMeta) + ", found " +
                                            std::to_string(n));
}

std::string sweeps(int burnIn, int nIter) {
  // The sum is taken in long long so that two large ints cannot overflow before the comparison.
  return ifNot(static_cast<long long>(burnIn) + nIter <= kMaxSweeps,
               quote(kLabelNIter) + " plus " + quote(kLabelBurnIn) + " must be at most " +
                   std::to_string(kMaxSweeps) + ", found " + std::to_string(nIter) + " + " +
                   std::to_string(burnIn));
}

std::string thin(int thin) {
  return ifNot(thin >= 1, quote(kLabelThin) + " must be at least 1, found " + std::to_string(thin));
}

std::string binRes(int binRes) {
  return ifNot(binRes >= 1,
               quote(kLabelBinRes) + " must be at least 1, found " + std::to_string(binRes));
}

std::string familyMean(int f, double mean, double maxFamMean, const std::string& traitFile) {
  // The mean must lie in (0, maxFamMean]. The message carries its own "Error in file" prefix and
  // trait file name, so the caller passes it as a status.
  if (mean > 0.0 && mean <= maxFamMean) return {};
  return "  Error in file " + traitFile + ": the observed trait mean of " + famName(f) + " is " +
         numerics::fmtG(mean) + ", outside the family means' range (0, " +
         numerics::fmtG(maxFamMean) + "] (" + kLabelMaxFamMean + "); shift or rescale the trait";
}

}  // namespace entry

namespace {

// Collects the problems of a record that was not read from a file.
class Problems {
 public:
  // A failed entry condition (text empty: none).
  void entry(const char* label, const std::string& text) {
    if (!text.empty()) list_.push_back({label, 0, fileError(kSettingsFile, 0, text).message});
  }
  // A failed check that words its whole message.
  void status(const char* label, const Status& s) {
    // A status message is kept as it stands.
    if (!s.ok()) list_.push_back({label, 0, s.message});
  }
  // Moving out leaves list_ empty, so take is meant to be called once, at the end.
  std::vector<SettingsProblem> take() { return std::move(list_); }

 private:
  std::vector<SettingsProblem> list_;
};

// The lists hold what the counts say, so that every element can be checked.
bool listsMatchCounts(const AnalysisSettings& set) {
  // A negative count converts to a huge size_t that no list size matches, so checkLists is
  // skipped.
  const auto nChr = static_cast<std::size_t>(set.nChr);
  const auto nQtl = static_cast<std::size_t>(set.nQTL);
  return set.chrLen.size() == nChr && set.nMarkPerChr.size() == nChr &&
         set.nQtlPerChr.size() == nChr && set.qtlChr.size() == nQtl && set.qDist.size() == nQtl &&
         set.nAl.size() == nQtl && set.qtlVar.size() == nQtl;
}

void checkHead(const AnalysisSettings& set, Problems& p) {
  p.entry(kLabelCrossType, entry::crossType(static_cast<int>(set.crossType)));
  p.entry(kLabelMcmcType, entry::mcmcType(static_cast<int>(set.mcmcType)));
  // The bounds and radii are checked only for Metropolis-Hastings; the QTL variance pair is also
  // checked only for the random model.
  if (set.metropolisHastings()) {
    p.entry(kLabelMaxFamMean, entry::bound(kLabelMaxFamMean, set.maxFamMean));
    p.entry(kLabelRadFamMean,
            entry::radius(kLabelRadFamMean, set.radFamMean, kLabelMaxFamMean, set.maxFamMean));
    p.entry(kLabelMaxFamVar, entry::bound(kLabelMaxFamVar, set.maxFamVar));
    p.entry(kLabelRadFamVar,
            entry::radius(kLabelRadFamVar, set.radFamVar, kLabelMaxFamVar, set.maxFamVar));
    if (set.randomModel()) {
      p.entry(kLabelMaxQtlVar, entry::bound(kLabelMaxQtlVar, set.maxQtlVar));
      p.entry(kLabelRadQtlVar,
              entry::radius(kLabelRadQtlVar, set.radQtlVar, kLabelMaxQtlVar, set.maxQtlVar));
    }
  }
  // The QTL-number and allele-number priors share one label, so both problems appear under
  // kLabelPoissonMean.
  if (set.variableQtlNum() && set.qtlNumPrior == 'p')
    p.entry(kLabelPoissonMean, entry::poissonMean(set.qtlNumMean));
  if (set.variableAlNum() && set.alNumPrior == 'p')
    p.entry(kLabelPoissonMean, entry::poissonMean(set.alNumMean));
}

// The chromosome and QTL lists. REQUIRES: listsMatchCounts(set).
void checkLists(const AnalysisSettings& set, Problems& p) {
  long long nMarkTot = 0;
  int nQtl = 0;
  for (int c = 0; c < set.nChr; ++c) {
    p.entry(kLabelChrLen, entry::chrLength(c, set.chrLen[c]));
    p.entry(kLabelMarkPerChr, entry::markerCount(c, set.nMarkPerChr[c]));
    nMarkTot += set.nMarkPerChr[c];
    p.entry(kLabelQtlPerChr, entry::qtlCount(c, set.nQtlPerChr[c]));
    nQtl += set.nQtlPerChr[c];
  }
  p.entry(kLabelMarkPerChr, entry::markerTotal(nMarkTot));
  if (nQtl > kMaxPutativeQtl) p.entry(kLabelQtlPerChr, entry::qtlTotal(kMaxPutativeQtl));
  for (int q = 0; q < set.nQTL; ++q) {
    const int c = set.qtlChr[q];
    // A QTL on a chromosome outside 0 .. nChr-1 is skipped, since chrLen[c] would be out of range;
    // no problem is recorded for it here.
    if (c < 0 || c >= set.nChr) continue;
    p.entry(kLabelQtlPos, entry::qtlPosition(q, c, set.qDist[q], set.chrLen[c]));
    // Order is checked only against the QTL listed just before it, and only when both lie on the
    // same chromosome.
    if (q > 0 && set.qtlChr[q - 1] == c)
      p.entry(kLabelQtlPos, entry::qtlOrder(c, set.qDist[q], set.qDist[q - 1]));
  }
  for (int q = 0; q < set.nQTL; ++q) p.entry(kLabelQtlVar, entry::qtlVariance(q, set.qtlVar[q]));
}

}  // namespace

std::vector<SettingsProblem> checkAnalysisSettings(const AnalysisSettings& set,
                                                   const SettingsData& data) {
  Problems p;
  checkHead(set, p);
  p.entry(kLabelNChr, entry::chrCount(set.nChr));
  if (listsMatchCounts(set))
    checkLists(set, p);
  else
    p.entry(kLabelQtlPerChr, "the chromosome and QTL lists do not match their counts");
  p.entry(kLabelNMeta, entry::nMeta(set.nMeta));
  p.entry(kLabelNIter, entry::sweeps(set.burnIn, set.nIter));
  p.entry(kLabelThin, entry::thin(set.thin));
  p.entry(kLabelBinRes, entry::binRes(set.binRes));
  // The run-length checks run only when thin passed its own test.
  if (set.thin >= 1) {
    p.status(kLabelNIter, checkRunLengths(set, std::string("file ") + kSettingsFile));
    if (data.batch) p.status(kLabelBurnIn, checkBurnInForBatch(set, kSettingsFile));
  }
  // Allele numbers are checked only when the founder count is known and nAl has one entry per QTL.
  if (data.nPar > 0 && set.nAl.size() == static_cast<std::size_t>(set.nQTL))
    p.status(kLabelAlleleNum, checkAlleleNumbers(set, data.nPar));
  if (set.metropolisHastings()) {
    // Each family mean outside the range adds its own problem.
    for (std::size_t f = 0; f < data.familyMeans.size(); ++f) {
      const std::string text = entry::familyMean(static_cast<int>(f), data.familyMeans[f],
                                                 set.maxFamMean, set.traitFile);
      if (!text.empty()) p.status(kLabelMaxFamMean, Status::failure(text));
    }
  }
  for (const auto& [label, text] : settingsExtensionsProblems(set.ext)) p.entry(label, text);
  return p.take();
}

std::vector<double> familyTraitMeans(const std::vector<int>& famSize,
                                     const std::vector<double>& traits) {
  std::vector<double> means;
  std::size_t i = 0;
  // Traits are consumed in order, famSize[0] values for the first family, then the next. For
  // famSize {2, 3} and traits {1, missing, 4, 6, 8}, the means are 1 and 6.
  for (int size : famSize) {
    double sum = 0.0;
    int n = 0;
    for (int k = 0; k < size && i < traits.size(); ++k, ++i) {
      if (traits[i] == kMissingTrait) continue;
      sum = sum + traits[i];
      ++n;
    }
    // A family with no non-missing trait, or one beyond the end of traits, gets 0, which
    // entry::familyMean rejects because it needs a mean above 0.
    means.push_back(n > 0 ? sum / n : 0.0);
  }
  return means;
}

}  // namespace formats
