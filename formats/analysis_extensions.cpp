// The extension entries of the analysis parameter file: one rule per entry
// for the reader, one line per entry for the writer.

#include "formats/analysis_settings.h"
#include "formats/extensions.h"

namespace formats {

namespace {

std::string scalar(const char* label, const std::string& value) {
  return scalarLine(label, kScalarLabelWidth, value);
}

}  // namespace

Status readSettingsExtensions(TokenReader& tok, AnalysisSettings& set) {
  AnalysisExtensions& ext = set.ext;
  const std::vector<ExtensionRule> rules = {
      {kExtSecondarySeed,
       [&ext](TokenReader& t, const ExtensionLine& e) {
         if (Status s = extensionInt(t, e, ext.secondarySeed); !s.ok()) return s;
         if (ext.secondarySeed == 0) return extensionFail(t, e, "must not be 0");
         return Status{};
       }},
      {kExtBetterMixing,
       [&ext](TokenReader& t, const ExtensionLine& e) {
         return extensionYesNo(t, e, ext.betterMixing);
       }},
      {kExtCovariateFile,
       [&ext](TokenReader& t, const ExtensionLine& e) {
         return extensionWord(t, e, ext.covariateFile);
       }},
  };
  return readExtensions(tok, rules);
}

std::string settingsExtensionsText(const AnalysisExtensions& ext) {
  const AnalysisExtensions defaults;
  std::string t;
  if (ext.secondarySeed != defaults.secondarySeed)
    t += scalar(kExtSecondarySeed, std::to_string(ext.secondarySeed));
  if (ext.betterMixing != defaults.betterMixing)
    t += scalar(kExtBetterMixing, ext.betterMixing ? "y" : "n");
  if (ext.covariateFile != defaults.covariateFile)
    t += scalar(kExtCovariateFile, ext.covariateFile);
  return t;
}

}  // namespace formats
