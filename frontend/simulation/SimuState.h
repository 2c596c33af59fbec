// State and rules of the simulation parameter dialog, kept apart from the
// widgets so that tests drive them without a screen. The dialog copies its
// controls into SimuValues ("read the controls"), calls one of the functions
// below, and copies SimuValues back into the controls ("show the values").
// Functions that can refuse return the message to show (empty when none).
#pragma once

#include <QString>
#include <vector>

#include "CHR.h"
#include "Fam.h"
#include "Navigation.h"
#include "QTL.h"
#include "formats/simuparams.h"

// The values the dialog's controls show.
struct SimuValues {
  QString genomeFile = QStringLiteral("genome");  // base names of any length
  QString f1File = QStringLiteral("f1");
  QString markerFile = QStringLiteral("markers");
  QString traitFile = QStringLiteral("pheno");
  QString pedigreeFile = QStringLiteral("pedigree");
  QString progenyType;          // "DHL", "BC1", "BC2", "F2", or as typed
  int nChr = 1;                 // total chromosomes, 1 to 100
  int nQtl = 1;                 // total number of QTL, 1 to 100
  double h2 = 0.6;              // total QTL heritability, 0 to 1
  int seed = 949043;            // random number seed, 100000 to 999999
  bool randomAlleles = true;    // "Random sample QTL alleles"
  bool alValFromFile = false;   // "Set allelic values in file"
  QString alValFile;            // its file's base name
  bool alConfFromFile = false;  // "Allele configuration set in file"
  QString alConfFile;           // its file's base name
  bool saveLogs = true;         // "Save log files for simulation data"
  int curChr = 1;               // current chromosome, 0 to 100
  double chrLen = 150.0;        // its length in cM, 0 to 1000
  int chrMarkers = 16;          // its number of markers, 0 to 1000
  int curQtl = 1;               // current QTL, 0 to 100
  int qtlChr = 1;               // its chromosome, 0 to 100
  double qtlPos = 75.0;         // its map position in cM, 0 to 1000
  int qtlNAl = 0;               // its allele number, 0 to 100
  double qtlVar = 0.6;          // its additive variance, 0 to 1
};

// Everything the dialog holds while it is open.
struct SimuState {
  SimuValues v;
  std::vector<CHR> chr;  // chromosome records 1 .. nChr at indices 0 .. nChr-1
  std::vector<QTL> qtl;  // QTL records 1 .. nQtl at indices 0 .. nQtl-1
  std::vector<Fam> fam;  // families of the pedigree, filled by Ok
  int confChr = 0;       // confirmed-chromosome count
  int confQtl = 0;       // confirmed-QTL count
  // Extension entries the dialog has no controls for, kept from the file it
  // opened or loaded and written back unchanged.
  formats::SimulationExtensions ext;
  QString openedText;  // "simuAl_in.txt" as opened or last written; empty if none
};

// Fixed names of the files the dialog reads and writes.
inline const QString kSimuParamFile = QString::fromLatin1(formats::kSimuParamFileName);
inline const QString kSimuDefaultFile = QString::fromLatin1(formats::kSimuDefaultFileName);
inline const QString kOpeningPedigree = QStringLiteral("pedigree.txt");

// The state at opening: defaults, with the progeny type and allele number
// taken from "pedigree.txt" in dir.
SimuState simuOpening(const QString& dir);

// A new total of chromosomes or QTL (already in v) discards the records of
// that kind and makes fresh ones.
void changeChrTotal(SimuState& s);
void changeQtlTotal(SimuState& s);

// The current-chromosome or current-QTL field changed: shows that record,
// or returns the range message.
QString selectChr(SimuState& s);
QString selectQtl(SimuState& s);

// A navigation button: moves the current item and shows its record.
void navigateChr(SimuState& s, Nav nav);
void navigateQtl(SimuState& s, Nav nav);

// The navigation of chromosomes or QTL is enabled with two or more of them.
bool chrNavEnabled(const SimuState& s);
bool qtlNavEnabled(const SimuState& s);

// The two Confirm buttons.
QString confirmChr(SimuState& s);
QString confirmQtl(SimuState& s);

// The checks that Ok and "Set as default" share; fills the QTL count of every
// chromosome record.
QString commonChecks(SimuState& s);

// The pedigree name changed, or its file was browsed for: when dir/<name>.txt
// opens, its cross-type token becomes the progeny type as written and the
// number of founder parents the current allele number. Returns whether the
// file was read.
bool pedigreeNameChanged(SimuState& s, const QString& dir);

// Turning an allele-file check box off empties its name.
void alValSwitched(SimuState& s, bool on);
void alConfSwitched(SimuState& s, bool on);
