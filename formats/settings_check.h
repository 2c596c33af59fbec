// One check of the analysis settings for every program that takes them: the
// engine's reader, `ormandel chains` and the analysis dialog's "Ok" all apply
// the same conditions, so the dialog accepts exactly what the engine accepts.
//
// Each condition of a single entry is a function that returns the text of
// its failure (empty when the value is good); the engine's reader calls it as
// soon as the entry is read, so that its message names the line, and
// checkAnalysisSettings applies all of them to a record built elsewhere.
#pragma once

#include <string>
#include <vector>

#include "formats/analysis_settings.h"

namespace formats {

// One problem of the settings.
struct SettingsProblem {
  std::string label;    // label of the entry concerned (a list's label for its elements)
  int line = 0;         // line of the entry in the file; 0 when the record was not read from one
  std::string message;  // the whole one-line message as the engine prints it
};

// Facts from the data files that some conditions need; a condition whose
// facts are unknown is not checked.
struct SettingsData {
  int nPar = 0;                     // founder parents (pedigree file); 0: unknown
  std::vector<double> familyMeans;  // observed trait mean of each family; empty: unknown
  bool batch = false;  // the run cannot ask at the console: burn-in conditions are errors
};

// Every problem of set, in the order of the file's entries (the engine stops
// at the first): the range of each entry, the run lengths, the burn-in
// without a console, the allele numbers against the founders and, under
// Metropolis-Hastings, each family's observed mean against the family means'
// range, and the extension entries' own conditions. Empty when the engine
// takes the settings.
std::vector<SettingsProblem> checkAnalysisSettings(const AnalysisSettings& set,
                                                   const SettingsData& data = {});

// The observed trait mean of each family: the values other than the missing
// code, summed in file order. traits holds sum(famSize) values.
std::vector<double> familyTraitMeans(const std::vector<int>& famSize,
                                     const std::vector<double>& traits);

// The conditions of single entries: each returns the text of its failure,
// empty when the value is good.
namespace entry {
std::string crossType(int code);
std::string mcmcType(int code);
// The upper bound of a walk: above 0.
std::string bound(const char* label, double upper);
// A change radius of a walk that redraws until it lands inside (0, upper]:
// radiusFits, so that a redraw lands inside often enough for the loop to end.
std::string radius(const char* label, double radius, const char* boundLabel, double upper);
std::string poissonMean(double mean);
std::string chrCount(int nChr);
std::string chrLength(int c, double len);  // c 0-based
std::string markerCount(int c, int n);     // c 0-based
std::string markerTotal(long long total);  // markers of all chromosomes
std::string qtlCount(int c, int n);        // c 0-based
std::string qtlTotal(int maxQtl);          // the putative QTL of all chromosomes exceed maxQtl
std::string qtlPosition(int q, int c, double pos, double chrLen);  // q, c 0-based
std::string qtlOrder(int c, double pos, double previous);          // previous QTL of chromosome c
std::string qtlVariance(int q, double v);                          // q 0-based
std::string nMeta(int n);
std::string sweeps(int burnIn, int nIter);
std::string thin(int thin);
std::string binRes(int binRes);
// The whole message (it names the trait file): family f (0-based) whose
// observed mean lies outside (0, maxFamMean].
std::string familyMean(int f, double mean, double maxFamMean, const std::string& traitFile);
}  // namespace entry

}  // namespace formats
