// The QTL report: the answers a finished analysis holds (how many QTL, where,
// how sure, how large, which founders share an allele, did the chains mix),
// computed from the result files of one or more run folders.
//
// One function builds a Report record from folders and options; the writers
// (report/writers.h) turn it into tables, JSON, HTML and a text summary. The
// record holds everything a results view needs, plot data included.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/acceptrate.h"
#include "formats/importnames.h"
#include "report/along.h"
#include "report/covariates.h"
#include "report/draws.h"
#include "report/prior.h"
#include "report/scan_overlay.h"
#include "report/settings_block.h"

namespace report {

// What the user asks for.
struct ReportOptions {
  int analysis = -1;          // QTL analysis type 1 or 2; -1 picks the one that ran
  double level = 0.95;        // probability of the highest-posterior-density intervals
  double minProb = 0.1;       // smallest posterior probability of a listed region
  int burn = 0;               // saved samples to drop at the start of every chain
  bool draws = false;         // fill Report::draws
  int referenceFounder = -1;  // founder the others' allele values are contrasted with; -1: none
};

// Posterior of the number of QTL for one k.
struct NumberRow {
  int nQtl = 0;          // k
  double posterior = 0;  // P(k | data); NaN without a chain
  double prior = 0;      // P(k) of the settings as the sampler applies it
  double twoLnBf = 0;    // 2 ln Bayes factor of k against k-1; NaN when undefined or
                         // when it rests on too few samples
  BfBound twoLnBfBound = BfBound::none;  // whether twoLnBf is a bound
};

// Posterior mean and interval of one founder's centred allele value.
struct FounderEffect {
  int founder = 0;  // index in the pedigree file, from 0
  double mean = 0;
  double low = 0;  // interval at the report's level
  double high = 0;
};

// Posterior probability that two founders carry the same allele.
struct PairSharing {
  int founderA = 0;  // founder indices, founderA < founderB
  int founderB = 0;
  double pSame = 0;
};

// One QTL region of the genome.
struct Region {
  int number = 0;      // 1, 2, ... in genome order
  int chromosome = 0;  // from 1, as in the result file names
  double startCM = 0;  // span of the region on its chromosome, cM
  double endCM = 0;
  double modeCM = 0;    // centre of the region's densest bin
  double meanCM = 0;    // mean position of the QTL sampled inside the span
  double hpdLowCM = 0;  // highest-posterior-density interval of those positions
  double hpdHighCM = 0;
  double expectedQtl = 0;    // posterior mean number of QTL inside the span
  double posteriorProb = 0;  // P(at least one QTL in the span | data); NaN without a chain
  double priorProb = 0;      // the same under the prior
  double twoLnBf = 0;        // 2 ln Bayes factor of presence against absence; NaN without a
                             // chain or when it rests on too few samples
  BfBound twoLnBfBound = BfBound::none;  // whether twoLnBf is a bound
  double varianceMean = 0;  // allele-effect variance Sig(q)^2, the scale of the allele values
                            // (not a share of the trait variance); NaN unless random model
  double varianceLow = 0;   // its interval at the report's level
  double varianceHigh = 0;
  double explainedMean = 0;  // share of the phenotypic variance the QTL explains
                             // (report/varexplained.h); NaN when unknown
  double explainedLow = 0;   // its interval at the report's level
  double explainedHigh = 0;
  std::vector<double>
      nAlleles;          // [nPar + 1] P(k distinct alleles | QTL present); empty without a chain
  int nAllelesMode = 0;  // most probable number of alleles; 0 without a chain
  std::vector<FounderEffect> effects;    // one per founder; empty without a chain
  std::vector<FounderEffect> contrasts;  // per founder, its allele value minus the reference
                                         // founder's (options.referenceFounder); empty unless
                                         // asked for
  std::vector<PairSharing> sharing;      // every founder pair; empty without a chain
  std::vector<std::vector<int>>
      bestPartition;              // founders grouped by allele, groups by smallest founder
  double bestPartitionProb = 0;   // its posterior probability given presence
  std::vector<double> presence;   // pooled 0/1 presence per saved sample (chain order)
  std::vector<double> position;   // pooled per saved sample (chain order): place of the
                                  // region's QTL nearest the mode, cM; NaN without one
  std::vector<double> explained;  // pooled per saved sample (chain order): the variance
                                  // explained by that QTL; NaN without one or unknown
};

// Convergence diagnostics of one scalar.
struct ConvergenceRow {
  std::string parameter;    // "logL", "n_qtl", "residual_variance", "region_1_presence", ...
  double rhat = 0;          // rank-normalised split R-hat; NaN when undefined (constant, too short)
  double essBulk = 0;       // bulk effective sample size
  double essTail = 0;       // tail effective sample size
  std::string remark = {};  // why a value is NA when a reader would ask; empty otherwise
};

// One line of "acceptRate.txt" for the reported analysis.
struct AcceptRow {
  std::string source;         // folder and meta-run, e.g. "run1, meta-run 1"
  double likeMu = 0;          // log mean likelihood of the analysis
  std::vector<double> rates;  // the rates in file order (acceptRateLabel)
};
inline constexpr int kAcceptCount = formats::kAcceptRateCount;
// The label of rate k in "acceptRate.txt".
inline const char* acceptRateLabel(int k) {
  return formats::kAcceptRateLabels[2 + static_cast<std::size_t>(k)];
}

// Plot data of one chromosome.
struct Chromosome {
  int number = 0;  // from 1
  double lengthCM = 0;
  std::vector<double> markersCM;  // marker positions; empty when the genome file was not read
  double binCM = 0;               // width of the density bins
  std::vector<double> intensity;  // QTL per 100 cM in each bin (as the intensity files define it)
};

// One chain's own posterior of the number of QTL.
struct ChainNumbers {
  std::string label;              // folder and file name
  std::vector<double> posterior;  // [k] share of the chain's samples with k QTL
};

// Trace of one chain for plots.
struct ChainTrace {
  std::string label;         // folder and file name
  std::vector<double> logL;  // per saved sample after the burn
  std::vector<double> nQtl;
  // [k][sample] the residual variance (k = 0 only) or the residual variance of
  // family k + 1 when the families have their own; NaN where a sample lacks it
  std::vector<std::vector<double>> residualVariances;
  // [k][sample] the k-th covariate effect, in the order of Report::covariates;
  // empty unless every chain holds the same effects
  std::vector<std::vector<double>> covariateEffects;
};

struct Report {
  std::vector<std::string> folders;  // the run folders, as given
  int analysis = 0;                  // 1 or 2 (0: the run had no QTL analysis)
  bool fromChains = false;           // false: regions from the intensity files alone
  std::vector<std::string> notes;    // why parts are missing or reduced, in reading order
  ReportOptions options;

  // Names of the first folder (report/names.h): founders, chromosomes and the
  // trait, and the trait's scale and shift; the identity without a names file.
  formats::ImportNames names;
  bool namesFound = false;  // the folder holds a readable names file

  // Settings of the run.
  int nPar = 0;              // founders
  double genomeCM = 0;       // total genome length
  std::string qtlPrior;      // "poisson", "uniform" or "fixed"
  double qtlPriorMean = 0;   // Poisson mean (poisson only)
  bool randomModel = false;  // QTL variances were sampled
  std::vector<Chromosome> chromosomes;
  RunSettings runSettings;  // how the chains were run (first folder; seeds of every folder)

  // Pooled posterior.
  int nChains = 0;          // chain files used
  int nSamples = 0;         // saved samples pooled over the chains after the burn
  double priorDensity = 0;  // prior expected QTL per cM
  std::vector<NumberRow> numberRows;
  std::vector<Region> regions;              // listed regions (posterior probability >= minProb)
  std::vector<CovariateEffect> covariates;  // covariate effects; empty without covariates
  std::vector<AlongBin> effectsAlong;       // founder effects per bin; empty without a chain

  // Convergence.
  std::vector<ConvergenceRow> convergence;
  std::vector<AcceptRow> acceptance;
  bool converged = false;
  std::string verdict;                     // one line: converged, or what to run longer
  std::vector<ChainNumbers> chainNumbers;  // each chain's posterior of the number of QTL,
                                           // filled only when the chains disagree on it
  std::vector<ChainTrace> traces;
  DrawTable draws;  // every saved sample's fixed-dimension quantities (options.draws only)

  // The genome scan of the first folder (FOLDER/scan, or the study's scan for
  // a chain folder STUDY/chains/chain_K), drawn under the intensity; empty
  // when there is none.
  LodCurve scan;
};

// Builds the report of the run folders (several folders: independent chains
// of one analysis, pooled). Returns an empty string on success; otherwise a
// one-line message, and the report must not be used. Parts that the folders
// cannot give (no saved chain, one sample, short files) are left out and
// explained in report.notes.
std::string buildReport(const std::vector<std::filesystem::path>& folders,
                        const ReportOptions& options, Report& report);

}  // namespace report
