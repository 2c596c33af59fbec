/*
 * Turns the covariate effect draws of chain files into posterior summaries and convergence rows,
 * then formats them as a table and an HTML section. addCovariateEffects takes the first file's
 * effect labels as the reference and leaves out, with a note, each file whose labels differ. For
 * each effect it pools the remaining files' draws for mean, sd, interval and P(effect > 0), and
 * keeps them per file for R-hat and ESS. covariateTable and covariateHtml only read the resulting
 * r.covariates.
 */
#include "report/covariates.h"

#include <cmath>

#include "formats/chainfile.h"
#include "numerics/textfmt.h"
#include "report/convergence.h"
#include "report/report.h"
#include "report/stats.h"
#include "report/svg.h"
#include "report/writers.h"

namespace report {

void addCovariateEffects(const std::vector<const ChainFile*>& files,
                         const std::vector<std::string>& labels, Report& r) {
  if (files.empty()) return;
  // The first file matches itself and is never left out; labels must hold one name per file, since
  // labels[k] and labels[0] are read.
  const std::vector<std::string>& terms = files.front()->covLabels;
  if (terms.empty()) return;
  std::vector<const ChainFile*> used;
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (files[k]->covLabels != terms) {
      r.notes.push_back(labels[k] + " names other covariate effects than " + labels[0] +
                        "; its effects are left out.");
      continue;
    }
    used.push_back(files[k]);
  }
  for (std::size_t t = 0; t < terms.size(); ++t) {
    Chains chains;
    std::vector<double> pooled;
    for (const ChainFile* f : used) {
      std::vector<double> v;
      for (const std::vector<double>& b : f->beta) v.push_back(b[t]);
      pooled.insert(pooled.end(), v.begin(), v.end());
      chains.push_back(std::move(v));
    }
    CovariateEffect e;
    // The term "blk:b" gives covariate blk and level b; a term with no colon keeps its whole name,
    // since substr runs to npos, and gets level NA.
    const std::size_t colon = terms[t].find(':');
    e.covariate = terms[t].substr(0, colon);
    e.level = colon == std::string::npos ? "NA" : terms[t].substr(colon + 1);
    e.mean = mean(pooled);
    e.sd = sampleSd(pooled);
    const Interval iv = hpdInterval(pooled, r.options.level);
    e.low = iv.low;
    e.high = iv.high;
    double above = 0;
    for (double x : pooled) above += x > 0.0 ? 1.0 : 0.0;
    // With no draws the share is NaN rather than a division by zero.
    e.probPositive = pooled.empty() ? std::nan("") : above / static_cast<double>(pooled.size());
    r.covariates.push_back(e);
    // Rows follow the term order, one per effect, named beta_ plus the full term.
    r.convergence.push_back(
        {"beta_" + terms[t], splitRhat(chains), essBulk(chains), essTail(chains)});
  }
}

std::string covariateTable(const Report& r) {
  if (r.covariates.empty()) return {};
  std::string s = "covariate\tlevel\teffect_mean\teffect_low\teffect_high\tprob_positive\n";
  for (const CovariateEffect& e : r.covariates)
    s += e.covariate + '\t' + e.level + '\t' + fmtNum(e.mean) + '\t' + fmtNum(e.low) + '\t' +
         fmtNum(e.high) + '\t' + fmtNum(e.probPositive) + '\n';
  return s;
}

namespace {

std::string decimals(double x, int d) {
  // Non-finite values, such as the NaN share of an empty pool, print as NA on the page.
  if (!std::isfinite(x)) return "NA";
  return numerics::fmtFixed(x, d);
}

}  // namespace

std::string covariateHtml(const Report& r) {
  if (r.covariates.empty()) return {};
  std::string s =
      "<h2>Covariate effects</h2>\n<table><tr><th class=\"l\">covariate</th><th "
      "class=\"l\">level</th><th>mean</th><th>low</th><th>high</th><th>P(&gt; 0)</th></tr>";
  for (const CovariateEffect& e : r.covariates)
    s += "<tr><td class=\"l\">" + htmlEscape(e.covariate) + "</td><td class=\"l\">" +
         htmlEscape(e.level) + "</td><td>" + decimals(e.mean, 4) + "</td><td>" +
         decimals(e.low, 4) + "</td><td>" + decimals(e.high, 4) + "</td><td>" +
         decimals(e.probPositive, 3) + "</td></tr>";
  s += "</table>\n<p>Effects against the reference level (the first level in the covariate "
       "file) or per unit of a numeric covariate; intervals at level " +
       decimals(r.options.level, 2) + ".</p>\n";
  return s;
}

}  // namespace report
