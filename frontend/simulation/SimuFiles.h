// The files of the simulation parameter dialog: the simulation parameter
// file "simuAl_in.txt" the simulator reads, its default companion
// "simuAl_in.def", and the pedigree file that Ok rewrites with the chosen
// progeny type. Each action returns the message to show; an empty message
// means it succeeded.
#pragma once

#include <QString>
#include <vector>

#include "Fam.h"
#include "SimuState.h"

// The cross-type code the default file keeps for a progeny type: 1 "DHL",
// 2 "BC1", 3 "BC2", 4 "F2" (exact spelling); 0 for anything else, which the
// loader reads as "leave the progeny type as it is".
int crossCode(const QString& progenyType);

// Text of "simuAl_in.txt" (defaultFile false: names with ".txt") or of
// "simuAl_in.def" (defaultFile true: names without extension, plus the
// cross-type code), in the layout of formats/simuparams.h. QTL are written
// by chromosome, then position.
QString simuParamText(const SimuState& s, bool defaultFile);

// A whole pedigree file.
struct PedigreeFile {
  int nFam = 0;          // number of mapping families
  int nPar = 0;          // number of founder parents
  std::vector<Fam> fam;  // the families in file order
};

// Reads the pedigree file at path; an empty message on success.
QString readPedigreeFile(const QString& path, PedigreeFile& ped);

// Text of a pedigree file as the dialog writes it, with progenyType as its
// cross-type token.
QString pedigreeText(const QString& progenyType, const PedigreeFile& ped);

// Ok: checks, writes "simuAl_in.txt" into dir and rewrites the pedigree file
// named in the dialog. The dialog closes only when the message is empty.
QString simuOk(SimuState& s, const QString& dir);

// "Set as default": checks and writes "simuAl_in.def" into dir.
QString simuSetDefault(SimuState& s, const QString& dir);

// Opening: the folder's "simuAl_in.txt", when there is one, gives every
// setting (the progeny type comes from the pedigree it names). An empty
// message when it was read or is missing; otherwise the message to show, and
// the state stays as it was.
QString simuLoadRunFile(SimuState& s, const QString& dir);

// Whether Ok must ask before replacing the folder's "simuAl_in.txt": it
// exists, differs from what Ok would write and is not the file the dialog
// opened from. Ok keeps the file it replaces as "simuAl_in.txt.bak".
bool simuReplaceNeedsQuestion(const SimuState& s, const QString& dir);

// "Use default": loads "simuAl_in.def" from dir. A file that cannot be read
// completely leaves the state as it was.
QString simuUseDefault(SimuState& s, const QString& dir);
