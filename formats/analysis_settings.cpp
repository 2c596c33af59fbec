#include "formats/analysis_settings.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <ostream>

#include "numerics/textfmt.h"

namespace formats {

namespace {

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
Status labelled(TokenReader& tok, const char* label, char& value) {
  if (Status s = tok.skip(std::string("\"") + label + "\""); !s.ok()) return s;
  if (Status s = tok.readLetter(value, std::string("\"") + label + "\""); !s.ok()) return s;
  value = lower(value);
  return {};
}

std::string quote(const char* label) {
  return std::string("\"") + label + "\"";
}

}  // namespace

bool radiusFits(double radius, double upper) {
  return radius > 0.0 && radius <= kRadiusFactor * upper;
}

bool positionFits(double pos, double chrLen) {
  return pos >= 0.0 && pos <= chrLen;
}

namespace {

// The range checks of the analysis parameter file; the default file is read
// without them (see readDefaultSettings).
class Checks {
 public:
  Checks(TokenReader& tok, SettingsFileKind kind) : tok_(tok), on_(kind == SettingsFileKind::run) {}
  bool on() const { return on_; }

  // A failure about the last token read when the checks are on and good is false.
  Status require(bool good, const std::string& text) {
    if (!on_ || good) return {};
    return tok_.fail(text);
  }
  // An upper bound of a walk: above 0.
  Status bound(const char* label, double upper) {
    return require(upper > 0.0, quote(label) + " must be above 0, found " + numerics::fmtG(upper));
  }
  // A change radius of a walk that redraws until it lands inside (0, upper]:
  // radiusFits, so that a redraw lands inside often enough for the loop to end.
  Status radius(const char* label, double radius, const char* boundLabel, double upper) {
    return require(radiusFits(radius, upper), quote(label) + " must be above 0 and at most " +
                                                  numerics::fmtG(kRadiusFactor * upper) +
                                                  " (100 times " + quote(boundLabel) + "), found " +
                                                  numerics::fmtG(radius));
  }
  // A Poisson mean of a prior: above 0.
  Status poissonMean(double mean) {
    return require(mean > 0.0,
                   quote(kLabelPoissonMean) + " must be above 0, found " + numerics::fmtG(mean));
  }

 private:
  TokenReader& tok_;
  bool on_;
};

// The head of either file; out (the console) is used for the analysis file only.
Status readHead(TokenReader& tok, AnalysisSettings& set, std::ostream* out, SettingsFileKind kind) {
  Checks check(tok, kind);
  if (Status s = labelled(tok, kLabelGenomeFile, set.genomeFile); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelF1MarkerFile, set.f1MarkerFile); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelProgenyMarkerFile, set.progenyMarkerFile); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelTraitFile, set.traitFile); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelPedigreeFile, set.pedigreeFile); !s.ok()) return s;

  int cross = 0;
  if (Status s = labelled(tok, kLabelCrossType, cross); !s.ok()) return s;
  if (Status s =
          check.require(cross >= 1 && cross <= 5,
                        quote(kLabelCrossType) + " must be 1 .. 5, found " + std::to_string(cross));
      !s.ok())
    return s;
  set.crossType = static_cast<CrossType>(cross);  // the default file may hold any code
  int mcmc = 0;
  if (Status s = labelled(tok, kLabelMcmcType, mcmc); !s.ok()) return s;
  if (Status s =
          check.require(mcmc == 1 || mcmc == 2,
                        quote(kLabelMcmcType) + " must be 1 or 2, found " + std::to_string(mcmc));
      !s.ok())
    return s;
  // Unchecked, any value but 1 selects Gibbs sampling.
  set.mcmcType = mcmc == 1 ? McmcType::metropolisHastings : McmcType::gibbs;
  if (set.metropolisHastings()) {
    if (Status s = labelled(tok, kLabelRadAlVal, set.radAlVal); !s.ok()) return s;
    if (Status s = labelled(tok, kLabelMaxFamMean, set.maxFamMean); !s.ok()) return s;
    if (Status s = check.bound(kLabelMaxFamMean, set.maxFamMean); !s.ok()) return s;
    if (Status s = labelled(tok, kLabelRadFamMean, set.radFamMean); !s.ok()) return s;
    if (Status s = check.radius(kLabelRadFamMean, set.radFamMean, kLabelMaxFamMean, set.maxFamMean);
        !s.ok())
      return s;
    if (Status s = labelled(tok, kLabelMaxFamVar, set.maxFamVar); !s.ok()) return s;
    if (Status s = check.bound(kLabelMaxFamVar, set.maxFamVar); !s.ok()) return s;
    if (Status s = labelled(tok, kLabelRadFamVar, set.radFamVar); !s.ok()) return s;
    if (Status s = check.radius(kLabelRadFamVar, set.radFamVar, kLabelMaxFamVar, set.maxFamVar);
        !s.ok())
      return s;
  }

  if (Status s = labelled(tok, kLabelQtlModel, set.qtlModel); !s.ok()) return s;
  if (set.randomModel() && set.metropolisHastings()) {
    if (Status s = labelled(tok, kLabelMaxQtlVar, set.maxQtlVar); !s.ok()) return s;
    if (Status s = check.bound(kLabelMaxQtlVar, set.maxQtlVar); !s.ok()) return s;
    if (Status s = labelled(tok, kLabelRadQtlVar, set.radQtlVar); !s.ok()) return s;
    if (Status s = check.radius(kLabelRadQtlVar, set.radQtlVar, kLabelMaxQtlVar, set.maxQtlVar);
        !s.ok())
      return s;
  }

  if (Status s = labelled(tok, kLabelVarQtlNum, set.varQtlNum); !s.ok()) return s;
  if (set.varQtlNum == 'y') {
    if (Status s = labelled(tok, kLabelPriorType, set.qtlNumPrior); !s.ok()) return s;
    if (set.qtlNumPrior == 'p') {
      if (Status s = labelled(tok, kLabelPoissonMean, set.qtlNumMean); !s.ok()) return s;
      if (Status s = check.poissonMean(set.qtlNumMean); !s.ok()) return s;
    }
  }

  // The allele-number prior is read as the file has it; only then does a
  // variable QTL number fix the allele number (in the analysis file only).
  if (Status s = labelled(tok, kLabelVarAlNum, set.varAlNum); !s.ok()) return s;
  if (set.varAlNum == 'y') {
    if (Status s = labelled(tok, kLabelPriorType, set.alNumPrior); !s.ok()) return s;
    if (set.alNumPrior == 'p') {
      if (Status s = labelled(tok, kLabelPoissonMean, set.alNumMean); !s.ok()) return s;
      if (Status s = check.poissonMean(set.alNumMean); !s.ok()) return s;
    }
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
  if (Status s = labelled(tok, kLabelNChr, set.nChr); !s.ok()) return s;
  if (set.nChr < 1)
    return tok.fail(quote(kLabelNChr) + " must be at least 1, found " + std::to_string(set.nChr));

  set.chrLen.clear();
  if (Status s = tok.skip(quote(kLabelChrLen)); !s.ok()) return s;
  for (int c = 0; c < set.nChr; ++c) {
    double len = 0.0;
    const std::string what = "the length of chromosome " + std::to_string(c + 1);
    if (Status s = tok.readReal(len, what); !s.ok()) return s;
    if (Status s =
            check.require(len > 0.0, what + " must be above 0, found " + numerics::fmtG(len));
        !s.ok())
      return s;
    if (Status s = check.require(len <= kMaxChrLen, what + " must be at most " +
                                                        numerics::fmtG(kMaxChrLen) + " cM, found " +
                                                        numerics::fmtG(len));
        !s.ok())
      return s;
    set.chrLen.push_back(len);
  }

  set.nMarkPerChr.clear();
  long long nMarkTot = 0;
  if (Status s = tok.skip(quote(kLabelMarkPerChr)); !s.ok()) return s;
  for (int c = 0; c < set.nChr; ++c) {
    int n = 0;
    const std::string what = "the number of markers on chromosome " + std::to_string(c + 1);
    if (Status s = tok.readInt(n, what); !s.ok()) return s;
    if (Status s = check.require(n >= 0, what + " must be at least 0, found " + std::to_string(n));
        !s.ok())
      return s;
    nMarkTot += n;
    if (Status s = check.require(nMarkTot <= INT_MAX, "the total number of markers is too large");
        !s.ok())
      return s;
    set.nMarkPerChr.push_back(n);
  }

  // The counts decide how many positions each chromosome lists, so they are
  // checked in either file; the default file may hold more QTL than the
  // engine takes (its reader only keeps the sum an int).
  set.nQtlPerChr.clear();
  set.nQTL = 0;
  const int maxQtl = check.on() ? kMaxPutativeQtl : INT_MAX;
  if (Status s = tok.skip(quote(kLabelQtlPerChr)); !s.ok()) return s;
  for (int c = 0; c < set.nChr; ++c) {
    int n = 0;
    const std::string what = "the number of putative QTL on chromosome " + std::to_string(c + 1);
    if (Status s = tok.readInt(n, what); !s.ok()) return s;
    if (n < 0) return tok.fail(what + " must be at least 0, found " + std::to_string(n));
    if (n > maxQtl - set.nQTL)
      return tok.fail("at most " + std::to_string(maxQtl) +
                      " putative QTL are allowed in all, found more");
    set.nQTL += n;
    set.nQtlPerChr.push_back(n);
  }

  // Positions chromosome by chromosome; the genome position adds the lengths
  // of the chromosomes before (a running sum).
  set.qtlChr.clear();
  set.qDist.clear();
  set.qGenPos.clear();
  if (Status s = tok.skip(quote(kLabelQtlPos)); !s.ok()) return s;
  double chrStart = 0.0;
  for (int c = 0; c < set.nChr; ++c) {
    for (int i = 0; i < set.nQtlPerChr[c]; ++i) {
      double pos = 0.0;
      const std::string what = "the position of QTL " + std::to_string(set.qDist.size() + 1);
      if (Status s = tok.readReal(pos, what); !s.ok()) return s;
      if (Status s = check.require(positionFits(pos, set.chrLen[c]),
                                   what + " must lie within 0 .. " + numerics::fmtG(set.chrLen[c]) +
                                       " (chromosome " + std::to_string(c + 1) + "), found " +
                                       numerics::fmtG(pos));
          !s.ok())
        return s;
      if (Status s = check.require(i == 0 || pos >= set.qDist.back(),
                                   "the putative QTL of chromosome " + std::to_string(c + 1) +
                                       " must be listed by increasing position");
          !s.ok())
        return s;
      set.qtlChr.push_back(c);
      set.qDist.push_back(pos);
      set.qGenPos.push_back(pos + chrStart);
    }
    chrStart = chrStart + set.chrLen[c];
  }

  set.nAl.clear();
  if (Status s = tok.skip(quote(kLabelAlleleNum)); !s.ok()) return s;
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
    if (Status s =
            check.require(v >= 0.0, what + " must be at least 0, found " + numerics::fmtG(v));
        !s.ok())
      return s;
    set.qtlVar.push_back(v);
    set.sigQ.push_back(std::sqrt(v));
  }

  // The default file names each QTL's chromosome.
  if (!check.on()) {
    if (Status s = tok.skip(quote(kLabelQtlChrDef)); !s.ok()) return s;
    for (int q = 0; q < set.nQTL; ++q) {
      int c = 0;
      const std::string what = "the chromosome of QTL " + std::to_string(q + 1);
      if (Status s = tok.readInt(c, what); !s.ok()) return s;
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
  for (int t = 0; t < 3; ++t) {
    if (Status s = tok.readInt(set.aTypeOn[t], "the switch of analysis type " + std::to_string(t));
        !s.ok())
      return s;
  }

  if (Status s = labelled(tok, kLabelNMeta, set.nMeta); !s.ok()) return s;
  if (Status s = check.require(set.nMeta >= 1 && set.nMeta <= kMaxMeta,
                               quote(kLabelNMeta) + " must be 1 .. " + std::to_string(kMaxMeta) +
                                   ", found " + std::to_string(set.nMeta));
      !s.ok())
    return s;
  if (Status s = labelled(tok, kLabelBurnIn, set.burnIn); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelNIter, set.nIter); !s.ok()) return s;
  // The sweep counter runs up to burn-in plus iterations.
  if (Status s = check.require(static_cast<long long>(set.burnIn) + set.nIter <= kMaxSweeps,
                               quote(kLabelNIter) + " plus " + quote(kLabelBurnIn) +
                                   " must be at most " + std::to_string(kMaxSweeps) + ", found " +
                                   std::to_string(set.nIter) + " + " + std::to_string(set.burnIn));
      !s.ok())
    return s;
  if (Status s = labelled(tok, kLabelThin, set.thin); !s.ok()) return s;
  if (Status s = check.require(set.thin >= 1, quote(kLabelThin) + " must be at least 1, found " +
                                                  std::to_string(set.thin));
      !s.ok())
    return s;
  if (Status s = labelled(tok, kLabelRadQPos, set.radQPos); !s.ok()) return s;
  if (Status s = labelled(tok, kLabelBinRes, set.binRes); !s.ok()) return s;
  if (Status s =
          check.require(set.binRes >= 1, quote(kLabelBinRes) + " must be at least 1, found " +
                                             std::to_string(set.binRes));
      !s.ok())
    return s;
  return {};
}

}  // namespace

Status readSettingsHead(TokenReader& tok, AnalysisSettings& set, std::ostream& out) {
  return readHead(tok, set, &out, SettingsFileKind::run);
}

Status readSettingsBody(TokenReader& tok, AnalysisSettings& set) {
  return readBody(tok, set, SettingsFileKind::run);
}

Status readDefaultSettings(TokenReader& tok, AnalysisSettings& set) {
  if (Status s = readHead(tok, set, nullptr, SettingsFileKind::defaults); !s.ok()) return s;
  if (Status s = readBody(tok, set, SettingsFileKind::defaults); !s.ok()) return s;
  if (Status s = readSeed(tok, set); !s.ok()) return s;
  return readSettingsExtensions(tok, set);
}

Status readSeed(TokenReader& tok, AnalysisSettings& set) {
  return labelled(tok, kLabelSeed, set.seed);
}

}  // namespace formats
