#include "rqtl/engine_files.h"

#include <charconv>

#include "formats/analysis_settings.h"
#include "formats/datafiles.h"
#include "formats/paramlines.h"
#include "formats/pedigree.h"
#include "numerics/textfmt.h"

namespace rqtl {

namespace {

using numerics::padLeft;
using numerics::rjust;

std::string scalar(const char* label, const std::string& value) {
  return formats::scalarLine(label, formats::kScalarLabelWidth, value);
}

std::string list(const char* label, const std::vector<std::string>& values) {
  return formats::listLine(label, formats::kListLabelWidth, values);
}

std::string blankLine() {
  return std::string(1, '\n');
}

std::string letter(char c) {
  return std::string(1, c);
}

}  // namespace

std::string exactReal(double x) {
  if (x == 0.0) return "0";
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, ptr);
}

std::string pedigreeText(const DataSet& data) {
  formats::PedigreeFile ped;
  ped.crossToken = crossToken(data.crossType);
  ped.nFam = static_cast<int>(data.famSize.size());
  ped.nPar = data.nPar;
  ped.famSize = data.famSize;
  ped.parent1 = data.parent1;
  ped.parent2 = data.parent2;
  return formats::pedigreeText(ped);
}

std::string genomeText(const DataSet& data) {
  std::string s;
  for (int k = 0; k < data.nMarkTot(); ++k) {
    s += rjust(k + 1, 4) + rjust(data.markChr[k] + 1, 4) + "  " + data.markName[k] + "  " +
         exactReal(data.markPos[k]) + "\n";
  }
  return s + formats::kGenomeEnd;
}

std::string f1Text(const DataSet& data) {
  std::string s;
  for (int k = 0; k < data.nMarkTot(); ++k) {
    s += data.markName[k];
    for (std::size_t f = 0; f < data.famSize.size(); ++f) s.append(formats::kF1Gap).append("12");
    s += "\n";
  }
  return s;
}

std::string progenyMarkerText(const DataSet& data) {
  static const char* const kCode[] = {"-1", "11", "12", "22"};
  const long long n = data.nProgTot();
  std::string s;
  for (int k = 0; k < data.nMarkTot(); ++k) {
    s += data.markName[k] + "\n";
    const signed char* g = data.geno.data() + static_cast<std::size_t>(k) * n;
    long long start = 0;
    for (int size : data.famSize) {
      for (int i = 0; i < size; ++i) {
        s += padLeft(kCode[g[start + i] + 1], 4);
        if (i % formats::kGenotypesPerLine == formats::kGenotypesPerLine - 1 || i + 1 == size)
          s += "\n";
      }
      start += size;
    }
  }
  return s;
}

std::string traitText(const DataSet& data) {
  std::string s;
  long long start = 0;
  for (int size : data.famSize) {
    for (int i = 0; i < size; ++i) {
      const long long j = start + i;
      s += padLeft(
          data.traitMissing[j] ? exactReal(formats::kMissingTrait) : exactReal(data.trait[j]), 10);
      if (i % formats::kTraitsPerLine == formats::kTraitsPerLine - 1 || i + 1 == size) s += "\n";
    }
    s += "\n";
    start += size;
  }
  return s;
}

std::string settingsText(const engine::AnalysisSettings& set) {
  std::string s;
  s += scalar(formats::kLabelGenomeFile, set.genomeFile);
  s += scalar(formats::kLabelF1MarkerFile, set.f1MarkerFile);
  s += scalar(formats::kLabelProgenyMarkerFile, set.progenyMarkerFile);
  s += scalar(formats::kLabelTraitFile, set.traitFile);
  s += scalar(formats::kLabelPedigreeFile, set.pedigreeFile);
  s += blankLine();
  s += scalar(formats::kLabelCrossType, std::to_string(static_cast<int>(set.crossType))) + "\n";
  s += scalar(formats::kLabelMcmcType, std::to_string(static_cast<int>(set.mcmcType)));
  if (set.metropolisHastings()) {
    s += scalar(formats::kLabelRadAlVal, formats::fmtReal(set.radAlVal));
    s += scalar(formats::kLabelMaxFamMean, formats::fmtReal(set.maxFamMean));
    s += scalar(formats::kLabelRadFamMean, formats::fmtReal(set.radFamMean));
    s += scalar(formats::kLabelMaxFamVar, formats::fmtReal(set.maxFamVar));
    s += scalar(formats::kLabelRadFamVar, formats::fmtReal(set.radFamVar));
  }
  s += blankLine();
  s += scalar(formats::kLabelQtlModel, letter(set.qtlModel));
  if (set.qtlModel == 'r' && set.metropolisHastings()) {
    s += scalar(formats::kLabelMaxQtlVar, formats::fmtReal(set.maxQtlVar));
    s += scalar(formats::kLabelRadQtlVar, formats::fmtReal(set.radQtlVar));
  }
  s += blankLine();
  s += scalar(formats::kLabelVarQtlNum, letter(set.varQtlNum));
  if (set.varQtlNum == 'y') {
    s += scalar(formats::kLabelPriorType, letter(set.qtlNumPrior));
    if (set.qtlNumPrior == 'p')
      s += scalar(formats::kLabelPoissonMean, formats::fmtReal(set.qtlNumMean));
  }
  s += blankLine();
  s += scalar(formats::kLabelVarAlNum, letter(set.varAlNum));
  if (set.varAlNum == 'y') {
    s += scalar(formats::kLabelPriorType, letter(set.alNumPrior));
    if (set.alNumPrior == 'p')
      s += scalar(formats::kLabelPoissonMean, formats::fmtReal(set.alNumMean));
  }
  s += blankLine();
  s += scalar(formats::kLabelNChr, std::to_string(set.nChr));
  std::vector<std::string> len, marks, perChr, pos, nAl, var;
  for (int c = 0; c < set.nChr; ++c) {
    len.push_back(exactReal(set.chrLen[c]));
    marks.push_back(std::to_string(set.nMarkPerChr[c]));
    perChr.push_back(std::to_string(set.nQtlPerChr[c]));
  }
  for (int q = 0; q < set.nQTL; ++q) {
    pos.push_back(exactReal(set.qDist[q]));
    nAl.push_back(formats::fmtReal(set.nAl[q]));
    var.push_back(formats::fmtReal(set.sigQ[q] * set.sigQ[q]));
  }
  s += list(formats::kLabelChrLen, len);
  s += list(formats::kLabelMarkPerChr, marks);
  s += list(formats::kLabelQtlPerChr, perChr);
  s += list(formats::kLabelQtlPos, pos);
  s += list(formats::kLabelAlleleNum, nAl);
  s += list(formats::kLabelQtlVar, var);
  s += blankLine();
  s += scalar(formats::kLabelOverdisperse, letter(set.overdisperse));
  s += scalar(formats::kLabelSingleVar, letter(set.singleVar));
  s += scalar(formats::kLabelMissingMarkers, letter(set.missingMarkers));
  s += scalar(formats::kLabelSaveMix, letter(set.saveMix));
  s += scalar(formats::kLabelSaveMCerr, letter(set.saveMCerr));
  s += scalar(formats::kLabelAnalysisTypes, std::to_string(set.aTypeOn[0]) + "  " +
                                                std::to_string(set.aTypeOn[1]) + "  " +
                                                std::to_string(set.aTypeOn[2]));
  s += blankLine();
  s += scalar(formats::kLabelNMeta, std::to_string(set.nMeta));
  s += scalar(formats::kLabelBurnIn, std::to_string(set.burnIn));
  s += scalar(formats::kLabelNIter, std::to_string(set.nIter));
  s += scalar(formats::kLabelThin, std::to_string(set.thin));
  s += blankLine();
  s += scalar(formats::kLabelRadQPos, formats::fmtReal(set.radQPos));
  s += scalar(formats::kLabelBinRes, std::to_string(set.binRes));
  s += blankLine();
  s += scalar(formats::kLabelSeed, std::to_string(set.seed)) + "\n";
  return s;
}

std::vector<OutputFile> engineFiles(const DataSet& data, const engine::AnalysisSettings& set) {
  return {{set.pedigreeFile, pedigreeText(data)}, {set.genomeFile, genomeText(data)},
          {set.f1MarkerFile, f1Text(data)},       {set.progenyMarkerFile, progenyMarkerText(data)},
          {set.traitFile, traitText(data)},       {formats::kSettingsFile, settingsText(set)}};
}

}  // namespace rqtl
