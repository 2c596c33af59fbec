/*
 * Splits a report's pooled per-sample values back into per-chain series and lays out each chain's
 * posterior of the number of QTL. buildReport feeds regionPositionChains and numberShares into its
 * diagnostics. chainsDisagreeOnNumber reads the n_qtl convergence row to decide whether
 * r.chainNumbers is filled. chainNumbersText and chainNumbersHtml render those shares as a
 * fixed-width text table or an HTML table, and both return an empty string when no shares were
 * recorded.
 */
#include "report/chaindiag.h"

#include <algorithm>
#include <cmath>

#include "numerics/textfmt.h"
#include "report/verdict.h"

namespace report {

namespace {

std::string fixed3(double x) {
  return numerics::fmtFixed(x, 3);
}

// The table gets as many rows as the longest posterior; shareAt pads shorter chains with 0.
std::size_t longest(const std::vector<ChainNumbers>& c) {
  std::size_t n = 0;
  for (const ChainNumbers& x : c) n = std::max(n, x.posterior.size());
  return n;
}

double shareAt(const ChainNumbers& c, std::size_t k) {
  return k < c.posterior.size() ? c.posterior[k] : 0.0;
}

}  // namespace

// Takes consecutive slices of the pooled g.position and drops NaN entries (samples without a QTL
// in the region). A chain's series can therefore be shorter than the chain, or empty.
Chains regionPositionChains(const Region& g, const std::vector<std::size_t>& chainLengths) {
  Chains out;
  std::size_t at = 0;
  for (std::size_t n : chainLengths) {
    std::vector<double> v;
    for (std::size_t i = at; i < at + n && i < g.position.size(); ++i)
      if (!std::isnan(g.position[i])) v.push_back(g.position[i]);
    out.push_back(std::move(v));
    at += n;
  }
  return out;
}

// Entry k is the share of samples holding k QTL. Example: {0, 2, 2, 1} gives {0.25, 0.25, 0.5}.
// Empty input gives an empty vector.
std::vector<double> numberShares(const std::vector<double>& nQtl) {
  std::vector<double> share;
  for (double k : nQtl) {
    const std::size_t kk = static_cast<std::size_t>(k);
    if (share.size() <= kk) share.resize(kk + 1, 0.0);
    share[kk] += 1.0;
  }
  for (double& s : share) s /= static_cast<double>(nQtl.size());
  return share;
}

// The first n_qtl row decides. A NaN R-hat counts as agreement, and no such row gives false.
bool chainsDisagreeOnNumber(const Report& r) {
  for (const ConvergenceRow& c : r.convergence)
    if (c.parameter == "n_qtl") return !std::isnan(c.rhat) && c.rhat >= kRhatLimit;
  return false;
}

std::string chainNumbersText(const Report& r) {
  if (r.chainNumbers.empty()) return {};
  std::string s = "\nNumber of QTL in each chain (the chains disagree on it)\n  n_qtl";
  for (std::size_t c = 0; c < r.chainNumbers.size(); ++c) {
    std::string h = "chain " + std::to_string(c + 1);
    // Chain headers are right-aligned to 10 characters and row labels to 7. Each share is printed
    // with three decimals, and the chain labels are listed below the table.
    if (h.size() < 10) h.insert(0, 10 - h.size(), ' ');
    s += " " + h;
  }
  s += "\n";
  const std::size_t n = longest(r.chainNumbers);
  for (std::size_t k = 0; k < n; ++k) {
    std::string row = std::to_string(k);
    row.insert(0, 7 - std::min<std::size_t>(row.size(), 7), ' ');
    for (const ChainNumbers& c : r.chainNumbers) row += "      " + fixed3(shareAt(c, k));
    s += row + "\n";
  }
  for (std::size_t c = 0; c < r.chainNumbers.size(); ++c)
    s += "  chain " + std::to_string(c + 1) + ": " + r.chainNumbers[c].label + "\n";
  return s;
}

std::string chainNumbersHtml(const Report& r) {
  if (r.chainNumbers.empty()) return {};
  // Escapes the four HTML-special characters in labels; unlike the text table, the HTML header
  // shows the labels themselves.
  auto esc = [](const std::string& t) {
    std::string o;
    for (char ch : t) {
      if (ch == '<')
        o += "&lt;";
      else if (ch == '>')
        o += "&gt;";
      else if (ch == '&')
        o += "&amp;";
      else if (ch == '"')
        o += "&quot;";
      else
        o += ch;
    }
    return o;
  };
  std::string s =
      "<h3>Number of QTL in each chain (the chains disagree on it)</h3>\n<table><tr>"
      "<th>n_qtl</th>";
  for (const ChainNumbers& c : r.chainNumbers) s += "<th>" + esc(c.label) + "</th>";
  s += "</tr>";
  const std::size_t n = longest(r.chainNumbers);
  for (std::size_t k = 0; k < n; ++k) {
    s += "<tr><td>" + std::to_string(k) + "</td>";
    for (const ChainNumbers& c : r.chainNumbers) s += "<td>" + fixed3(shareAt(c, k)) + "</td>";
    s += "</tr>";
  }
  return s + "</table>\n";
}

}  // namespace report
