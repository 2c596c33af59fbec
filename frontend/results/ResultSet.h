// Whether the result files of a working folder come from one run: files left
// from an earlier run, copied in by hand or made under other settings are
// found without reading the chains, so the results view can say which files
// it would be mixing before it pools them.
#pragma once

#include <QList>
#include <QString>

// A result file that does not belong with the rest of the folder's results.
struct OddResult {
  QString file;    // its name in the folder
  QString reason;  // why, in a few words
};

// Seconds within which the engine writes the last lines of the intensity,
// variance and acceptance-rate files of one run: each is appended to at the
// end of every analysis, so a run leaves their modification times together.
inline constexpr qint64 kRunEndSpreadSeconds = 120;

// Checks the result files of dir against its multAl_in.txt (when it can be
// read) and against each other:
// - an intensity or variance file must be of a chromosome of the settings,
//   its header must hold the bins of that chromosome's length and the bin
//   width, and it must hold one row for each meta-run and analysis type with
//   QTL that the settings run; variance files only with random QTL effects;
// - a chain or Monte-Carlo error file must be of a meta-run (and a chain
//   file of an analysis type) of the settings;
// - the intensity and variance files that hold rows and acceptRate.txt are
//   last written together at the end of a run: those whose modification
//   time lies more than kRunEndSpreadSeconds from that of most of them are
//   from another run.
// Returns the odd files in name order, each once (its first reason).
QList<OddResult> oddResults(const QString& dir);

// One warning line naming the odd files and why; empty when there are none.
QString mixedResultsWarning(const QList<OddResult>& odd);
