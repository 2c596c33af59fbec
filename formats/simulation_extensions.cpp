// The extension entries of the simulation parameter file: one rule per entry
// for the reader, one line per entry for the writer.
#include "formats/analysis_settings.h"
#include "formats/extensions.h"
#include "formats/paramlines.h"
#include "formats/simuparams.h"
#include "formats/tokens.h"
#include "numerics/textfmt.h"

namespace formats {

bool readSimuExtensions(TokenReader& r, SimulationParams& p) {
  SimulationExtensions& ext = p.ext;
  int effectsLine = 0;  // line of the effects entry, for the message of a missing file
  const std::vector<ExtensionRule> rules = {
      {kSimuExtCovariateFile,
       [&ext](TokenReader& t, const ExtensionLine& e) {
         return extensionWord(t, e, ext.covariateFile);
       }},
      // Pairs of an effect's name and its value: "block:B 1.5 weight -0.2".
      {kSimuExtCovariateEffects,
       [&ext, &effectsLine](TokenReader& t, const ExtensionLine& e) {
         effectsLine = e.line;
         if (e.values.empty() || e.values.size() % 2 != 0)
           return extensionFail(t, e, "needs pairs of an effect's name and its value");
         for (std::size_t k = 0; k < e.values.size(); k += 2) {
           double v = 0.0;
           if (!parseReal(e.values[k + 1], v))
             return extensionFail(t, e,
                                  "gives \"" + shownToken(e.values[k + 1]) + "\" for " +
                                      shownToken(e.values[k]) + ", not a finite number");
           for (const std::string& seen : ext.effectTerms)
             if (seen == e.values[k])
               return extensionFail(t, e, "names " + shownToken(seen) + " twice");
           ext.effectTerms.push_back(e.values[k]);
           ext.effectValues.push_back(v);
         }
         return Status{};
       }},
  };
  if (!readExtensions(r, rules).ok()) return false;
  if (!ext.effectTerms.empty() && ext.covariateFile.empty()) {
    r.failAt(effectsLine, std::string("the entry \"") + kSimuExtCovariateEffects +
                              "\" needs the entry \"" + kSimuExtCovariateFile + "\".");
    return false;
  }
  return true;
}

std::string simuExtensionsText(const SimulationExtensions& ext) {
  std::string t;
  if (!ext.covariateFile.empty())
    t += scalarLine(kSimuExtCovariateFile, kScalarLabelWidth, ext.covariateFile);
  if (!ext.effectTerms.empty()) {
    std::string values;
    for (std::size_t k = 0; k < ext.effectTerms.size(); ++k) {
      if (k > 0) values += ' ';
      values += ext.effectTerms[k] + ' ' + numerics::fmtG(ext.effectValues[k]);
    }
    t += scalarLine(kSimuExtCovariateEffects, kScalarLabelWidth, values);
  }
  return t;
}

}  // namespace formats
