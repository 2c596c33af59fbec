// Choices and enabling rules of the Markov chain viewer, apart from the
// widgets. Before a chain file is read the choices follow "multAl_in.txt";
// once one is read they follow what the file holds.
#pragma once

#include <QString>

#include "Navigation.h"
#include "formats/analysis_settings.h"
#include "formats/chainfile.h"
#include "formats/importnames.h"

struct MarkovState {
  // From "multAl_in.txt" (when it could be read).
  bool haveSummary = false;            // the analysis parameter file was read
  formats::AnalysisSettings settings;  // what it holds; the defaults when not read
  // From "import_names.txt" (when the folder holds one).
  bool haveNames = false;      // the names file was read
  formats::ImportNames names;  // the trait's name, scale and shift
  QString namesProblem;        // why a names file there is not used; empty otherwise
  // The controls.
  QString fileName = QStringLiteral("mix_00M1");  // chain file base name (meta-run 1)
  ChainParam param = ChainParam::familyMean;      // chosen parameter
  int chain = 1;                                  // chosen chain, 1 .. nChains
  int nChains = 30;                               // chains of the chosen parameter
  // The chain file named in the box.
  bool loaded = false;  // the file was read
  QString loadError;    // why it was not
  ChainFile file;       // its contents
};

// The state at opening, with the settings of dir/multAl_in.txt
// and the first chain file of dir: meta-run 1 of the QTL analysis when it is
// there, else the lowest-numbered one.
MarkovState markovOpening(const QString& dir);

// Whether a parameter can be chosen. Before a chain file is read: the QTL
// variance with random QTL effects (or without a parameter file), the allele
// number when it is sampled, the others always.
bool markovParamEnabled(const MarkovState& s, ChainParam param);

// Number of chains of a parameter.
int markovChains(const MarkovState& s, ChainParam param);

// Chain navigation is enabled with more than one chain.
bool markovNavEnabled(const MarkovState& s);

// A parameter choice: sets the number of chains and chain 1.
void markovChoose(MarkovState& s, ChainParam param);

// A navigation button.
void markovNavigate(MarkovState& s, Nav nav);

// A chain number typed into the box, taken within 1 .. nChains; false otherwise.
bool markovSetChain(MarkovState& s, int chain);

// Reads dir/<fileName>.txt. When the chosen parameter is not in the file the
// first one that is becomes the choice; the chain stays when it still exists.
void markovLoad(MarkovState& s, const QString& dir);

// The trace of the current choice (empty when no file is loaded). "QTL
// variance" is the square of the standard deviation Sig(q) the file holds.
// With a names file, family means, allele effects and variances are in the
// trait's own units (the import's shift and scale undone).
ChainTrace markovTrace(const MarkovState& s);

// Name of the current chain, e.g. "QTL 2 allele-effect variance (Sig(q) squared)"; empty
// when nothing is loaded. A QTL position says that the QTL may move between
// chromosomes, so its trace can join positions on different chromosomes.
// With a names file a value in the trait's units says so: "Family 1 mean,
// in units of height".
QString markovChainLabel(const MarkovState& s);

// Description of the current chain, or of why nothing is drawn.
QString markovCaption(const MarkovState& s);
