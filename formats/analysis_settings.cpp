/*
 * Reads both the engine's parameter file and the front end's default file through one pair of
 * readers, readHead and readBody, which a Checks object switches between checked and unchecked
 * mode by SettingsFileKind. Each entry is a skipped label token followed by a value read through a
 * labelled overload, and values read earlier decide which optional tokens come next, so the order
 * of reads must follow the file exactly. The engine calls readSettingsHead, readSettingsBody and
 * readSeed separately, while readDefaultSettings runs the same stages in a row and then reads the
 * extension entries. Every step returns the first failing Status at once, and fields assigned
 * before that failure keep their new values.
 */
#include "formats/analysis_settings.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <ostream>

#include "formats/settings_check.h"

namespace formats {

namespace {

// The cast to unsigned char keeps std::tolower defined for characters whose char value is
// negative.
char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Label token, then one value of the given kind.
Status labelled(TokenReader& tok, const char* label, std::string& value) {
  if (Status s = tok.skip(std::string("\"") + label + "\""); !s.ok()) return s;
  return tok.readWord(value, std::string("the value of \"") + label + "\"");
}
Status labelled(TokenReader& tok, const char* label, int& value) {
  if (Status s = tok.skip(std::string("\"") + label + "\""); !s.ok()) return s;
  return tok.readInt(value, std::string("\"") + label + "\"");
}
Status labelled(TokenReader& tok, const char* label, double& value) {
  if (Status s = tok.skip(std::string("\"") + label + "\""); !s.ok()) return s;
  return tok.readReal(value, std::string("\"") + label + "\"");
}
// Letters are folded to lower case because later tests compare only with 'y', 'p' or 'r'; without
// this an 'R' in the file would read as a fixed model.
Status labelled(TokenReader& tok, const char* label, char& value) {
  if (Status s = tok.skip(std::string("\"") + label + "\""); !s.ok()) return s;
  if (Status s = tok.readLetter(value, std::string("\"") + label + "\""); !s.ok()) return s;
  value = lower(value);
  return {};
}

// Used for list entries, whose label is skipped once before a loop reads the values.
std::string quote(const char* label) {
  return std::string("\"") + label + "\"";
}

}  // namespace

// Zero is excluded and the top is included: with upper 100 and kRadiusFactor 100, radius 10000
// passes but 0 and 10000.5 fail.
bool radiusFits(double radius, double upper) {
  return radius > 0.0 && radius <= kRadiusFactor * upper;
}

// Both ends are inclusive, so a QTL at 0 or exactly at the chromosome's end is accepted.
bool positionFits(double pos, double chrLen) {
  return pos >= 0.0 && pos <= chrLen;
}

namespace {

// The range checks of the analysis parameter file; the default file is read
// without them (see readDefaultSettings).
class Checks {
 public:
  // Checks are on only for the run file; with the default kind every require and entry returns ok.
  Checks(TokenReader& tok, SettingsFileKind kind) : tok_(tok), on_(kind == SettingsFileKind::run) {}
  bool on() const { return on_; }

  // A failure about the last token read when the checks are on and good is false.
  Status require(bool good, const std::string& text) {
    // An empty Status means success, so with checks off an out-of-range value is stored as read.
    if (!on_ || good) return {};
    return tok_.fail(text);
  }
  // A failure of an entry condition (see formats/settings_check.h); text
  // empty when the value is good.
  Status entry(const std::string& text) { return require(text.empty(), text); }

 private:
  TokenReader& tok_;
  bool on_;
};

// The head of either file; out (the console) is used for the analysis file only.
Status readHead(TokenReader& tok, AnalysisSettings& set, std::ostream* out, SettingsFileKind kind) {
  // Each reader builds its own Checks from kind, so head and body apply the same mode.
  Checks check(tok, kind);
  if (Status s = labelled(tok, kLabelGenomeFile, set.genomeFile); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelF1MarkerFile, set.f1MarkerFile); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelProgenyMarkerFile, set.progenyMarkerFile); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelTraitFile, set.traitFile); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelPedigreeFile, set.pedigreeFile); !s.ok()) return s;

  int cross = 0;
  if (Status s = labelled(tok, kLabelCrossType, cross); !s.ok()) return s;
  if (Status s = check.entry(entry::crossType(cross)); !s.ok()) return s;
  set.crossType = static_cast<CrossType>(cross);  // the default file may hold any code
  int mcmc = 0;
  if (Status s = labelled(tok, kLabelMcmcType, mcmc); !s.ok()) return s;
  if (Status s = check.entry(entry::mcmcType(mcmc)); !s.ok()) return s;
  // Unchecked, any value but 1 selects Gibbs sampling.
  set.mcmcType = mcmcTypeOfCode(mcmc).value_or(McmcType::gibbs);
  // The five walk entries are present only under Metropolis-Hastings; under Gibbs none is read and
  // each keeps its default, such as radAlVal 0.1. Each bound is read before its radius because the
  // radius check compares against it.
  if (set.metropolisHastings()) {
    if (Status s = labelled(tok, kLabelRadAlVal, set.radAlVal); !s.ok()) return s;
    if (Status s = labelled(tok, kLabelMaxFamMean, set.maxFamMean); !s.ok()) return s;
    if (Status s = check.entry(entry::bound(kLabelMaxFamMean, set.maxFamMean)); !s.ok()) return s;
    if (Status s = labelled(tok, kLabelRadFamMean, set.radFamMean); !s.ok()) return s;
    if (Status s = check.entry(
            entry::radius(kLabelRadFamMean, set.radFamMean, kLabelMaxFamMean, set.maxFamMean));
        !s.ok())
      return s;
    if (Status s = labelled(tok, kLabelMaxFamVar, set.maxFamVar); !s.ok()) return s;
    if (Status s = check.entry(entry::bound(kLabelMaxFamVar, set.maxFamVar)); !s.ok()) return s;
    if (Status s = labelled(tok, kLabelRadFamVar, set.radFamVar); !s.ok()) return s;
    if (Status s = check.entry(
            entry::radius(kLabelRadFamVar, set.radFamVar, kLabelMaxFamVar, set.maxFamVar));
        !s.ok())
      return s;
  }

  if (Status s = labelled(tok, kLabelQtlModel, set.qtlModel); !s.ok()) return s;
  // The QTL-variance walk needs both a random model and Metropolis-Hastings; otherwise neither of
  // its tokens is read.
  if (set.randomModel() && set.metropolisHastings()) {
    if (Status s = labelled(tok, kLabelMaxQtlVar, set.maxQtlVar); !s.ok()) return s;
    if (Status s = check.entry(entry::bound(kLabelMaxQtlVar, set.maxQtlVar)); !s.ok()) return s;
    if (Status s = labelled(tok, kLabelRadQtlVar, set.radQtlVar); !s.ok()) return s;
    if (Status s = check.entry(
            entry::radius(kLabelRadQtlVar, set.radQtlVar, kLabelMaxQtlVar, set.maxQtlVar));
        !s.ok())
      return s;
  }

  if (Status s = labelled(tok, kLabelVarQtlNum, set.varQtlNum); !s.ok()) return s;
  // The prior type is read only for a variable QTL number, and the mean only for a Poisson prior;
  // with 'u', qtlNumMean keeps 6.0.
  if (set.varQtlNum == 'y') {
    if (Status s = labelled(tok, kLabelPriorType, set.qtlNumPrior); !s.ok()) return s;
    if (set.qtlNumPrior == 'p') {
      if (Status s = labelled(tok, kLabelPoissonMean, set.qtlNumMean); !s.ok()) return s;
      if (Status s = check.entry(entry::poissonMean(set.qtlNumMean)); !s.ok()) return s;
    }
  }

  // The allele-number prior is read as the file has it; only then does a
  // variable QTL number fix the allele number (in the analysis file only).
  if (Status s = labelled(tok, kLabelVarAlNum, set.varAlNum); !s.ok()) return s;
  if (set.varAlNum == 'y') {
    if (Status s = labelled(tok, kLabelPriorType, set.alNumPrior); !s.ok()) return s;
    if (set.alNumPrior == 'p') {
      if (Status s = labelled(tok, kLabelPoissonMean, set.alNumMean); !s.ok()) return s;
      if (Status s = check.entry(entry::poissonMean(set.alNumMean)); !s.ok()) return s;
    }
    // The allele prior's tokens have already been consumed, so resetting varAlNum keeps the stream
    // aligned. The check.on() guard also keeps out unused in the default file, where
    // readDefaultSettings passes a null pointer.
    if (set.varQtlNum == 'y' && check.on()) {
      set.varAlNum = 'n';
      *out << "\n  CAUTION: Variable QTL number and variable allele number exclude each other; "
              "the allele number is fixed.";
    }
  }
  return {};
}

// The body of either file; the default file adds the chromosome list.
Status readBody(TokenReader& tok, AnalysisSettings& set, SettingsFileKind kind) {
  Checks check(tok, kind);
  // The chromosome count is checked in both files through tok.fail, because it sets how many
  // values each list below reads.
  if (Status s = labelled(tok, kLabelNChr, set.nChr); !s.ok()) return s;
  if (std::string text = entry::chrCount(set.nChr); !text.empty()) return tok.fail(text);

  // Each list is cleared before it is filled, so reading into a used record does not append to old
  // values.
  set.chrLen.clear();
  if (Status s = tok.skip(quote(kLabelChrLen)); !s.ok()) return s;
  for (int c = 0; c < set.nChr; ++c) {
    double len = 0.0;
    const std::string what = "the length of chromosome " + std::to_string(c + 1);
    if (Status s = tok.readReal(len, what); !s.ok()) return s;
    if (Status s = check.entry(entry::chrLength(c, len)); !s.ok()) return s;
    set.chrLen.push_back(len);
  }

  set.nMarkPerChr.clear();
  // The running total is a long long and is checked after every chromosome, so summing int counts
  // cannot overflow before the check.
  long long nMarkTot = 0;
  if (Status s = tok.skip(quote(kLabelMarkPerChr)); !s.ok()) return s;
  for (int c = 0; c < set.nChr; ++c) {
    int n = 0;
    const std::string what = "the number of markers on chromosome " + std::to_string(c + 1);
    if (Status s = tok.readInt(n, what); !s.ok()) return s;
    if (Status s = check.entry(entry::markerCount(c, n)); !s.ok()) return s;
    nMarkTot += n;
    if (Status s = check.entry(entry::markerTotal(nMarkTot)); !s.ok()) return s;
    set.nMarkPerChr.push_back(n);
  }

  // The counts decide how many positions each chromosome lists, so they are
  // checked in either file; the default file may hold more QTL than the
  // engine takes (its reader only keeps the sum an int).
  set.nQtlPerChr.clear();
  set.nQTL = 0;
  // Only the run file caps the total at kMaxPutativeQtl; the default file is bounded only by
  // INT_MAX.
  const int maxQtl = check.on() ? kMaxPutativeQtl : INT_MAX;
  if (Status s = tok.skip(quote(kLabelQtlPerChr)); !s.ok()) return s;
  for (int c = 0; c < set.nChr; ++c) {
    int n = 0;
    const std::string what = "the number of putative QTL on chromosome " + std::to_string(c + 1);
    if (Status s = tok.readInt(n, what); !s.ok()) return s;
    if (std::string text = entry::qtlCount(c, n); !text.empty()) return tok.fail(text);
    // The limit is tested as a subtraction so it cannot overflow even when maxQtl is INT_MAX. With
    // a cap of 30, counts 20 and then 11 fail, because 11 > 30 - 20.
    if (n > maxQtl - set.nQTL) return tok.fail(entry::qtlTotal(maxQtl));
    set.nQTL += n;
    set.nQtlPerChr.push_back(n);
  }

  // Positions chromosome by chromosome; the genome position adds the lengths
  // of the chromosomes before (a running sum).
  set.qtlChr.clear();
  set.qDist.clear();
  set.qGenPos.clear();
  if (Status s = tok.skip(quote(kLabelQtlPos)); !s.ok()) return s;
  // A running sum of earlier lengths: with lengths 120 and 80, a QTL at 30 on chromosome 2 gets
  // qGenPos 150.
  double chrStart = 0.0;
  for (int c = 0; c < set.nChr; ++c) {
    for (int i = 0; i < set.nQtlPerChr[c]; ++i) {
      double pos = 0.0;
      const std::string what = "the position of QTL " + std::to_string(set.qDist.size() + 1);
      if (Status s = tok.readReal(pos, what); !s.ok()) return s;
      // This is the QTL's 0-based index across all chromosomes, taken before the push below.
      const int q = static_cast<int>(set.qDist.size());
      if (Status s = check.entry(entry::qtlPosition(q, c, pos, set.chrLen[c])); !s.ok()) return s;
      // Order is compared only with the previous QTL on the same chromosome; the first QTL of each
      // chromosome has no predecessor.
      if (i > 0) {
        if (Status s = check.entry(entry::qtlOrder(c, pos, set.qDist.back())); !s.ok()) return s;
      }
      // This chromosome follows the reading order; in the default file it is replaced from the
      // file's own chromosome list below.
      set.qtlChr.push_back(c);
      set.qDist.push_back(pos);
      set.qGenPos.push_back(pos + chrStart);
    }
    chrStart = chrStart + set.chrLen[c];
  }

  set.nAl.clear();
  if (Status s = tok.skip(quote(kLabelAlleleNum)); !s.ok()) return s;
  // Allele numbers are not range-checked here; checkAlleleNumbers tests them later, once the
  // number of founders is known.
  for (int q = 0; q < set.nQTL; ++q) {
    double n = 0.0;
    if (Status s = tok.readReal(n, "the allele number of QTL " + std::to_string(q + 1)); !s.ok())
      return s;
    set.nAl.push_back(n);
  }

  set.qtlVar.clear();
  set.sigQ.clear();
  if (Status s = tok.skip(quote(kLabelQtlVar)); !s.ok()) return s;
  for (int q = 0; q < set.nQTL; ++q) {
    double v = 0.0;
    const std::string what = "the additive variance of QTL " + std::to_string(q + 1);
    if (Status s = tok.readReal(v, what); !s.ok()) return s;
    if (Status s = check.entry(entry::qtlVariance(q, v)); !s.ok()) return s;
    set.qtlVar.push_back(v);
    // sigQ holds the standard deviation paired index by index with qtlVar.
    set.sigQ.push_back(std::sqrt(v));
  }

  // The default file names each QTL's chromosome.
  if (!check.on()) {
    if (Status s = tok.skip(quote(kLabelQtlChrDef)); !s.ok()) return s;
    for (int q = 0; q < set.nQTL; ++q) {
      int c = 0;
      const std::string what = "the chromosome of QTL " + std::to_string(q + 1);
      if (Status s = tok.readInt(c, what); !s.ok()) return s;
      // The chromosome is checked even in the default file; it is 1-based in the file and stored
      // 0-based, so 2 with nChr 3 gives qtlChr 1.
      if (c < 1 || c > set.nChr)
        return tok.fail(what + " must be 1 .. " + std::to_string(set.nChr) + ", found " +
                        std::to_string(c));
      set.qtlChr[q] = c - 1;
    }
  }

  if (Status s = labelled(tok, kLabelOverdisperse, set.overdisperse); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelSingleVar, set.singleVar); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelMissingMarkers, set.missingMarkers); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelSaveMix, set.saveMix); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelSaveMCerr, set.saveMCerr); !s.ok()) return s;

  if (Status s = tok.skip(quote(kLabelAnalysisTypes)); !s.ok()) return s;
  // The switches follow a single label with no label per value, and the message numbers the types
  // from 0.
  for (int t = 0; t < kAnalysisTypeCount; ++t) {
    if (Status s = tok.readInt(set.aTypeOn[t], "the switch of analysis type " + std::to_string(t));
        !s.ok())
      return s;
  }

  if (Status s = labelled(tok, kLabelNMeta, set.nMeta); !s.ok()) return s;
  if (Status s = check.entry(entry::nMeta(set.nMeta)); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelBurnIn, set.burnIn); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelNIter, set.nIter); !s.ok()) return s;
  // The sweep counter runs up to burn-in plus iterations.
  if (Status s = check.entry(entry::sweeps(set.burnIn, set.nIter)); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelThin, set.thin); !s.ok()) return s;
  if (Status s = check.entry(entry::thin(set.thin)); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelRadQPos, set.radQPos); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelBinRes, set.binRes); !s.ok()) return s;
  if (Status s = check.entry(entry::binRes(set.binRes)); !s.ok()) return s;
  return {};
}

}  // namespace

// This is the run-file head; out receives the CAUTION line when both numbers are to vary.
Status readSettingsHead(TokenReader& tok, AnalysisSettings& set, std::ostream& out) {
  return readHead(tok, set, &out, SettingsFileKind::run);
}

Status readSettingsBody(TokenReader& tok, AnalysisSettings& set) {
  return readBody(tok, set, SettingsFileKind::run);
}

// The stages run in file order, which matches the order of entries in the default file.
Status readDefaultSettings(TokenReader& tok, AnalysisSettings& set) {
  if (Status s = readHead(tok, set, nullptr, SettingsFileKind::defaults); !s.ok()) return s;
  if (Status s = readBody(tok, set, SettingsFileKind::defaults); !s.ok()) return s;
  if (Status s = readSeed(tok, set); !s.ok()) return s;
  return readSettingsExtensions(tok, set);
}

// The seed has no range check; any int the reader accepts is stored.
Status readSeed(TokenReader& tok, AnalysisSettings& set) {
  return labelled(tok, kLabelSeed, set.seed);
}

}  // namespace formats
