/*
 * Turns an imported DataSet into the text of each engine input file and pairs each text with its
 * file name from the settings. Each text writer reads only the DataSet, or only the settings, and
 * builds its whole text in memory. engineFiles calls all six writers and returns the results with
 * the settings file last. writeImport relies on that order when it inserts further files just
 * before the last entry.
 */
#include "rqtl/engine_files.h"

#include "formats/analysis_settings.h"
#include "formats/datafiles.h"
#include "formats/paramlines.h"
#include "formats/pedigree.h"
#include "numerics/textfmt.h"

namespace rqtl {

using numerics::padLeft;
using numerics::rjust;

std::string pedigreeText(const DataSet& data) {
  formats::PedigreeFile ped;
  ped.crossToken = crossToken(data.crossType);
  // The family count comes from famSize, so parent1 and parent2 are read as holding one entry per
  // family in the same order.
  ped.nFam = static_cast<int>(data.famSize.size());
  ped.nPar = data.nPar;
  ped.famSize = data.famSize;
  ped.parent1 = data.parent1;
  ped.parent2 = data.parent2;
  return formats::pedigreeText(ped);
}

std::string genomeText(const DataSet& data) {
  std::string s;
  // Marker numbers and chromosome indices are stored 0-based and written 1-based, so marker index
  // 1 on chromosome index 1 prints as "   2   2".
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
    // Each family adds kF1Gap followed by "12", so with ten families every marker line carries ten
    // codes.
    for (std::size_t f = 0; f < data.famSize.size(); ++f) s.append(formats::kF1Gap).append("12");
    s += "\n";
  }
  return s;
}

std::string progenyMarkerText(const DataSet& data) {
  // A genotype g selects kCode[g + 1], so the value -1 writes "-1", 0 writes "11", 1 writes "12"
  // and 2 writes "22".
  static const char* const kCode[] = {"-1", "11", "12", "22"};
  const long long n = data.nProgTot();
  std::string s;
  for (int k = 0; k < data.nMarkTot(); ++k) {
    s += data.markName[k] + "\n";
    // geno is stored marker by marker, so marker k's progeny begin at k times the total number of
    // progeny.
    const signed char* g = data.geno.data() + static_cast<std::size_t>(k) * n;
    long long start = 0;
    for (int size : data.famSize) {
      for (int i = 0; i < size; ++i) {
        s += padLeft(kCode[g[start + i] + 1], 4);
        // A line ends after every kGenotypesPerLine codes and after a family's last code, so each
        // family starts on a new line.
        if (i % formats::kGenotypesPerLine == formats::kGenotypesPerLine - 1 || i + 1 == size)
          s += "\n";
      }
      start += size;
    }
  }
  return s;
}

std::string traitText(const DataSet& data) {
  // The values are copied so that missing entries can be replaced by kMissingTrait without
  // changing data.
  std::vector<double> values(data.trait.begin(), data.trait.end());
  for (std::size_t j = 0; j < values.size(); ++j)
    if (data.traitMissing[j]) values[j] = formats::kMissingTrait;
  return formats::traitFileText(data.famSize, values, formats::RealForm::exact);
}

// The shared writer, with the map's lengths and positions kept exactly and
// each QTL's variance as the square of its starting standard deviation.
std::string settingsText(const engine::AnalysisSettings& set) {
  // qtlVar is rebuilt from sigQ on every call, so any qtlVar already in set is ignored. For
  // example, a sigQ of 0.5 is written as a variance of 0.25.
  engine::AnalysisSettings withVar = set;
  withVar.qtlVar.clear();
  for (double s : set.sigQ) withVar.qtlVar.push_back(s * s);
  return formats::settingsText(withVar, formats::SettingsFileKind::run, formats::MapReals::exact);
}

std::vector<OutputFile> engineFiles(const DataSet& data, const engine::AnalysisSettings& set) {
  return {{set.pedigreeFile, pedigreeText(data)}, {set.genomeFile, genomeText(data)},
          {set.f1MarkerFile, f1Text(data)},       {set.progenyMarkerFile, progenyMarkerText(data)},
          {set.traitFile, traitText(data)},       {formats::kSettingsFile, settingsText(set)}};
}

}  // namespace rqtl
