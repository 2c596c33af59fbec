// buildReport: reads the folders, pools the chains and fills the Report.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "formats/chainfile.h"
#include "formats/codes.h"
#include "formats/tokens.h"
#include "report/chaindiag.h"
#include "report/convergence.h"
#include "report/inputs.h"
#include "report/names.h"
#include "report/prior.h"
#include "report/regions.h"
#include "report/report.h"
#include "report/resultfiles.h"
#include "report/sharing.h"
#include "report/stats.h"
#include "report/verdict.h"
#include "report/writers.h"

namespace report {

namespace {

namespace fs = std::filesystem;
using formats::AnalysisType;
using formats::hasQtl;
using formats::kFounderAlleles;
using formats::kMultiAllelic;
using formats::kNoQtl;
// Value for a quantity a sample lacks, such as a residual variance it does not hold or a region it
// has no QTL in. Summaries skip it through isfinite/isnan tests, and per-sample vectors keep one
// entry per sample.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One chain file that holds samples after the burn.
struct Chain {
  // The folder prefix is added only when several folders are read, so single-folder labels are the
  // bare file name.
  std::string label;  // folder and file name
  ChainFile file;
};

// Strips leading spaces only; trailing spaces stay. An empty or all-space string becomes empty.
std::string trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// A message as one sentence: a full stop at the end unless it has one.
std::string sentence(std::string s) {
  // A closing '!' becomes '.' and any other last character gets a '.' appended: "bad value!" gives
  // "bad value.", "x" gives "x.". An empty string is returned unchanged.
  if (!s.empty() && s.back() == '!') s.back() = '.';
  if (!s.empty() && s.back() != '.') s += '.';
  return s;
}

// Reads the chain files of every meta-run of analysis type `analysis`.
std::vector<Chain> readChains(const std::vector<RunInputs>& runs, AnalysisType analysis, int burn,
                              bool several, std::vector<std::string>& notes) {
  std::vector<Chain> chains;
  // Files whose only error is "holds no values" are counted and reported once, after the loop,
  // rather than once per file.
  int withoutValues = 0;
  for (const RunInputs& run : runs) {
    const std::string prefix = several ? run.dir.string() + "/" : std::string();
    // A negative meta-run count reads no files.
    for (int m = 0; m < std::max(run.nMeta, 0); ++m) {
      const std::string name = chainName(m, analysis);
      const fs::path path = run.dir / name;
      Chain c;
      c.label = prefix + name;
      std::string text;
      // The error_code overload keeps exists() from throwing. The note separates a file that is
      // present but unreadable from one that is absent.
      if (!formats::readFileText(path, text)) {
        std::error_code ec;
        notes.push_back("The chain file " + c.label +
                        (fs::exists(path, ec) ? " cannot be read or is not a regular file; it is "
                                                "left out."
                                              : " is missing."));
        continue;
      }
      std::istringstream in(std::move(text));
      // An empty string means success. On an error, c.file.samples may still hold the samples read
      // before the fault.
      const std::string error = readChainFile(in, c.file);
      if (!error.empty()) {
        if (c.file.samples.empty()) {
          if (error.find("holds no values") != std::string::npos)
            ++withoutValues;
          else
            notes.push_back(c.label + ": " + sentence(error));
          continue;
        }
        // The reader keeps the complete samples before the bad line.
        notes.push_back(c.label + ": " + sentence(error) + " The " +
                        std::to_string(c.file.samples.size()) +
                        " complete samples before it are used.");
      } else if (static_cast<long long>(c.file.samples.size()) < run.savedSamples) {
        // Cut at a sample boundary: nothing malformed, but the run did not end.
        notes.push_back(c.label + " holds " + std::to_string(c.file.samples.size()) +
                        " samples where the settings call for " + std::to_string(run.savedSamples) +
                        "; the run was cut short.");
      }
      // Drops the first `burn` samples, and as many rows of beta, so beta stays aligned with the
      // samples; addCovariates and addDraws need beta.size() == samples.size(). Example: burn 100
      // on a 60-sample file drops all 60 and notes it.
      if (burn > 0) {
        const std::size_t drop =
            std::min<std::size_t>(static_cast<std::size_t>(burn), c.file.samples.size());
        c.file.samples.erase(c.file.samples.begin(),
                             c.file.samples.begin() + static_cast<std::ptrdiff_t>(drop));
        // A chain without covariates has an empty beta, which is left alone.
        if (!c.file.beta.empty())
          c.file.beta.erase(c.file.beta.begin(),
                            c.file.beta.begin() + static_cast<std::ptrdiff_t>(drop));
        if (c.file.samples.empty()) {
          notes.push_back(c.label + ": --burn " + std::to_string(burn) + " drops every sample.");
          continue;
        }
      }
      // A file with neither an error nor any sample reaches here with nothing to add.
      if (c.file.samples.empty()) continue;
      chains.push_back(std::move(c));
    }
  }
  if (withoutValues > 0)
    notes.push_back(std::to_string(withoutValues) +
                    " chain file(s) hold no values (Save_Markov_chain_values->MixFile was n).");
  return chains;
}

// One series per chain, in chain order. Captureless lambdas convert to the function pointer
// `value`.
std::vector<std::vector<double>> seriesOf(const std::vector<Chain>& chains,
                                          double (*value)(const ChainSample&)) {
  std::vector<std::vector<double>> out;
  for (const Chain& c : chains) {
    std::vector<double> v;
    for (const ChainSample& s : c.file.samples) v.push_back(value(s));
    out.push_back(std::move(v));
  }
  return out;
}

// Says which plots of the page cannot show their values.
void noteUndrawable(Report& r) {
  for (const std::string& plot : undrawablePlots(r))
    r.notes.push_back("The plot of " + plot +
                      " cannot show its values (too large or not finite); it is left empty.");
}

// Packs the split R-hat and the bulk and tail ESS of one parameter's per-chain series into a
// single convergence row.
ConvergenceRow diagnose(const std::string& name, const Chains& chains) {
  return {name, splitRhat(chains), essBulk(chains), essTail(chains)};
}

// Residual variance k of every sample; NaN where a sample holds none.
Chains residualSeries(const std::vector<Chain>& chains, std::size_t k) {
  Chains out;
  for (const Chain& c : chains) {
    std::vector<double> v;
    for (const ChainSample& s : c.file.samples)
      v.push_back(k < s.resVar.size() ? s.resVar[k] : kNaN);
    out.push_back(std::move(v));
  }
  return out;
}

// The covariate effects of the chains, when the run had covariates, and
// their traces when every chain holds the same effects.
void addCovariates(const std::vector<Chain>& chains, Report& r) {
  // Only chains with exactly one beta row per sample are passed on for the pooled effects.
  std::vector<const ChainFile*> files;
  std::vector<std::string> labels;
  for (const Chain& c : chains) {
    if (c.file.beta.size() != c.file.samples.size()) continue;
    files.push_back(&c.file);
    labels.push_back(c.label);
  }
  addCovariateEffects(files, labels, r);
  // Traces are filled only when every chain qualified and r.traces already holds one trace per
  // chain. addCommonConvergence must therefore run first, since it pushes the traces.
  if (files.size() != chains.size() || chains.size() != r.traces.size()) return;
  // Every chain must list the same covariate labels, as many as r.covariates holds after
  // addCovariateEffects.
  for (const Chain& c : chains)
    if (c.file.covLabels != chains.front().file.covLabels ||
        c.file.covLabels.size() != r.covariates.size())
      return;
  for (std::size_t i = 0; i < chains.size(); ++i) {
    std::vector<std::vector<double>>& effects = r.traces[i].covariateEffects;
    // Transposes the chain's beta rows: effects[k] becomes the trace of covariate k over the
    // samples.
    effects.assign(r.covariates.size(), {});
    for (const std::vector<double>& b : chains[i].file.beta)
      for (std::size_t k = 0; k < effects.size(); ++k) effects[k].push_back(b[k]);
  }
}

void addCommonConvergence(const std::vector<Chain>& chains, Report& r) {
  // logL is diagnosed for every analysis type; n_qtl only when r.analysis > 0.
  r.convergence.push_back(
      diagnose("logL", seriesOf(chains, [](const ChainSample& s) { return s.logL; })));
  if (r.analysis > 0)
    r.convergence.push_back(diagnose("n_qtl", seriesOf(chains, [](const ChainSample& s) {
                                       return static_cast<double>(s.qtl.size());
                                     })));
  // The number of residual-variance rows is the most any sample holds. One variance gets the plain
  // name; two give residual_variance_family_1 and residual_variance_family_2.
  std::size_t nVar = 0;
  for (const Chain& c : chains)
    for (const ChainSample& s : c.file.samples) nVar = std::max(nVar, s.resVar.size());
  for (std::size_t k = 0; k < nVar; ++k)
    r.convergence.push_back(diagnose(nVar == 1
                                         ? std::string("residual_variance")
                                         : "residual_variance_family_" + std::to_string(k + 1),
                                     residualSeries(chains, k)));
  // Traces are pushed in chain order, so r.traces[i] belongs to chains[i]. That order is what
  // addCovariates relies on.
  for (const Chain& c : chains) {
    ChainTrace t;
    t.label = c.label;
    t.residualVariances.assign(nVar, {});
    for (const ChainSample& s : c.file.samples) {
      t.logL.push_back(s.logL);
      t.nQtl.push_back(static_cast<double>(s.qtl.size()));
      for (std::size_t k = 0; k < nVar; ++k)
        t.residualVariances[k].push_back(k < s.resVar.size() ? s.resVar[k] : kNaN);
    }
    r.traces.push_back(std::move(t));
  }
}

// Bin of a position on a chromosome of nBins bins of width binCM.
int binOf(double pos, double binCM, int nBins) {
  // Clamping happens in double before the cast, so a huge, negative or NaN position cannot
  // overflow the int. NaN fails both tests and gives bin 0. Example: binCM 2, nBins 5: pos 9.3
  // gives floor 4, so bin 4; pos 12 gives 6, clamped to 4; pos -1 gives 0.
  const double j = std::floor(pos / binCM);  // clamped before the conversion to int
  return j >= nBins - 1 ? nBins - 1 : j > 0 ? static_cast<int>(j) : 0;
}

double binWidth(const Chromosome& c, int j) {
  // The last bin can be shorter than binCM. Example: length 9 cM, binCM 2: bin 4 has width min(2,
  // 9 - 8) = 1.
  return std::min(c.binCM, c.lengthCM - j * c.binCM);
}

// Regions from the pooled chains.
void regionsFromChains(const std::vector<Chain>& chains, const std::vector<double>& pk,
                       const PopulationDesign& design, Report& r) {
  // r.nSamples is the pooled count after the burn. Every kept chain holds at least one sample, so
  // n > 0 here.
  const int n = r.nSamples;
  const double nd = static_cast<double>(n);
  for (std::size_t ci = 0; ci < r.chromosomes.size(); ++ci) {
    Chromosome& chr = r.chromosomes[ci];
    // The 1e-9 stops an exact multiple from gaining a bin through rounding: 10 cM / 2 gives 5
    // bins, and 9 cM / 2 also gives 5.
    const int nBins = std::max(1, static_cast<int>(std::ceil(chr.lengthCM / chr.binCM - 1e-9)));
    std::vector<double> count(static_cast<std::size_t>(nBins), 0.0);
    for (const Chain& c : chains)
      for (const ChainSample& s : c.file.samples)
        for (const ChainQtl& q : s.qtl)
          if (q.chr == chr.number)
            count[static_cast<std::size_t>(binOf(q.pos, chr.binCM, nBins))] += 1;
    std::vector<double> density(count.size());
    chr.intensity.assign(count.size(), 0.0);
    for (int j = 0; j < nBins; ++j) {
      // Density is expected QTL per cM per sample, and intensity is that value times 100. Example:
      // 30 QTL in a 2 cM bin over 1000 samples gives 0.015, so intensity 1.5.
      density[static_cast<std::size_t>(j)] =
          count[static_cast<std::size_t>(j)] / (nd * binWidth(chr, j));
      chr.intensity[static_cast<std::size_t>(j)] = 100 * density[static_cast<std::size_t>(j)];
    }
    // Spans are bin ranges [first, end). The region's end is clamped to the chromosome length
    // because the last bin may be short.
    for (const Span& span : findRegions(density, r.priorDensity)) {
      Region g;
      g.chromosome = chr.number;
      g.startCM = span.first * chr.binCM;
      g.endCM = std::min(span.end * chr.binCM, chr.lengthCM);
      // The mode bin is the first densest bin, since the test is strict. modeCM is its centre,
      // using that bin's true width.
      int top = span.first;
      for (int j = span.first; j < span.end; ++j)
        if (density[static_cast<std::size_t>(j)] > density[static_cast<std::size_t>(top)]) top = j;
      g.modeCM = top * chr.binCM + binWidth(chr, top) / 2;

      std::vector<double> positions, variances, explained, present;
      std::vector<std::vector<double>> founderValues;
      // Every QTL in the span counts toward positions, used for expectedQtl, the mean and the HPD.
      // Only the QTL nearest the mode is "chosen" for the per-sample presence, position and
      // explained values. Those vectors get one entry per pooled sample in chain order, which
      // addDraws and the presence diagnostics index into.
      for (const Chain& c : chains)
        for (const ChainSample& s : c.file.samples) {
          const ChainQtl* chosen = nullptr;
          for (const ChainQtl& q : s.qtl) {
            if (q.chr != chr.number) continue;
            const int j = binOf(q.pos, chr.binCM, nBins);
            if (j < span.first || j >= span.end) continue;
            positions.push_back(q.pos);
            if (!chosen || std::fabs(q.pos - g.modeCM) < std::fabs(chosen->pos - g.modeCM))
              chosen = &q;
          }
          present.push_back(chosen ? 1.0 : 0.0);
          g.position.push_back(chosen ? chosen->pos : kNaN);
          g.explained.push_back(chosen ? varianceExplained(chosen->alVal, design) : kNaN);
          if (!chosen) continue;
          // Variances are collected only from chains that carry sigQ. They are used only under the
          // random model.
          if (c.file.hasSigQ) variances.push_back(chosen->sigQ * chosen->sigQ);
          // A non-finite explained value stays in g.explained, one entry per sample, but is kept
          // out of its summaries.
          if (std::isfinite(g.explained.back())) explained.push_back(g.explained.back());
          // Founder values count only when alVal holds one value per founder.
          if (static_cast<int>(chosen->alVal.size()) == r.nPar)
            founderValues.push_back(chosen->alVal);
        }
      double nPresent = 0;
      for (double v : present) nPresent += v;
      // expectedQtl can exceed posteriorProb when a sample holds several QTL in the span. Example:
      // 1000 samples, 650 with one and 50 with two: positions holds 750, so expectedQtl is 0.75
      // and posteriorProb 0.7.
      g.expectedQtl = static_cast<double>(positions.size()) / nd;
      g.posteriorProb = nPresent / nd;
      g.priorProb = priorRegionProb(pk, g.endCM - g.startCM, r.genomeCM);
      // The counts of samples with and without the region are passed alongside 2 ln BF.
      const JudgedBf bf = judgeBayesFactor(twoLnBayesFactor(g.posteriorProb, g.priorProb, n),
                                           std::llround(nPresent),
                                           static_cast<long long>(n) - std::llround(nPresent));
      g.twoLnBf = bf.twoLn;
      g.twoLnBfBound = bf.bound;
      g.meanCM = mean(positions);
      const Interval hpd = hpdInterval(positions, r.options.level);
      g.hpdLowCM = hpd.low;
      g.hpdHighCM = hpd.high;
      // Without the random model the variance summaries stay NaN.
      g.varianceMean = r.randomModel ? mean(variances) : kNaN;
      const Interval vi =
          r.randomModel ? hpdInterval(variances, r.options.level) : Interval{kNaN, kNaN};
      g.varianceLow = vi.low;
      g.varianceHigh = vi.high;
      g.explainedMean = mean(explained);
      const Interval ei = hpdInterval(explained, r.options.level);
      g.explainedLow = ei.low;
      g.explainedHigh = ei.high;
      if (!founderValues.empty()) {
        const SharingSummary sh = summariseSharing(founderValues, r.nPar);
        g.nAlleles = sh.nAlleles;
        // The mode of the number of alleles is the index of the largest entry of sh.nAlleles.
        for (std::size_t k = 1; k < sh.nAlleles.size(); ++k)
          if (sh.nAlleles[k] > sh.nAlleles[static_cast<std::size_t>(g.nAllelesMode)])
            g.nAllelesMode = static_cast<int>(k);
        g.bestPartition = groupsOf(sh.bestPartition);
        g.bestPartitionProb = sh.bestPartitionProb;
        // Each unordered founder pair is listed once, with a < b.
        for (int a = 0; a < r.nPar; ++a)
          for (int b = a + 1; b < r.nPar; ++b)
            g.sharing.push_back(
                {a, b, sh.pSame[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)]});
        for (int p = 0; p < r.nPar; ++p) {
          std::vector<double> v;
          for (const std::vector<double>& s : founderValues)
            v.push_back(s[static_cast<std::size_t>(p)]);
          const Interval e = hpdInterval(v, r.options.level);
          g.effects.push_back({p, mean(v), e.low, e.high});
        }
        // Contrasts are relative to the reference founder, so that founder's own contrast is zero
        // in every sample. They are skipped when the reference is out of range.
        const int ref = r.options.referenceFounder;
        if (ref >= 0 && ref < r.nPar)
          for (int p = 0; p < r.nPar; ++p) {
            std::vector<double> v;
            for (const std::vector<double>& s : founderValues)
              v.push_back(s[static_cast<std::size_t>(p)] - s[static_cast<std::size_t>(ref)]);
            const Interval e = hpdInterval(v, r.options.level);
            g.contrasts.push_back({p, mean(v), e.low, e.high});
          }
      }
      g.presence = std::move(present);
      // Regions below minProb are dropped here; buildReport numbers the survivors in this order.
      if (g.posteriorProb >= r.options.minProb) r.regions.push_back(std::move(g));
    }
  }
}

// Regions from the intensity files alone: no samples, so no probabilities.
void regionsFromIntensity(const std::vector<double>& pk, Report& r) {
  for (const Chromosome& chr : r.chromosomes) {
    std::vector<double> density;
    // Undoes the factor of 100 that intensity carries over density.
    for (double x : chr.intensity) density.push_back(x / 100);
    for (const Span& span : findRegions(density, r.priorDensity)) {
      Region g;
      g.chromosome = chr.number;
      g.startCM = span.first * chr.binCM;
      g.endCM = std::min(span.end * chr.binCM, chr.lengthCM);
      int top = span.first;
      double mass = 0, moment = 0;
      std::vector<std::pair<double, int>> byDensity;
      // mass sums density times the full bin width: the expected QTL in the region per sample.
      // moment weights each bin centre, so meanCM is the density-weighted centre.
      for (int j = span.first; j < span.end; ++j) {
        const double d = density[static_cast<std::size_t>(j)];
        if (d > density[static_cast<std::size_t>(top)]) top = j;
        mass += d * chr.binCM;
        moment += d * chr.binCM * (j + 0.5) * chr.binCM;
        byDensity.push_back({d, j});
      }
      g.modeCM = (top + 0.5) * chr.binCM;
      g.meanCM = mass > 0 ? moment / mass : kNaN;
      g.expectedQtl = mass;
      // Densest bins until they hold the level's share of the region's mass.
      std::stable_sort(byDensity.begin(), byDensity.end(),
                       [](const auto& a, const auto& b) { return a.first > b.first; });
      // Takes bins densest first until the level's share of the mass is held. The interval runs
      // from the lowest to the highest bin taken, so it can cover skipped bins. stable_sort keeps
      // lower bins first among ties. Example: bins 4, 5, 6 with densities 0.1, 0.3, 0.2, binCM 1
      // and level 0.5: mass 0.6, target 0.3; bin 5 alone reaches it, giving 5 .. 6 cM.
      double held = 0;
      int lo = top, hi = top;
      for (const auto& [d, j] : byDensity) {
        if (held >= r.options.level * mass) break;
        held += d * chr.binCM;
        lo = std::min(lo, j);
        hi = std::max(hi, j);
      }
      g.hpdLowCM = lo * chr.binCM;
      g.hpdHighCM = (hi + 1) * chr.binCM;
      g.posteriorProb = kNaN;
      g.priorProb = priorRegionProb(pk, g.endCM - g.startCM, r.genomeCM);
      g.twoLnBf = kNaN;
      g.varianceMean = g.varianceLow = g.varianceHigh = kNaN;
      g.explainedMean = g.explainedLow = g.explainedHigh = kNaN;
      // With no samples there is no probability, so the expected count is held against minProb.
      if (g.expectedQtl >= r.options.minProb) r.regions.push_back(std::move(g));
    }
  }
}

// Each region's position (the QTL nearest its mode, samples without one left
// out) as a diagnosed parameter, and each chain's posterior of the number of
// QTL when the chains disagree on it.
void addChainwiseDiagnostics(const std::vector<Chain>& chains, Report& r) {
  // Chain lengths cut the pooled g.position back into chains. This must run after regions are
  // numbered and after the n_qtl row exists, since chainsDisagreeOnNumber reads that row.
  std::vector<std::size_t> lengths;
  for (const Chain& c : chains) lengths.push_back(c.file.samples.size());
  for (const Region& g : r.regions)
    r.convergence.push_back(diagnose("region_" + std::to_string(g.number) + "_position",
                                     regionPositionChains(g, lengths)));
  if (!chainsDisagreeOnNumber(r)) return;
  for (const Chain& c : chains) {
    std::vector<double> k;
    for (const ChainSample& s : c.file.samples) k.push_back(static_cast<double>(s.qtl.size()));
    r.chainNumbers.push_back({c.label, numberShares(k)});
  }
}

void numberPosterior(const std::vector<Chain>& chains, const std::vector<double>& pk, Report& r) {
  // post[k] is the share of pooled samples holding k QTL. Samples with more QTL than pk covers are
  // counted in its last entry.
  std::vector<double> post(pk.size(), 0.0);
  if (!chains.empty()) {
    for (const Chain& c : chains)
      for (const ChainSample& s : c.file.samples)
        post[std::min(s.qtl.size(), post.size() - 1)] += 1;
    for (double& p : post) p /= r.nSamples;
  }
  // Rows run from the lowest to the highest k that has posterior mass or a prior of at least 1e-4,
  // with every k between them included. If no k qualifies, lo > hi and no row is added.
  int lo = static_cast<int>(pk.size()), hi = -1;
  for (int k = 0; k < static_cast<int>(pk.size()); ++k) {
    const std::size_t kk = static_cast<std::size_t>(k);
    if (post[kk] > 0 || pk[kk] >= 1e-4) {
      lo = std::min(lo, k);
      hi = std::max(hi, k);
    }
  }
  for (int k = lo; k <= hi; ++k) {
    const std::size_t kk = static_cast<std::size_t>(k);
    // Without chains the posterior is NaN and no Bayes factor is given; the rows show the prior
    // only.
    NumberRow row{k, chains.empty() ? kNaN : post[kk], pk[kk], kNaN};
    if (!chains.empty() && k > 0) {
      // Compares k with k-1 QTL, using the sample counts rebuilt from the shares.
      const JudgedBf bf = judgeBayesFactor(
          twoLnBayesFactorStep(post[kk], post[kk - 1], pk[kk], pk[kk - 1], r.nSamples),
          std::llround(post[kk] * r.nSamples), std::llround(post[kk - 1] * r.nSamples));
      row.twoLnBf = bf.twoLn;
      row.twoLnBfBound = bf.bound;
    }
    r.numberRows.push_back(row);
  }
}

// Every saved sample's fixed-dimension quantities: the log-likelihood, the
// number of QTL, the residual variances, the covariate effects, and each
// listed region's presence, position and variance explained.
void addDraws(const std::vector<Chain>& chains, Report& r) {
  DrawTable& t = r.draws;
  // Columns are pushed in the same order as each row's values below.
  t.columns.push_back("logL");
  if (r.analysis > 0) t.columns.push_back("n_qtl");
  std::size_t nVar = 0;
  for (const Chain& c : chains)
    for (const ChainSample& s : c.file.samples) nVar = std::max(nVar, s.resVar.size());
  for (std::size_t k = 0; k < nVar; ++k)
    t.columns.push_back(nVar == 1 ? std::string("residual_variance")
                                  : "residual_variance_family_" + std::to_string(k + 1));
  // Covariate effects only when every chain holds the same ones.
  std::vector<std::string> terms =
      chains.empty() ? std::vector<std::string>{} : chains.front().file.covLabels;
  for (const Chain& c : chains)
    if (c.file.covLabels != terms || c.file.beta.size() != c.file.samples.size()) terms.clear();
  for (const std::string& term : terms) t.columns.push_back("beta_" + term);
  for (const Region& g : r.regions) {
    const std::string name = "region_" + std::to_string(g.number);
    t.columns.insert(t.columns.end(),
                     {name + "_presence", name + "_position", name + "_variance_explained"});
  }
  // Region vectors are pooled over chains in order, so the running index `at` picks this sample's
  // entry. An entry past a vector's end gives NaN.
  std::size_t at = 0;  // pooled sample index
  for (std::size_t ci = 0; ci < chains.size(); ++ci) {
    const ChainFile& f = chains[ci].file;
    for (std::size_t i = 0; i < f.samples.size(); ++i, ++at) {
      const ChainSample& s = f.samples[i];
      std::vector<double> v{s.logL};
      if (r.analysis > 0) v.push_back(static_cast<double>(s.qtl.size()));
      for (std::size_t k = 0; k < nVar; ++k) v.push_back(k < s.resVar.size() ? s.resVar[k] : kNaN);
      for (std::size_t k = 0; k < terms.size(); ++k) v.push_back(f.beta[i][k]);
      for (const Region& g : r.regions) {
        const auto pick = [at](const std::vector<double>& x) {
          return at < x.size() ? x[at] : kNaN;
        };
        v.insert(v.end(), {pick(g.presence), pick(g.position), pick(g.explained)});
      }
      // Chain and draw are numbered from 1; draws count from the first sample kept after the burn.
      t.chain.push_back(static_cast<int>(ci + 1));
      t.draw.push_back(static_cast<int>(i + 1));
      t.values.push_back(std::move(v));
    }
  }
}

}  // namespace

std::string buildReport(const std::vector<fs::path>& folders, const ReportOptions& options,
                        Report& r) {
  // r is reset first, so a call that returns an error leaves only what was filled before it. The
  // result is empty on success and a message otherwise.
  r = Report{};
  r.options = options;
  if (folders.empty()) return "No run folder given.";
  // Written as negated ranges so a NaN option fails the check too.
  if (!(options.level > 0 && options.level <= 1))
    return "The level must lie above 0 and at most 1.";
  if (!(options.minProb >= 0 && options.minProb <= 1))
    return "The smallest region probability must lie in 0 .. 1.";
  if (options.burn < 0) return "The number of samples to drop must be at least 0.";
  const bool several = folders.size() > 1;
  std::vector<RunInputs> runs;
  for (const fs::path& dir : folders) {
    RunInputs run;
    // An error in any folder ends the whole report.
    if (std::string e = readRunInputs(dir, run); !e.empty()) return trimmed(e);
    for (const std::string& n : run.notes) r.notes.push_back(trimmed(n));
    // All folders must give exactly the same chromosome lengths.
    if (!runs.empty() && run.chrLen != runs[0].chrLen)
      return "The folders " + folders[0].string() + " and " + dir.string() +
             " hold analyses of different genomes.";
    r.folders.push_back(dir.string());
    runs.push_back(std::move(run));
  }
  // The first folder decides the analysis type, the prior, the design, the bin size and the
  // settings.
  const RunInputs& first = runs[0];
  for (const std::string& n : first.restrictions) r.notes.push_back(n);
  AnalysisType a = kNoQtl;
  // Without an explicit type, kMultiAllelic is preferred over kFounderAlleles, with a note when
  // the run holds both.
  if (options.analysis < 0) {
    a = first.aTypeOn[kMultiAllelic]     ? kMultiAllelic
        : first.aTypeOn[kFounderAlleles] ? kFounderAlleles
                                         : kNoQtl;
    if (first.aTypeOn[kMultiAllelic] && first.aTypeOn[kFounderAlleles])
      r.notes.push_back(
          "The run holds analyses of types 1 and 2; type 1 is reported (--analysis 2 gives the "
          "other).");
  } else {
    const std::optional<AnalysisType> asked = formats::analysisTypeOfCode(options.analysis);
    if (!asked || !hasQtl(*asked)) return "The analysis type must be 1 or 2.";
    a = *asked;
    if (!first.aTypeOn[a])
      return "The run in " + first.dir.string() + " did not perform analysis type " +
             std::to_string(a) + ".";
  }
  r.analysis = a;
  // nPar is the largest over the runs. It may still be 0 here, in which case the first kept chain
  // supplies it.
  for (const RunInputs& run : runs) r.nPar = std::max(r.nPar, run.nPar);
  r.randomModel = first.randomModel;
  double start = 0;
  for (std::size_t c = 0; c < first.chrLen.size(); ++c) {
    Chromosome chr;
    chr.number = static_cast<int>(c + 1);
    chr.lengthCM = first.chrLen[c];
    // Bins are at least 1 cM wide. Markers come from the first run that lists any for chromosome
    // c.
    chr.binCM = std::max(1, first.binRes);
    for (const RunInputs& run : runs)
      if (c < run.markers.size()) {
        chr.markersCM = run.markers[c];
        break;
      }
    r.chromosomes.push_back(std::move(chr));
    start += first.chrLen[c];
  }
  r.genomeCM = start;
  r.runSettings = first.settings;
  // Appends the first seed of each further run, so the settings show every run's seed.
  for (std::size_t i = 1; i < runs.size(); ++i)
    r.runSettings.seeds.push_back(runs[i].settings.seeds.front());
  attachScanCurve(folders[0], r);
  attachNames(folders[0], r);

  const QtlPriorKind kind = !first.variableQtlNum ? QtlPriorKind::fixed
                            : first.poissonPrior  ? QtlPriorKind::poisson
                                                  : QtlPriorKind::uniform;
  r.qtlPrior = kind == QtlPriorKind::fixed     ? "fixed"
               : kind == QtlPriorKind::poisson ? "poisson"
                                               : "uniform";
  r.qtlPriorMean = kind == QtlPriorKind::poisson ? first.qtlNumMean : kNaN;
  const std::vector<double> pk = qtlNumberPrior(kind, first.qtlNumMean, first.nQtlStart);
  // Expected QTL per cM under the prior, set against the per-sample density of regionsFromChains.
  // Example: a prior mean of 2 QTL on a 1000 cM genome gives 0.002. A zero-length genome gives 0.
  r.priorDensity = r.genomeCM > 0 ? expectedCount(pk) / r.genomeCM : 0;

  for (const RunInputs& run : runs) {
    std::vector<AcceptLine> lines;
    if (std::string e = readAcceptRates(run.dir / acceptRateName(), lines); !e.empty())
      r.notes.push_back(sentence(e) + (lines.empty() ? "" : " The lines before it are used."));
    // Meta-runs are numbered from 1 within each folder, counting only lines of this analysis type.
    int meta = 0;
    for (const AcceptLine& l : lines)
      if (l.aType == a)
        r.acceptance.push_back({(several ? run.dir.string() + ", " : std::string()) + "meta-run " +
                                    std::to_string(++meta),
                                l.likeMu, l.rates});
  }

  std::vector<Chain> chains = readChains(runs, a, options.burn, several, r.notes);
  // A chain of another layout (another analysis type, another pedigree) is
  // left out rather than mixed in.
  std::vector<Chain> kept;
  for (Chain& c : chains) {
    if (c.file.withQtl != hasQtl(a)) {
      r.notes.push_back(c.label + " is not a chain file of analysis type " + std::to_string(a) +
                        "; it is left out.");
      continue;
    }
    // Only a chain that reaches this check can supply nPar, so the first kept chain sets it when
    // the pedigree gave none.
    if (hasQtl(a) && r.nPar == 0) r.nPar = c.file.nPar;
    if (hasQtl(a) && c.file.nPar != r.nPar) {
      r.notes.push_back(c.label + " holds " + std::to_string(c.file.nPar) +
                        " founders, the pedigree " + std::to_string(r.nPar) + "; it is left out.");
      continue;
    }
    // nSamples sums only the kept chains, after the burn.
    r.nSamples += static_cast<int>(c.file.samples.size());
    kept.push_back(std::move(c));
  }
  chains = std::move(kept);
  // Checked only now, because nPar may have come from a chain.
  if (options.referenceFounder >= 0 && r.nPar > 0 && options.referenceFounder >= r.nPar)
    return "The reference founder must be one of the founders 0 .. " + std::to_string(r.nPar - 1) +
           ".";
  r.nChains = static_cast<int>(chains.size());
  r.fromChains = !chains.empty();
  if (r.nSamples == 1)
    r.notes.push_back(
        "Only one saved sample: intervals are single points and convergence cannot be judged.");

  // The no-QTL path gives convergence, covariates and draws only; regions and the number posterior
  // are skipped.
  if (!hasQtl(a)) {
    r.notes.push_back(
        "The run holds only the analysis without QTL (type 0): there are no QTL to report; "
        "the chains' convergence is shown.");
    if (!chains.empty()) addCommonConvergence(chains, r);
    addCovariates(chains, r);
    if (options.draws) addDraws(chains, r);
    noteUndrawable(r);
    judgeConvergence(r);
    return {};
  }

  if (chains.empty()) {
    r.notes.push_back(
        "No saved chain: the regions come from the intensity files alone, without "
        "probabilities, founder effects, sharing or convergence "
        "(set Save_Markov_chain_values->MixFile to y for them).");
    // Without chains, each chromosome's intensity is the element-wise sum of every intensity line
    // from every run, divided by the number of lines read.
    bool any = false;
    for (Chromosome& chr : r.chromosomes) {
      std::vector<double> sum;
      int nLines = 0;
      for (const RunInputs& run : runs) {
        std::vector<std::vector<double>> lines;
        const std::string name = intensityName(chr.number);
        if (std::string e = readIntensityLines(run.dir / name, a, lines); !e.empty())
          r.notes.push_back(sentence(e) + (lines.empty() ? "" : " The lines before it are used."));
        for (const std::vector<double>& l : lines) {
          if (sum.size() < l.size()) sum.resize(l.size(), 0.0);
          for (std::size_t j = 0; j < l.size(); ++j) sum[j] += l[j];
          ++nLines;
        }
      }
      for (double& x : sum) x /= std::max(nLines, 1);
      chr.intensity = sum;
      any = any || nLines > 0;
    }
    // Fails only when no chromosome received any intensity line.
    if (!any)
      return "Nothing to report: no chain values and no intensity line of analysis type " +
             std::to_string(a) + ".";
    numberPosterior(chains, pk, r);
    regionsFromIntensity(pk, r);
    for (std::size_t i = 0; i < r.regions.size(); ++i)
      r.regions[i].number = static_cast<int>(i + 1);
    noteUndrawable(r);
    judgeConvergence(r);
    return {};
  }

  // The order matters: regions need the number posterior's prior, numbering precedes diagnostics
  // that name regions, traces precede covariates, and n_qtl's row precedes
  // addChainwiseDiagnostics.
  numberPosterior(chains, pk, r);
  regionsFromChains(chains, pk, first.design, r);
  std::vector<const ChainFile*> files;
  for (const Chain& c : chains) files.push_back(&c.file);
  r.effectsAlong = effectsAlong(files, first.chrLen, std::max(1, first.binRes), r.nPar);
  for (std::size_t i = 0; i < r.regions.size(); ++i) r.regions[i].number = static_cast<int>(i + 1);
  addCommonConvergence(chains, r);
  addCovariates(chains, r);
  for (const Region& g : r.regions) {
    Chains presence;
    std::size_t at = 0;
    // g.presence is pooled in chain order, so slicing by chain length recovers each chain's 0/1
    // series.
    for (const Chain& c : chains) {
      presence.emplace_back(
          g.presence.begin() + static_cast<std::ptrdiff_t>(at),
          g.presence.begin() + static_cast<std::ptrdiff_t>(at + c.file.samples.size()));
      at += c.file.samples.size();
    }
    ConvergenceRow row = diagnose("region_" + std::to_string(g.number) + "_presence", presence);
    // The tail indicators of a 0/1 series are both constant when the region
    // is absent from (nearly) no sample: there is no tail to measure.
    if (!std::isfinite(row.essTail) && g.posteriorProb >= 0.5)
      row.remark = "present in nearly every sample: no tail to measure";
    r.convergence.push_back(std::move(row));
  }
  addChainwiseDiagnostics(chains, r);
  if (options.draws) addDraws(chains, r);
  noteUndrawable(r);
  judgeConvergence(r);
  return {};
}

}  // namespace report
