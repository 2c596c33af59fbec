// Choices and enabling rules of the posterior graphs dialog, apart from the
// widgets.
#pragma once

#include <QString>

#include "AnalysisSummary.h"
#include "Navigation.h"
#include "PosteriorPlot.h"

// The graph kinds of the three radio buttons.
enum class GraphKind { intensity = 0, variance = 1, alleleNumber = 2 };

struct GraphState {
  bool haveSummary = false;           // "multAl_in.txt" was read
  formats::AnalysisSettings summary;  // what it holds
  int chr = 1;                        // chosen chromosome, 1 .. C
  int rep = 1;                        // chosen replication, 1 .. R
  GraphKind kind = GraphKind::intensity;
  bool showAll = false;      // "Show all graphs"
  bool showAverage = false;  // "Show average graph"
  int fileReps = -1;         // replications in the posterior file on screen; -1 before a load
};

// Which controls are enabled.
struct GraphEnabling {
  bool chrControls = false;    // chromosome label, field and its four buttons
  bool repControls = false;    // replication label, field and its four buttons
  bool intensityKind = false;  // "Posterior QTL intensity"
  bool varianceKind = false;   // "Posterior QTL variance"
  bool alleleKind = false;     // "Posterior allele number" (never: no such file)
  bool showAll = false;        // "Show all graphs"
  bool showAverage = false;    // "Show average graph"
};

int graphChrCount(const GraphState& s);
// Replications come from the result file on screen, not from the settings:
// the file holds what the last run wrote, which may differ from what
// "multAl_in.txt" now asks for (or be empty while the engine runs). Before a
// file is loaded the settings' count stands.
int graphRepCount(const GraphState& s);

// Takes the replication count of a newly loaded file (0 when none could be
// read) and keeps the chosen replication within it.
void graphFileLoaded(GraphState& s, int fileReps);

// What the graph cannot show and why, for the line over the plot; empty when
// the file holds every replication the settings ask for. loadMessage is
// graphLoad's message (empty for a good load).
QString graphNotice(const GraphState& s, const QString& loadMessage);

GraphEnabling graphEnabling(const GraphState& s);

// Navigation over chromosomes and replications.
void graphNavChr(GraphState& s, Nav nav);
void graphNavRep(GraphState& s, Nav nav);

// A number typed into a field is taken only within its range; false otherwise.
bool graphSetChr(GraphState& s, int chr);
bool graphSetRep(GraphState& s, int rep);

// The check boxes; turning one on turns the other off (it is disabled anyway).
void graphShowAll(GraphState& s, bool on);
void graphShowAverage(GraphState& s, bool on);

// Whole cM of the chosen chromosome.
int graphLength(const GraphState& s);

// Name of the posterior file of the current choice.
QString graphFileName(const GraphState& s);

// The title drawn over the y axis for the current kind.
// What the variance graphs show, for their tool tips: the engine's variance
// file holds a share of the model's variance, which is neither the sampler's
// allele-effect variance nor the report's variance explained.
inline const QString kVarianceShareTip = QStringLiteral(
    "Per bin, the mean share of the model's variance (residual variance plus every QTL's "
    "variance among the progeny) taken by the QTL in that bin. It is not the allele-effect "
    "variance Sig(q)^2, and not the report's variance explained, which divides by the trait's "
    "observed variance within families.");

QString graphTitle(const GraphState& s);

// The title of an exported figure: chromosome, replication and quantity,
// e.g. "Chromosome 2, replication 1: Posterior QTL intensity per 100 cM".
QString graphFigureTitle(const GraphState& s);

// Loads the posterior file of the current choice from dir into curves;
// returns the message for a file that is missing or unreadable.
QString graphLoad(const GraphState& s, const QString& dir, PosteriorCurves& curves);

// The view to draw for the current choice over loaded curves (null: axes only).
PosteriorView graphView(const GraphState& s, const PosteriorCurves* curves);
