// The extension entries of the analysis parameter file: one row per entry
// gives its reader, its condition and its writer, so that the engine's
// reader, the settings' check and the writer of the file all follow it.

#include "formats/analysis_settings.h"
#include "formats/extensions.h"

namespace formats {

namespace {

struct AnalysisEntry {
  const char* label;
  // Reads the line's values into the record (one of the extensionX readers).
  Status (*read)(TokenReader& tok, const ExtensionLine& line, AnalysisExtensions& ext);
  // The value's condition: what is wrong with it, empty when it is good.
  std::string (*problem)(const AnalysisExtensions& ext);
  // The value as the entry writes it; the entry is written only when this
  // differs from the default's.
  std::string (*text)(const AnalysisExtensions& ext);
};

const std::vector<AnalysisEntry>& entries() {
  static const std::vector<AnalysisEntry> table = {
      {kExtSecondarySeed,
       [](TokenReader& t, const ExtensionLine& e, AnalysisExtensions& x) {
         return extensionInt(t, e, x.secondarySeed);
       },
       [](const AnalysisExtensions& x) {
         return x.secondarySeed == 0 ? std::string("must not be 0") : std::string();
       },
       [](const AnalysisExtensions& x) { return std::to_string(x.secondarySeed); }},
      {kExtBetterMixing,
       [](TokenReader& t, const ExtensionLine& e, AnalysisExtensions& x) {
         return extensionYesNo(t, e, x.betterMixing);
       },
       [](const AnalysisExtensions&) { return std::string(); },
       [](const AnalysisExtensions& x) { return std::string(x.betterMixing ? "y" : "n"); }},
      {kExtCovariateFile,
       [](TokenReader& t, const ExtensionLine& e, AnalysisExtensions& x) {
         return extensionWord(t, e, x.covariateFile);
       },
       [](const AnalysisExtensions&) { return std::string(); },
       [](const AnalysisExtensions& x) { return x.covariateFile; }},
  };
  return table;
}

}  // namespace

Status readSettingsExtensions(TokenReader& tok, AnalysisSettings& set) {
  AnalysisExtensions& ext = set.ext;
  std::vector<ExtensionRule> rules;
  for (const AnalysisEntry& a : entries())
    rules.push_back({a.label, [&ext, &a](TokenReader& t, const ExtensionLine& e) {
                       if (Status s = a.read(t, e, ext); !s.ok()) return s;
                       if (const std::string p = a.problem(ext); !p.empty())
                         return extensionFail(t, e, p);
                       return Status{};
                     }});
  return readExtensions(tok, rules);
}

std::string settingsExtensionsText(const AnalysisExtensions& ext) {
  const AnalysisExtensions defaults;
  std::string t;
  for (const AnalysisEntry& a : entries())
    if (const std::string value = a.text(ext); value != a.text(defaults))
      t += scalarLine(a.label, kScalarLabelWidth, value);
  return t;
}

std::vector<std::pair<const char*, std::string>> settingsExtensionsProblems(
    const AnalysisExtensions& ext) {
  const AnalysisExtensions defaults;
  std::vector<std::pair<const char*, std::string>> problems;
  for (const AnalysisEntry& a : entries())
    if (a.text(ext) != a.text(defaults))
      if (const std::string p = a.problem(ext); !p.empty())
        problems.push_back({a.label, "the entry \"" + std::string(a.label) + "\" " + p});
  return problems;
}

}  // namespace formats
