// The report's trace plots: one panel per parameter (log-likelihood, number
// of QTL, residual variances, each region's position) with every chain drawn
// over the others in its own colour on one y scale, so that chains that
// disagree, what R-hat measures, are seen apart.
#pragma once

#include <string>
#include <vector>

namespace report {

struct Report;

struct TracePanel {
  std::string name;     // parameter and file name: "loglik", "n_qtl", "region_1_position", ...
  std::string title;    // shown above the plot: "log-likelihood", "region 1 position, cM", ...
  std::string noun;     // what a note calls the plot: "log-likelihood" ("the ... trace of X")
  bool counts = false;  // whole numbers: integer ticks
  std::vector<std::vector<double>> chains;  // [chain][saved sample]; NaN: not defined in
                                            // that sample (a gap in the line)
};

// The panels of the report's chains (r.traces) in page order: log-likelihood,
// number of QTL (QTL analyses only), residual variances, covariate effects
// (when every chain holds the same), then the position of each listed region
// (the QTL that stands for it; NaN in samples without one).
std::vector<TracePanel> tracePanels(const Report& r);

// Every defined (not NaN) value of the panel's chains.
std::vector<double> traceValues(const TracePanel& p);

// The y ticks of the panel, one range over all its chains: countTicks for
// counts, else niceTicks. Empty for a panel without values.
std::vector<double> traceTicks(const TracePanel& p);

// Colour of chain i (from 0): a palette that colour-blind readers tell apart,
// repeated with dashes beyond its end.
std::string chainColour(std::size_t i);

// The panel as inline SVG: the chains overlaid in their colours with a
// legend naming each by labels[i]; values no axis can show (drawableRange)
// leave an empty frame with a line saying so.
std::string traceSvg(const TracePanel& p, const std::vector<std::string>& labels);

}  // namespace report
