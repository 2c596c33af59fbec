// The readable summary printed on standard output.
#include <cmath>

#include "numerics/textfmt.h"
#include "report/chaindiag.h"
#include "report/names.h"
#include "report/writers.h"

namespace report {

namespace {

// Non-finite values print as NA, and a result made only of zeros loses its minus sign: -0.0004 at
// 3 decimals gives "-0.000", which is shown as "0.000".
std::string fixed(double x, int decimals) {
  if (!std::isfinite(x)) return "NA";
  std::string s = numerics::fmtFixed(x, decimals);
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

// Right-aligns by padding on the left; a longer string is kept whole and shifts the rest of the
// line.
std::string pad(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

// Sections follow in this order: header, notes, the QTL number table and regions (only when the
// analysis type is above 0), convergence, acceptance rates and the verdict.
std::string textSummary(const Report& r) {
  std::string s;
  s += "QTL report of analysis type " + std::to_string(r.analysis) + ", " +
       std::to_string(r.folders.size()) + " folder(s), " + std::to_string(r.nChains) +
       " saved chain(s), " + std::to_string(r.nSamples) + " saved sample(s)" +
       (r.namesFound ? ", trait " + formats::traitLabel(r.names) : std::string()) + "\n";
  for (const std::string& n : r.notes) s += "Note: " + n + "\n";
  if (r.analysis > 0) {
    // The prior mean is shown only for the poisson prior.
    s += "\nNumber of QTL (prior: " + r.qtlPrior +
         (r.qtlPrior == "poisson" ? " with mean " + fmtNum(r.qtlPriorMean) : std::string()) + ")\n";
    s += "  n_qtl  posterior      prior  2lnBF(k vs k-1)\n";
    for (const NumberRow& n : r.numberRows)
      s += pad(std::to_string(n.nQtl), 7) + pad(fixed(n.posterior, 3), 11) +
           pad(fixed(n.prior, 3), 11) + pad(bfText(n.twoLnBf, n.twoLnBfBound, 2), 17) + "\n";
    // The level is kept as a fraction and shown as a whole percent, so 0.95 prints as 95.
    s += "\nQTL regions (" + fixed(r.options.level * 100, 0) +
         "% HPD intervals, posterior probability >= " + fmtNum(r.options.minProb) + ")\n";
    if (r.regions.empty()) s += "  none\n";
    for (const Region& g : r.regions) {
      s += "  Region " + std::to_string(g.number) + ": chromosome " +
           chromosomeName(r, g.chromosome) + ", " + fixed(g.startCM, 1) + "-" + fixed(g.endCM, 1) +
           " cM; mode " + fixed(g.modeCM, 1) + " cM, mean " + fixed(g.meanCM, 1) +
           " cM, interval " + fixed(g.hpdLowCM, 1) + "-" + fixed(g.hpdHighCM, 1) + " cM\n";
      s += "    P(QTL) " + fixed(g.posteriorProb, 3) + " (prior " + fixed(g.priorProb, 3) +
           "), 2lnBF " + bfText(g.twoLnBf, g.twoLnBfBound, 2) + ", expected QTL " +
           fixed(g.expectedQtl, 2);
      // Variance explained and allele-effect variance are printed only when their means are
      // finite.
      if (std::isfinite(g.explainedMean))
        s += ", variance explained " + fixed(g.explainedMean, 3) + " [" + fixed(g.explainedLow, 3) +
             ", " + fixed(g.explainedHigh, 3) + "]";
      if (std::isfinite(g.varianceMean))
        s += ", allele-effect variance " + fmtNum(shownVariance(r, g.varianceMean)) + " [" +
             fmtNum(shownVariance(r, g.varianceLow)) + ", " +
             fmtNum(shownVariance(r, g.varianceHigh)) + "]";
      s += "\n";
      // The allele-number, partition, effect and sharing lines appear only when a mode of the
      // allele number was found.
      if (g.nAllelesMode > 0) {
        s += "    number of alleles " + alleleNumberText(g.nAlleles) + "; partition ";
        s += partitionText(g.bestPartition);
        s += " with probability " + fixed(g.bestPartitionProb, 3) + "\n";
        s += "    founder effects" + unitSuffix(r) + ":";
        for (const FounderEffect& e : g.effects)
          s += ' ' + founderName(r, e.founder) + ": " + fixed(shownEffect(r, e.mean), 3) + " [" +
               fixed(shownEffect(r, e.low), 3) + ", " + fixed(shownEffect(r, e.high), 3) + ']';
        s += "\n    sharing (p_same >= 0.5):";
        bool any = false;
        for (const PairSharing& p : g.sharing)
          if (p.pSame >= 0.5) {
            s += ' ' + founderName(r, p.founderA) + '-' + founderName(r, p.founderB) + ' ' +
                 fixed(p.pSame, 2);
            any = true;
          }
        s += any ? "\n" : " none\n";
      }
    }
  }
  if (!r.convergence.empty()) {
    s += "\nConvergence\n  parameter                         R-hat  ESS bulk  ESS tail\n";
    for (const ConvergenceRow& c : r.convergence) {
      std::string name = "  " + c.parameter;
      // The name, including its two-space indent, is padded to 34 characters so the R-hat column
      // lines up; a longer name pushes its row to the right.
      if (name.size() < 34) name.resize(34, ' ');
      s += name + pad(fixed(c.rhat, 3), 6) + pad(fixed(c.essBulk, 0), 10) +
           pad(fixed(c.essTail, 0), 10) + (c.remark.empty() ? "" : "  (" + c.remark + ")") + "\n";
    }
    s += chainNumbersText(r);
  }
  if (!r.acceptance.empty()) {
    s += "\nAcceptance rates (mean over " + std::to_string(r.acceptance.size()) + " analyses):";
    // Each of the kAcceptCount rates is averaged over all analyses before it is printed.
    for (int k = 0; k < kAcceptCount; ++k) {
      double sum = 0;
      for (const AcceptRow& a : r.acceptance) sum += a.rates[static_cast<std::size_t>(k)];
      s += std::string(" ") + acceptRateLabel(k) + " " +
           fixed(sum / static_cast<double>(r.acceptance.size()), 3);
    }
    s += "\n";
  }
  s += "\n" + r.verdict + "\n";
  return s;
}

}  // namespace report
