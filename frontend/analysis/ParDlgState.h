// The analysis parameter dialog without its widgets: the state the controls
// exchange, which controls are enabled, and every action of the dialog as a
// function over them. The widget (ParDlg.h) only maps controls to this state
// and back, so everything here runs in tests without a screen.
#pragma once

#include <QDir>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

#include "CHR.h"
#include "QTL.h"
#include "formats/analysis_settings.h"

class QWidget;
struct Prompter;

// The settings the dialog opens with when the folder has no analysis file:
// Metropolis-Hastings, random effects, a variable QTL number with a Poisson
// prior of mean 2, a fixed allele number, files genome.txt, f1.txt,
// markers.txt, pheno.txt and pedigree.txt, and the dialog's run lengths,
// radii and maxima.
formats::AnalysisSettings parDefaultSettings();

// Everything the dialog's controls hold, plus its chromosome and QTL tables.
struct ParState {
  // Every setting the analysis file holds, as the file holds it: data file
  // names with their ".txt" (the boxes show them without), the choices as
  // the file's codes, the switches as y/n letters, the extension entries.
  // The QTL and chromosome lists are filled from the tables below when the
  // file is written (parSettings); the cross type from progenyType.
  formats::AnalysisSettings set = parDefaultSettings();

  QString progenyType;  // "DHL", "BC1", "BC2", "F2", "RIL" or empty, from the pedigree file

  int nQtl = 1;         // QTL count box, 1..100
  int curQtl = 1;       // "==>Current QTL:", 1..100
  int curChr = 1;       // "on chromosome:" of the current QTL, 0..100
  double curPos = 50;   // "Position,cM:", 0..10000
  int curNAl = 0;       // "Allele number:", 0..100
  double curVar = 0.5;  // "Add variance:"

  // Chromosomes read from the genome file: 0 not read since opening, -1
  // after the genome file was missing or a default file was refused.
  int nChr = 0;
  std::vector<CHR> chr = std::vector<CHR>(kMaxChr);  // records 1..nChr at [0..nChr-1]
  std::vector<QTL> qtl = std::vector<QTL>(kMaxQtl);  // records 1..nQtl at [0..nQtl-1]
  int nPar = 0;  // founder parents from the pedigree: the starting allele number
  // The analysis file's text as the dialog opened it (or last wrote it);
  // empty when the dialog started from its built-in values.
  QString openedText;
};

// Which controls are enabled (each with its label).
struct ParEnable {
  bool nav = false;         // the four navigation buttons
  bool curQtl = false;      // "==>Current QTL:" label and box
  bool chrBox = true;       // "on chromosome:" label and box
  bool radMax = true;       // the six radius and maximum fields other than QTL variance
  bool qVar = false;        // the two "QTL variance:" fields
  bool effectFixed = true;  // "Fixed" choice of "Effect of QTL"
  bool gibbs = false;       // "Gibbs sampling" choice
  bool qtlVariable = true;  // "Variable" choice of "QTL number"
  bool alVariable = false;  // "Variable" choice of "Number of alleles"
  bool qtlPrior = true;     // QTL-number prior group (caption, type list, Poisson mean)
  bool alPrior = false;     // allele prior group caption, "Type:" and its list
  bool alPoisMean = false;  // allele "Poisson mean:" label and box
  bool alNumBox = true;     // "Allele number:" label and box
  bool addVar = true;       // "Add variance:" label and box

  bool operator==(const ParEnable&) const = default;
};

// Where the dialog's files are, and what asks the user's questions.
struct ParCtx {
  QDir dir;            // working folder: every file name is resolved in it
  QWidget* parent;     // owner of the questions and file dialogs (may be null)
  Prompter& prompter;  // asks the questions and shows the file dialogs
};

// What an action of the dialog leaves for the user. The state functions
// return it; the dialog shows the messages.
struct ParResult {
  bool done = true;    // the action went through
  QStringList errors;  // error messages in the order they are shown; empty when none

  explicit operator bool() const { return done; }
};

// Shows r's messages, each in a box captioned "Error Message"; returns r.done.
bool parShow(const ParResult& r, Prompter& prompter, QWidget* parent);

// The analysis parameter file and the dialog's default file.
inline const QString kParFileName = QStringLiteral("multAl_in.txt");
inline const QString kParDefName = QStringLiteral("multAl_in.def");

// The most QTL the engine accepts.
inline constexpr int kEngineMaxQtl = formats::kMaxPutativeQtl;

// Opening: pedigree probe, opening values, QTL record 1, enabling; then the
// folder's analysis file, when there is one, gives every setting. A file
// that does not read is named in the returned message and the built-in
// values stay.
ParResult parOpen(ParState& s, ParEnable& e, const ParCtx& ctx);

// Takes every setting of the folder's analysis file (file names, chromosome
// table, QTL, priors, run lengths, extension entries). Returns an empty
// string when it was read or is missing (the state is then unchanged), else
// what is wrong with it.
QString parLoadRunFile(ParState& s, ParEnable& e, const ParCtx& ctx);

// Settings from a settings file into the dialog's state: the sampler,
// model and prior choices with their bounds and radii and the extension
// entries; then the QTL list, the switches, run lengths and seed. What the
// file leaves out under its conditions keeps the dialog's value. False when a number cannot be held
// by the dialog (an allele mean or number beyond any box, or a QTL count
// outside 1..100).
bool parTakeChoices(ParState& d, const formats::AnalysisSettings& def);
bool parTakeQtlAndRuns(ParState& d, const formats::AnalysisSettings& def);
// Which controls a state loaded from a file enables.
ParEnable parEnablingOf(const ParState& s);

// Before Ok replaces the folder's analysis file with newText: true when
// there is no such file, it already holds newText or the dialog started
// from it; otherwise the user is asked.
bool parConfirmReplace(const ParState& s, const QString& newText, const ParCtx& ctx);

// Reads the progeny type from the pedigree box's file; false when that file
// cannot be opened (the type then stays as it was).
bool parRefreshProgenyType(ParState& s, const ParCtx& ctx);

// Reads the chromosome table from the genome box's file: per chromosome its
// markers and its length, the last marker's position rounded. A missing file
// sets nChr to -1; a file the engine would refuse, or one of more than 100
// chromosomes, leaves the table empty (nChr 0). Either is the returned
// message; empty when the table was read.
QString parReadChrTable(ParState& s, const ParCtx& ctx);

// The QTL count box changed (values taken): rebuilds the QTL table.
void parQtlCountChanged(ParState& s, ParEnable& e, const ParCtx& ctx);

// Confirm (values taken): checks and stores the current QTL; not done when
// refused. A total QTL variance above 1 is stored with a warning.
ParResult parConfirm(ParState& s, const ParCtx& ctx);

// The current-QTL box changed (values taken): shows that QTL.
ParResult parShowCurrent(ParState& s);
// Before another QTL is shown (values taken): what was typed for the current
// QTL is stored as Confirm stores it. True when nothing was typed or it was
// stored; not done after Confirm's message, and the current QTL stays.
ParResult parKeepCurrent(ParState& s, const ParCtx& ctx);
// Navigation buttons: first, previous, next, last QTL.
void parFirst(ParState& s);
void parPrev(ParState& s);
void parNext(ParState& s);
void parLast(ParState& s);
// Copies QTL record s.curQtl into the current-QTL boxes.
void parLoadCurrent(ParState& s);

// Enabling rules, one per choice event.
void parChooseMH(ParState& s, ParEnable& e);
void parChooseGibbs(ParState& s, ParEnable& e);
void parChooseRandom(ParState& s, ParEnable& e);
void parChooseFixedEffect(ParState& s, ParEnable& e);
void parChooseVariableQtlNum(ParState& s, ParEnable& e);
void parChooseFixedQtlNum(ParState& s, ParEnable& e);
void parChooseVariableAlNum(ParState& s, ParEnable& e);
void parChooseFixedAlNum(ParState& s, ParEnable& e);
void parAlTypeChanged(ParState& s, ParEnable& e);

// "Ok" (values taken): checks and writes the analysis parameter file; true
// done when it was written and the dialog may close. A file it replaces
// whose text differs is kept as "multAl_in.txt.bak".
ParResult parOk(ParState& s, const ParCtx& ctx);
// "Set as default" (values taken): checks and writes the default file.
ParResult parSetDefault(ParState& s, const ParCtx& ctx);
// "Use default": loads the default file; done when loaded.
ParResult parUseDefault(ParState& s, ParEnable& e, const ParCtx& ctx);

// Why the engine would refuse the covariate file name (resolved in the
// working folder, its rows held against the pedigree box's families): the
// engine reader's message; empty when it would read it, when name is empty
// (no covariates) or when the pedigree cannot be read (Ok reports that).
QString parCovariateProblem(const QString& name, const ParState& s, const ParCtx& ctx);
// "..." of the covariate box: the file chosen becomes the covariate file
// (by its name in the working folder, else by its whole path) when the
// engine reads it; otherwise nothing changes and the engine's message is
// returned. Done when the file was taken; not done, without a message, when
// the choice was cancelled.
ParResult parBrowseCovariates(ParState& s, const ParCtx& ctx);

// The extension entries of the analysis parameter file at path; the
// defaults when it is missing or does not read cleanly to its end.
formats::AnalysisExtensions parFileExtensions(const QString& path);

// The settings the dialog's state gives, with the QTL in writing order.
formats::AnalysisSettings parSettings(const ParState& s);
// The text of the analysis parameter file (defaultFile false) or of the
// default file: parSettings written by the one writer of both files.
QString parFileText(const ParState& s, bool defaultFile);

// Take values and show values for the text boxes, keyed by the field keys
// below (ParDlgFields.cpp holds which setting each box shows). Taking returns the standard range
// message of the first value that does not parse or lies outside its range, empty when all are
// good; a value outside its range is still taken, one that does not parse leaves its member as it
// was.
QMap<QString, QString> parShowFields(const ParState& s);
QString parTakeFields(ParState& s, const QMap<QString, QString>& texts);
QStringList parFieldKeys();
// The boxes the dialog lays out from the field table itself, below its
// switches: key and caption of each, in table order.
QList<QPair<QString, QString>> parExtraFields();

// A check box of the dialog, laid out in table order in the runs group.
struct ParSwitch {
  QString key;      // names the switch in parShowSwitches/parTakeSwitches
  QString caption;  // the box's text
  QString toolTip;  // its tool tip; empty for none
};
QList<ParSwitch> parSwitches();
// Show and take the switches' states, keyed by ParSwitch::key. Taking skips
// keys that are not given.
QMap<QString, bool> parShowSwitches(const ParState& s);
void parTakeSwitches(ParState& s, const QMap<QString, bool>& on);
// The covariate file box's key; its text is set.ext.covariateFile.
inline const QString kCovFileKey = QStringLiteral("covFile");
