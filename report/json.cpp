// summary.json; the layout is documented in docs/report.md.
#include <cmath>
#include <nlohmann/json.hpp>

#include "report/writers.h"

namespace report {

namespace {

using json = nlohmann::ordered_json;  // keys in the documented order

// Unknown values (NaN) are null.
json num(double x) {
  // Any non-finite value, infinities as well as NaN, is written as null. Finite values pass
  // unchanged.
  return std::isfinite(x) ? json(x) : json(nullptr);
}

// Keys are emitted in insertion order, since json is ordered_json. The scalar fields come first,
// then the list fields assigned below, and n_alleles_mode is null when the mode is 0 or less.
json regionJson(const Region& g) {
  json j = {
      {"region", g.number},
      {"chromosome", g.chromosome},
      {"start_cM", num(g.startCM)},
      {"end_cM", num(g.endCM)},
      {"mode_cM", num(g.modeCM)},
      {"mean_cM", num(g.meanCM)},
      {"hpd_low_cM", num(g.hpdLowCM)},
      {"hpd_high_cM", num(g.hpdHighCM)},
      {"expected_n_qtl", num(g.expectedQtl)},
      {"posterior_prob", num(g.posteriorProb)},
      {"prior_prob", num(g.priorProb)},
      {"two_ln_bf", num(g.twoLnBf)},
      {"two_ln_bf_bound", bfBoundName(g.twoLnBfBound)},
      {"qtl_variance",
       {{"mean", num(g.varianceMean)}, {"low", num(g.varianceLow)}, {"high", num(g.varianceHigh)}}},
      {"variance_explained",
       {{"mean", num(g.explainedMean)},
        {"low", num(g.explainedLow)},
        {"high", num(g.explainedHigh)}}},
      {"n_alleles_mode", g.nAllelesMode > 0 ? json(g.nAllelesMode) : json(nullptr)}};
  json nAl = json::array();
  // Index 0 is skipped, so entry k is the posterior of k alleles. For example, nAlleles {0, 0, 1}
  // yields two entries: 1 allele with posterior 0 and 2 alleles with posterior 1.
  for (std::size_t k = 1; k < g.nAlleles.size(); ++k)
    nAl.push_back({{"n_alleles", k}, {"posterior", num(g.nAlleles[k])}});
  j["n_alleles"] = nAl;
  json effects = json::array();
  for (const FounderEffect& e : g.effects)
    effects.push_back({{"founder", e.founder},
                       {"effect_mean", num(e.mean)},
                       {"effect_low", num(e.low)},
                       {"effect_high", num(e.high)}});
  j["founders"] = effects;
  json contrasts = json::array();
  // Contrasts share the FounderEffect type with effects but use contrast_ key names.
  for (const FounderEffect& e : g.contrasts)
    contrasts.push_back({{"founder", e.founder},
                         {"contrast_mean", num(e.mean)},
                         {"contrast_low", num(e.low)},
                         {"contrast_high", num(e.high)}});
  j["contrasts"] = contrasts;
  json sharing = json::array();
  for (const PairSharing& p : g.sharing)
    sharing.push_back(
        {{"founder_a", p.founderA}, {"founder_b", p.founderB}, {"p_same", num(p.pSame)}});
  j["sharing"] = sharing;
  // An empty partition is written as null rather than an empty object. Otherwise the alleles are
  // written as given, e.g. {{0}, {1}}.
  j["best_partition"] = g.bestPartition.empty() ? json(nullptr)
                                                : json{{"alleles", g.bestPartition},
                                                       {"probability", num(g.bestPartitionProb)}};
  return j;
}

// How the chains were run; null when the parameter file was not read.
json runSettingsJson(const Report& r) {
  const RunSettings& s = r.runSettings;
  // The whole run_settings value is null when the settings were not read.
  if (!s.known) return nullptr;
  json seeds = json::array();
  for (const FolderSeeds& f : s.seeds)
    seeds.push_back({{"folder", f.folder},
                     {"seed", f.known ? json(f.seed) : json(nullptr)},
                     {"secondary_seed",
                      f.known && f.secondarySeed != 0 ? json(f.secondarySeed) : json(nullptr)}});
  return {{"sampler", s.sampler},
          {"mixing_aids", s.mixingAids},
          {"cross_type", s.crossType},
          {"random_qtl_effects", s.randomEffects},
          {"qtl_number",
           {{"variable", s.variableQtlNumber},
            {"prior", s.variableQtlNumber ? json(s.qtlNumberPrior) : json(nullptr)},
            {"mean", s.variableQtlNumber && s.qtlNumberPrior == "poisson" ? num(s.qtlNumberMean)
                                                                          : json(nullptr)},
            {"start", s.startQtl}}},
          {"allele_number",
           {{"variable", s.variableAlleleNumber},
            {"prior", s.variableAlleleNumber ? json(s.alleleNumberPrior) : json(nullptr)},
            {"mean", s.variableAlleleNumber && s.alleleNumberPrior == "poisson"
                         ? num(s.alleleNumberMean)
                         : json(nullptr)}}},
          {"burn_in", s.burnIn},
          {"iterations", s.iterations},
          {"thinning", s.thinning},
          {"meta_runs", s.metaRuns},
          {"chains_used", r.nChains},
          {"bin_cM", s.binCM},
          {"analysis_types", s.analysisTypes},
          {"covariate_file", s.covariateFile.empty() ? json(nullptr) : json(s.covariateFile)},
          {"seeds", seeds}};
}

}  // namespace

// Top-level keys appear in the order assigned here, not the order the arrays are built. chrs is
// built before run_settings but inserted after it.
std::string summaryJson(const Report& r) {
  json j;
  j["format"] = "ormandel-report";
  j["format_version"] = 1;
  j["folders"] = r.folders;
  j["analysis"] = r.analysis;
  // "chains" wins whenever the report comes from chains. Otherwise analysis 0 gives "none" and any
  // other analysis gives "intensity".
  j["source"] = r.fromChains ? "chains" : (r.analysis == 0 ? "none" : "intensity");
  j["notes"] = r.notes;
  j["options"] = {
      {"level", r.options.level}, {"min_prob", r.options.minProb}, {"burn", r.options.burn}};
  json chrs = json::array();
  for (const Chromosome& c : r.chromosomes)
    chrs.push_back({{"chromosome", c.number},
                    {"length_cM", c.lengthCM},
                    {"markers_cM", c.markersCM},
                    {"bin_cM", c.binCM},
                    {"intensity", c.intensity}});
  // These settings come from the Report itself and are always present, whereas run_settings may be
  // null.
  j["settings"] = {{"founders", r.nPar},
                   {"genome_cM", r.genomeCM},
                   {"random_qtl_effects", r.randomModel},
                   {"qtl_number_prior", {{"kind", r.qtlPrior}, {"mean", num(r.qtlPriorMean)}}}};
  j["run_settings"] = runSettingsJson(r);
  j["chromosomes"] = chrs;
  j["chains"] = r.nChains;
  j["samples"] = r.nSamples;
  j["prior_density_per_cM"] = num(r.priorDensity);
  json numbers = json::array();
  for (const NumberRow& n : r.numberRows)
    numbers.push_back({{"n_qtl", n.nQtl},
                       {"posterior", num(n.posterior)},
                       {"prior", num(n.prior)},
                       {"two_ln_bf", num(n.twoLnBf)},
                       {"two_ln_bf_bound", bfBoundName(n.twoLnBfBound)}});
  j["n_qtl"] = numbers;
  json regions = json::array();
  for (const Region& g : r.regions) regions.push_back(regionJson(g));
  j["regions"] = regions;
  json along = json::array();
  for (const AlongBin& b : r.effectsAlong) {
    json means = json::array();
    for (double v : b.mean) means.push_back(num(v));
    along.push_back({{"chromosome", b.chromosome},
                     {"position_cM", num(b.positionCM)},
                     {"n_draws", b.nDraws},
                     {"mean", means}});
  }
  j["effects_along"] = along;
  // Covariates are the only list left out entirely when empty, rather than written as an empty
  // array.
  if (!r.covariates.empty()) {
    json cov = json::array();
    for (const CovariateEffect& e : r.covariates)
      cov.push_back({{"covariate", e.covariate},
                     {"level", e.level == "NA" ? json(nullptr) : json(e.level)},
                     {"effect_mean", num(e.mean)},
                     {"effect_low", num(e.low)},
                     {"effect_high", num(e.high)},
                     {"prob_positive", num(e.probPositive)}});
    j["covariates"] = cov;
  }
  json conv = json::array();
  for (const ConvergenceRow& c : r.convergence)
    conv.push_back({{"parameter", c.parameter},
                    {"rhat", num(c.rhat)},
                    {"ess_bulk", num(c.essBulk)},
                    {"ess_tail", num(c.essTail)},
                    {"remark", c.remark.empty() ? json(nullptr) : json(c.remark)}});
  json byChain = json::array();
  for (const ChainNumbers& c : r.chainNumbers) {
    json shares = json::array();
    for (double p : c.posterior) shares.push_back(num(p));
    byChain.push_back({{"chain", c.label}, {"posterior", shares}});
  }
  j["convergence"] = {{"parameters", conv},
                      {"converged", r.converged},
                      {"verdict", r.verdict},
                      {"n_qtl_by_chain", byChain}};
  json acc = json::array();
  for (const AcceptRow& a : r.acceptance) {
    json row = {{"source", a.source}, {"likeMu", num(a.likeMu)}};
    // The loop is bounded by both kAcceptCount and the row's size. Rates beyond kAcceptCount are
    // dropped, and labels past the row's length are simply absent.
    for (int k = 0; k < kAcceptCount && k < static_cast<int>(a.rates.size()); ++k)
      row[acceptRateLabel(k)] = num(a.rates[static_cast<std::size_t>(k)]);
    acc.push_back(row);
  }
  j["acceptance"] = acc;
  // The output is indented by two spaces and ends with a newline.
  return j.dump(2) + "\n";
}

}  // namespace report
