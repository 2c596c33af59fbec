// The writer of the analysis parameter file and of its default file.
#include <cmath>

#include "formats/analysis_settings.h"

namespace formats {

namespace {

// Formats one scalar entry through scalarLine at the label width shared by every scalar entry.
std::string scalar(const char* label, const std::string& value) {
  return scalarLine(label, kScalarLabelWidth, value);
}

// Formats a list entry: the label at kListLabelWidth and each element at kElemWidth, as used by
// the per-chromosome and per-QTL lines.
std::string list(const char* label, const std::vector<std::string>& elems) {
  return listLine(label, kListLabelWidth, elems, kElemWidth);
}

std::string letter(char c) {
  return std::string(1, c);
}

// A whole number as an integer (4, 1000000), any other value as fmtReal.
std::string wholeText(double x) {
  // The 1e15 limit keeps the cast to long long in range and below the size where doubles stop
  // holding every integer. For example, 1000000 prints as "1000000", while 2.5 goes to fmtReal.
  if (x == std::floor(x) && std::fabs(x) < 1e15) return std::to_string(static_cast<long long>(x));
  return fmtReal(x);
}

// Formats each value with format, keeping their order; used to turn the QTL vectors into list
// elements.
template <class T, class Format>
std::vector<std::string> texts(const std::vector<T>& values, Format format) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (const T& v : values) out.push_back(format(v));
  return out;
}

}  // namespace

// Writes the entries in a fixed order with blank lines between groups. Conditional entries are
// written only when their condition holds; the readers leave unwritten fields at their defaults.
std::string settingsText(const AnalysisSettings& set, SettingsFileKind kind, MapReals map) {
  // Only chromosome lengths and QTL positions use exactReal when asked; every other real always
  // goes through fmtReal.
  const auto mapReal = map == MapReals::exact ? exactReal : fmtReal;
  const bool defaults = kind == SettingsFileKind::defaults;
  // The walk radii and bounds belong to Metropolis-Hastings only; under Gibbs sampling none of
  // them is written.
  const bool mh = set.metropolisHastings();
  const std::string eol = "\n";
  std::string t;
  t += scalar(kLabelGenomeFile, set.genomeFile);
  t += scalar(kLabelF1MarkerFile, set.f1MarkerFile);
  t += scalar(kLabelProgenyMarkerFile, set.progenyMarkerFile);
  t += scalar(kLabelTraitFile, set.traitFile);
  t += scalar(kLabelPedigreeFile, set.pedigreeFile);
  t += eol;
  t += scalar(kLabelCrossType, std::to_string(static_cast<int>(set.crossType)));
  t += eol;
  t += scalar(kLabelMcmcType, std::to_string(static_cast<int>(set.mcmcType)));
  if (mh) {
    t += scalar(kLabelRadAlVal, fmtReal(set.radAlVal));
    t += scalar(kLabelMaxFamMean, fmtReal(set.maxFamMean));
    t += scalar(kLabelRadFamMean, fmtReal(set.radFamMean));
    t += scalar(kLabelMaxFamVar, fmtReal(set.maxFamVar));
    t += scalar(kLabelRadFamVar, fmtReal(set.radFamVar));
  }
  t += eol;
  t += scalar(kLabelQtlModel, letter(set.qtlModel));
  // The QTL variance bound and radius need both the random model and Metropolis-Hastings.
  if (set.randomModel() && mh) {
    t += scalar(kLabelMaxQtlVar, fmtReal(set.maxQtlVar));
    t += scalar(kLabelRadQtlVar, fmtReal(set.radQtlVar));
  }
  t += eol;
  // The default file spells this label differently (Variable_qtl_number instead of
  // Variable_QTL_number).
  t += scalar(defaults ? kLabelVarQtlNumDef : kLabelVarQtlNum, letter(set.varQtlNum));
  if (set.variableQtlNum()) {
    t += scalar(kLabelPriorType, letter(set.qtlNumPrior));
    // Only a Poisson prior writes a mean; a uniform prior writes the prior letter alone.
    if (set.qtlNumPrior == 'p') t += scalar(kLabelPoissonMean, fmtReal(set.qtlNumMean));
  }
  t += eol;
  t += scalar(kLabelVarAlNum, letter(set.varAlNum));
  if (set.variableAlNum()) {
    t += scalar(kLabelPriorType, letter(set.alNumPrior));
    // The allele mean goes through wholeText, so a whole mean such as 5 prints as an integer.
    if (set.alNumPrior == 'p') t += scalar(kLabelPoissonMean, wholeText(set.alNumMean));
  }
  t += eol;

  std::vector<std::string> lengths, marks, counts;
  // The three per-chromosome lists are indexed 0 .. nChr-1, so chrLen, nMarkPerChr and nQtlPerChr
  // must each hold at least nChr entries.
  for (int c = 0; c < set.nChr; ++c) {
    lengths.push_back(mapReal(set.chrLen[c]));
    marks.push_back(std::to_string(set.nMarkPerChr[c]));
    counts.push_back(std::to_string(set.nQtlPerChr[c]));
  }
  t += scalar(kLabelNChr, std::to_string(set.nChr));
  t += list(kLabelChrLen, lengths);
  t += list(kLabelMarkPerChr, marks);
  t += list(kLabelQtlPerChr, counts);
  // The per-QTL lists are written with every element their vectors hold, independent of nChr.
  t += list(kLabelQtlPos, texts(set.qDist, mapReal));
  t += list(kLabelAlleleNum, texts(set.nAl, wholeText));
  t += list(kLabelQtlVar, texts(set.qtlVar, fmtReal));
  // Only the default file stores each QTL's chromosome, written 1-based from the 0-based qtlChr.
  if (defaults)
    t += list(kLabelQtlChrDef, texts(set.qtlChr, [](int c) { return std::to_string(c + 1); }));
  t += eol;
  t += scalar(kLabelOverdisperse, letter(set.overdisperse));
  t += scalar(kLabelSingleVar, letter(set.singleVar));
  t += scalar(kLabelMissingMarkers, letter(set.missingMarkers));
  t += scalar(kLabelSaveMix, letter(set.saveMix));
  t += scalar(kLabelSaveMCerr, letter(set.saveMCerr));
  // The three switches go in the order no-QTL, multi-allelic, founder alleles, two spaces apart.
  t += scalar(kLabelAnalysisTypes, std::to_string(set.aTypeOn[kNoQtl]) + "  " +
                                       std::to_string(set.aTypeOn[kMultiAllelic]) + "  " +
                                       std::to_string(set.aTypeOn[kFounderAlleles]));
  t += eol;
  t += scalar(kLabelNMeta, std::to_string(set.nMeta));
  t += scalar(kLabelBurnIn, std::to_string(set.burnIn));
  t += scalar(kLabelNIter, std::to_string(set.nIter));
  t += scalar(kLabelThin, std::to_string(set.thin));
  t += eol;
  t += scalar(kLabelRadQPos, fmtReal(set.radQPos));
  t += scalar(kLabelBinRes, std::to_string(set.binRes));
  t += eol;
  t += scalar(kLabelSeed, std::to_string(set.seed));
  t += eol;
  // The extension entries come last, after the seed.
  t += settingsExtensionsText(set.ext);
  return t;
}

}  // namespace formats
