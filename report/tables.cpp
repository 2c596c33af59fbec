/*
 * Formats report numbers and writes the report's tab-separated tables, summary JSON, HTML page and
 * figure files into one folder. fmtNum and bfText print non-finite values as NA, and row joins
 * cells with tabs. Each table function writes a header row, then one row per region or entry in
 * the Report. writeReportFiles creates the folder and renders the page first so its figures are
 * collected. It then writes the required files, stopping at the first error, writes any optional
 * tables that hold text, and writes the figures last.
 */
#include <cmath>
#include <fstream>

#include "numerics/textfmt.h"
#include "report/writers.h"

namespace report {

std::string fmtNum(double x) {
  if (!std::isfinite(x)) return "NA";
  // -0.0 compares equal to 0, so it also prints as "0".
  if (x == 0) return "0";  // no negative zero
  return numerics::fmtG(x);
}

std::string bfText(double twoLn, BfBound bound, int decimals) {
  if (!std::isfinite(twoLn)) return "NA";
  std::string s = numerics::fmtFixed(twoLn, decimals);
  // Removes the minus from a result made only of zeros: -0.001 at 2 decimals gives "-0.00", which
  // becomes "0.00".
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  // A bounded Bayes factor is prefixed with ">= " or "<= ".
  return bound == BfBound::atLeast ? ">= " + s : bound == BfBound::atMost ? "<= " + s : s;
}

const char* bfBoundName(BfBound bound) {
  return bound == BfBound::atLeast ? "at_least" : bound == BfBound::atMost ? "at_most" : "no";
}

// For example, {{0, 1}, {2}, {3}} gives "{0,1}{2}{3}"; no groups give an empty string, which
// qtlTable prints as NA.
std::string partitionText(const std::vector<std::vector<int>>& groups) {
  std::string s;
  for (const std::vector<int>& group : groups) {
    s += '{';
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (i > 0) s += ',';
      s += std::to_string(group[i]);
    }
    s += '}';
  }
  return s;
}

std::string alleleNumberText(const std::vector<double>& nAlleles) {
  std::string s;
  for (std::size_t k = 1; k < nAlleles.size(); ++k) {
    // Zero alleles (k = 0) are never listed, and neither are shares below 0.005 or NaN, because
    // the negated test rejects them; for example {0, 0, 0.25, 0.75} gives "2: 0.25, 3: 0.75".
    if (!(nAlleles[k] >= 0.005)) continue;
    if (!s.empty()) s += ", ";
    s += std::to_string(k) + ": " + numerics::fmtFixed(nAlleles[k], 2);
  }
  return s;
}

namespace {

// Cells are joined as given, without escaping, so a tab or newline inside a cell would split the
// row.
std::string row(std::initializer_list<std::string> cells) {
  std::string s;
  for (const std::string& c : cells) {
    if (!s.empty()) s += '\t';
    s += c;
  }
  return s + '\n';
}

}  // namespace

// The value list below must keep the same order as these 22 header names.
std::string qtlTable(const Report& r) {
  std::string s = row({"region",
                       "chromosome",
                       "mode_cM",
                       "mean_cM",
                       "hpd_low_cM",
                       "hpd_high_cM",
                       "posterior_prob",
                       "two_ln_bf",
                       "qtl_variance_mean",
                       "n_alleles_mode",
                       "start_cM",
                       "end_cM",
                       "prior_prob",
                       "expected_n_qtl",
                       "qtl_variance_low",
                       "qtl_variance_high",
                       "best_partition",
                       "best_partition_prob",
                       "two_ln_bf_bound",
                       "variance_explained_mean",
                       "variance_explained_low",
                       "variance_explained_high"});
  for (const Region& g : r.regions) {
    // An empty partition puts NA in both partition columns.
    const std::string part = partitionText(g.bestPartition);
    s += row({std::to_string(g.number),
              std::to_string(g.chromosome),
              fmtNum(g.modeCM),
              fmtNum(g.meanCM),
              fmtNum(g.hpdLowCM),
              fmtNum(g.hpdHighCM),
              fmtNum(g.posteriorProb),
              fmtNum(g.twoLnBf),
              fmtNum(g.varianceMean),
              g.nAllelesMode > 0 ? std::to_string(g.nAllelesMode) : "NA",
              fmtNum(g.startCM),
              fmtNum(g.endCM),
              fmtNum(g.priorProb),
              fmtNum(g.expectedQtl),
              fmtNum(g.varianceLow),
              fmtNum(g.varianceHigh),
              part.empty() ? "NA" : part,
              part.empty() ? "NA" : fmtNum(g.bestPartitionProb),
              bfBoundName(g.twoLnBfBound),
              fmtNum(g.explainedMean),
              fmtNum(g.explainedLow),
              fmtNum(g.explainedHigh)});
  }
  return s;
}

std::string numberTable(const Report& r) {
  std::string s = row({"n_qtl", "posterior", "prior", "two_ln_bf", "two_ln_bf_bound"});
  for (const NumberRow& n : r.numberRows)
    s += row({std::to_string(n.nQtl), fmtNum(n.posterior), fmtNum(n.prior), fmtNum(n.twoLnBf),
              bfBoundName(n.twoLnBfBound)});
  return s;
}

std::string founderTable(const Report& r) {
  std::string s = row({"region", "founder", "effect_mean", "effect_low", "effect_high"});
  for (const Region& g : r.regions)
    for (const FounderEffect& e : g.effects)
      s += row({std::to_string(g.number), std::to_string(e.founder), fmtNum(e.mean), fmtNum(e.low),
                fmtNum(e.high)});
  return s;
}

std::string contrastTable(const Report& r) {
  // Without a reference founder the table is empty, and writeReportFiles then skips contrasts.tsv.
  if (r.options.referenceFounder < 0) return {};
  std::string s =
      row({"region", "founder", "reference", "contrast_mean", "contrast_low", "contrast_high"});
  for (const Region& g : r.regions)
    for (const FounderEffect& e : g.contrasts)
      s += row({std::to_string(g.number), std::to_string(e.founder),
                std::to_string(r.options.referenceFounder), fmtNum(e.mean), fmtNum(e.low),
                fmtNum(e.high)});
  return s;
}

std::string sharingTable(const Report& r) {
  std::string s = row({"region", "founder_a", "founder_b", "p_same"});
  for (const Region& g : r.regions)
    for (const PairSharing& p : g.sharing)
      s += row({std::to_string(g.number), std::to_string(p.founderA), std::to_string(p.founderB),
                fmtNum(p.pSame)});
  return s;
}

std::string convergenceTable(const Report& r) {
  std::string s = row({"parameter", "rhat", "ess_bulk", "ess_tail", "remark"});
  for (const ConvergenceRow& c : r.convergence)
    s += row({c.parameter, fmtNum(c.rhat), fmtNum(c.essBulk), fmtNum(c.essTail),
              c.remark.empty() ? "NA" : c.remark});
  return s;
}

std::string writeReportFiles(const Report& r, const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code overload reports failure instead of throwing; the is_directory check also
  // catches a path that already exists as a file.
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir))
    return "The report folder " + dir.string() + " cannot be created.";
  std::vector<Figure> figures;
  // The page is rendered before any file is written, because rendering fills the figures list used
  // at the end.
  const std::string page = reportHtml(r, &figures);
  const std::pair<const char*, std::string> files[] = {{"qtl.tsv", qtlTable(r)},
                                                       {"nqtl.tsv", numberTable(r)},
                                                       {"founders.tsv", founderTable(r)},
                                                       {"sharing.tsv", sharingTable(r)},
                                                       {"convergence.tsv", convergenceTable(r)},
                                                       {"summary.json", summaryJson(r)},
                                                       {"report.html", page}};
  // The first failed write returns its message, and the files after it are not written.
  for (const auto& [name, text] : files)
    if (std::string problem = writeTextFile(dir / name, text); !problem.empty()) return problem;
  // Files of rows that only some runs have: written when they hold any.
  const std::pair<const char*, std::string> optional[] = {
      {"contrasts.tsv", contrastTable(r)},
      {"effects_along.tsv", effectsAlongTable(r)},
      {"covariates.tsv", covariateTable(r)}};
  for (const auto& [name, text] : optional)
    if (!text.empty())
      if (std::string problem = writeTextFile(dir / name, text); !problem.empty()) return problem;
  // Figures go into a figures subfolder after all the text files.
  return writeFigureFiles(figures, dir / "figures");
}

}  // namespace report
