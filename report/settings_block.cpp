// The settings block of the page.
#include "report/settings_block.h"

#include "formats/analysis_settings.h"
#include "report/report.h"
#include "report/svg.h"
#include "report/writers.h"

namespace report {

namespace {

// A linear search of the name table; a type without an entry shows as "unknown".
const char* samplerName(formats::McmcType type) {
  for (const formats::McmcTypeName& m : formats::kMcmcTypeNames)
    if (m.type == type) return m.name;
  return "unknown";
}

std::string row(const std::string& name, const std::string& value) {
  return "<tr><th class=\"l\">" + htmlEscape(name) + "</th><td class=\"l\">" + htmlEscape(value) +
         "</td></tr>";
}

// "Poisson, mean 2" or "uniform".
std::string priorText(const std::string& kind, double mean) {
  // Any kind other than "poisson" is shown as it stands, without a mean.
  return kind == "poisson" ? "Poisson, mean " + fmtNum(mean) : kind;
}

}  // namespace

// Marks the settings as known even when seedsRead is false. In that case the seed fields are zero,
// the covariate file is empty, and settingsHtml shows the seed as "not read". The record holds
// just this folder's seeds entry.
RunSettings runSettingsOf(const formats::AnalysisSettings& set, bool seedsRead,
                          const std::string& folder) {
  RunSettings s;
  s.known = true;
  s.sampler = samplerName(set.mcmcType);
  s.mixingAids = set.ext.betterMixing;
  s.crossType = formats::crossTypeName(set.crossType);
  s.randomEffects = set.randomModel();
  s.variableQtlNumber = set.variableQtlNum();
  // Any prior code other than 'p' shows as uniform.
  s.qtlNumberPrior = set.qtlNumPrior == 'p' ? "poisson" : "uniform";
  s.qtlNumberMean = set.qtlNumMean;
  s.startQtl = set.nQTL;
  s.variableAlleleNumber = set.variableAlNum();
  s.alleleNumberPrior = set.alNumPrior == 'p' ? "poisson" : "uniform";
  s.alleleNumberMean = set.alNumMean;
  s.burnIn = set.burnIn;
  s.iterations = set.nIter;
  s.thinning = set.thin;
  s.metaRuns = set.nMeta;
  s.binCM = set.binRes;
  // Collects the switched-on analysis type indices in increasing order; settingsHtml looks up
  // their names by index.
  for (int t = 0; t < formats::kAnalysisTypeCount; ++t)
    if (set.aTypeOn[static_cast<std::size_t>(t)] != 0) s.analysisTypes.push_back(t);
  s.covariateFile = seedsRead ? set.ext.covariateFile : std::string();
  s.seeds.push_back(
      {folder, seedsRead, seedsRead ? set.seed : 0, seedsRead ? set.ext.secondarySeed : 0});
  return s;
}

std::string settingsHtml(const Report& r) {
  const RunSettings& s = r.runSettings;
  // Without known settings the whole block is left out.
  if (!s.known) return {};
  std::string types;
  for (int t : s.analysisTypes)
    types += (types.empty() ? "" : ", ") + std::to_string(t) + " (" +
             formats::kAnalysisTypeNames[t].name + ")";
  std::string seeds;
  for (const FolderSeeds& f : s.seeds) {
    if (!seeds.empty()) seeds += "; ";
    // Folder names prefix the seeds only when there is more than one entry, and a secondary seed
    // is shown only when nonzero. Two folders give something like "run1: 42, secondary 7; run2:
    // 43".
    if (s.seeds.size() > 1) seeds += f.folder + ": ";
    seeds += !f.known ? std::string("not read")
             : f.secondarySeed != 0
                 ? std::to_string(f.seed) + ", secondary " + std::to_string(f.secondarySeed)
                 : std::to_string(f.seed);
  }
  std::string t = "<h2>Settings of the run</h2>\n<table class=\"settings\">";
  t += row("sampler", s.sampler + (s.mixingAids ? ", mixing aids on" : ", mixing aids off"));
  t += row("cross type", s.crossType);
  t += row("QTL effects", s.randomEffects ? "random (allele-effect variances sampled)" : "fixed");
  t += row("number of QTL", s.variableQtlNumber
                                ? "sampled, prior " + priorText(s.qtlNumberPrior, s.qtlNumberMean) +
                                      ", " + std::to_string(s.startQtl) + " at the start"
                                : "fixed at " + std::to_string(s.startQtl));
  t += row("number of alleles",
           s.variableAlleleNumber
               ? "sampled, prior " + priorText(s.alleleNumberPrior, s.alleleNumberMean)
               : "fixed at each QTL's starting number");
  t += row("run length", "burn-in " + std::to_string(s.burnIn) + ", iterations " +
                             std::to_string(s.iterations) + ", a sample saved every " +
                             std::to_string(s.thinning));
  // The meta-run count comes from the settings record, while the folder and chain-file counts come
  // from the whole report, so they need not multiply out.
  t += row("chains", std::to_string(s.metaRuns) + " meta-run(s) per folder, " +
                         std::to_string(r.folders.size()) + " folder(s); " +
                         std::to_string(r.nChains) + " chain file(s) used");
  t += row(s.seeds.size() > 1 ? "seeds" : "seed", seeds);
  t += row("analysis types", types);
  t += row("bin width", std::to_string(s.binCM) + " cM");
  t += row("covariate file", s.covariateFile.empty() ? "none" : s.covariateFile);
  return t + "</table>\n";
}

}  // namespace report
