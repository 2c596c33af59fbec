// Writers of a Report: tab-separated tables, JSON, one HTML page and a text
// summary. Each returns the whole text; writeReportFiles puts the files in a
// folder. The layouts are documented in docs/report.md.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report/figures.h"
#include "report/report.h"

namespace report {

// Tables, each with a header line; numbers in 6 significant digits, NA for
// an unknown value.
std::string qtlTable(const Report& r);          // qtl.tsv: one row per region
std::string numberTable(const Report& r);       // nqtl.tsv: n_qtl posterior prior two_ln_bf
std::string founderTable(const Report& r);      // founders.tsv: region founder effect_mean ...
std::string sharingTable(const Report& r);      // sharing.tsv: region founder_a founder_b p_same
std::string convergenceTable(const Report& r);  // convergence.tsv: parameter rhat ess_bulk ess_tail
// contrasts.tsv: region founder reference contrast_mean contrast_low
// contrast_high; empty when no reference founder was asked for.
std::string contrastTable(const Report& r);

// summary.json: everything above plus settings, notes and acceptance rates.
std::string summaryJson(const Report& r);

// report.html: one self-contained page with inline SVG plots. With figures,
// each plot is also added to it under its file name (figures.h), in page order.
std::string reportHtml(const Report& r, std::vector<Figure>* figures = nullptr);

// The values each plot of the page spans; a plot whose values fail
// drawableRange (plotgeom.h) is left empty with a line saying so.
std::vector<double> intensitySeries(const Report& r);  // the intensity plot: curve, prior, 0
std::vector<double> effectSeries(const Region& g);     // a region's effects plot, 0 included

// Names of the plots of the page that cannot show their values, for the notes.
std::vector<std::string> undrawablePlots(const Report& r);

// The readable summary for standard output.
std::string textSummary(const Report& r);

// Creates dir if needed and writes qtl.tsv, nqtl.tsv, founders.tsv,
// sharing.tsv, convergence.tsv, summary.json, report.html and every figure
// of the page as figures/NAME.svg (figures.h), and contrasts.tsv,
// effects_along.tsv and covariates.tsv when they hold rows. Returns an
// empty string on success, else a one-line message naming the file.
std::string writeReportFiles(const Report& r, const std::filesystem::path& dir);

// Founder groups as text: "{0,1}{2}{3}".
std::string partitionText(const std::vector<std::vector<int>>& groups);

// Posterior of the number of alleles, the likely ones only: "2: 0.91, 3: 0.09"
// (shares of at least 0.005, two decimals).
std::string alleleNumberText(const std::vector<double>& nAlleles);

// Number in 6 significant digits, "NA" when not finite.
std::string fmtNum(double x);

// A Bayes factor as the page and the summary show it: the value with the
// given decimals, "NA" when not finite, ">= " or "<= " in front of a bound.
std::string bfText(double twoLn, BfBound bound, int decimals);
// The tables' word for a bound: "at_least", "at_most" or "no".
const char* bfBoundName(BfBound bound);

}  // namespace report
