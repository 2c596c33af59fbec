// What the dialogs take from the head of a pedigree file: the cross-type
// token and the numbers of families and founder parents.
#pragma once

#include <QString>

struct PedigreeHead {
  bool opened = false;  // the file could be opened
  QString crossToken;   // second token: the cross type as written ("DHL", "BC1", ...)
  int nFam = 0;         // number of mapping families (fourth token); 0 if unreadable
  int nPar = 0;         // number of founder parents (sixth token); 0 if unreadable
};

// Reads the first six tokens of the pedigree file at path.
PedigreeHead readPedigreeHead(const QString& path);

// The progeny type named by a cross-type token, judged by its first letter
// in either case (and the third for back crosses): "DHL", "BC1", "BC2", "F2"
// or "RIL"; an empty string for any other token.
QString progenyTypeOf(const QString& token);
