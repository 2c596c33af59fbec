// What the console window makes of a running program's output, apart from
// the widgets: how far an analysis has got, the prompt it waits at and the
// answers it takes, the message of a fatal error, and the result files an
// analysis would replace.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

#include "formats/resultnames.h"

namespace formats {
struct AnalysisSettings;
}

// The length of an analysis run, from "multAl_in.txt".
struct RunPlan {
  bool known = false;      // the parameter file was read
  int nMeta = 0;           // meta-runs
  int burnIn = 0;          // burn-in iterations of each analysis
  int nIter = 0;           // iterations after the burn-in
  int thin = 1;            // iterations per saved sample
  std::vector<int> types;  // analysis types run in each meta-run, in order
  // Iterations of one analysis, burn-in included.
  long long perAnalysis() const { return static_cast<long long>(burnIn) + nIter; }
};

RunPlan runPlan(const formats::AnalysisSettings& s);

// Where the engine has got to.
struct RunProgress {
  int meta = 0;           // current meta-run, from 1 (0 before the first)
  int typeIndex = -1;     // index into RunPlan::types of the running analysis
  int aType = -1;         // its analysis type as the engine printed it
  long long done = 0;     // iterations of the running analysis done, burn-in included
  bool burnIn = true;     // the running analysis is still in its burn-in
  bool finished = false;  // the engine printed its end prompt
};

// Reads the engine's output as it arrives: its meta-run lines, the analysis
// type lines and the progress ticks (one per saved burn-in sample, then the
// saved-sample number every 500 iterations).
class RunTracker {
 public:
  explicit RunTracker(RunPlan plan = {}) : plan_(std::move(plan)) {}
  // Text as the program printed it (any split into pieces).
  void feed(const QString& text);
  const RunProgress& progress() const { return progress_; }
  const RunPlan& plan() const { return plan_; }
  // Fraction of the whole run done, 0 .. 1; negative when the plan is unknown.
  double fraction() const;

 private:
  void token(const QString& t);
  RunPlan plan_;
  RunProgress progress_;
  QString pending;   // an unfinished token at the end of the text so far
  QString lastWord;  // the previous token
  int ticks = 0;     // progress ticks of the running analysis
};

// The engine's own progress line (written to standard error when it is
// started with --progress): "meta-run 1 of 2, analysis 2 of 3 (aType 1),
// iteration 1200 of 2200, elapsed 0:00:12, left 0:00:10". Unlike the console
// ticks it never runs numbers together, however long the run.
struct EngineProgress {
  bool valid = false;   // a progress line was read
  int meta = 0;         // current meta-run, from 1
  int nMeta = 0;        // meta-runs of the run
  int analysis = 0;     // current analysis within the meta-run, from 1
  int nAnalyses = 0;    // analyses per meta-run
  long long done = 0;   // iterations of the current analysis done
  long long total = 0;  // iterations of one analysis
  QString line;         // the line as the engine wrote it, trimmed
};

// Reads one line of the engine's standard error; false (and p unchanged)
// when it is not a progress line.
bool readProgressLine(const QString& line, EngineProgress& p);

// Fraction of the whole run done, 0 .. 1; negative before a line was read.
double progressFraction(const EngineProgress& p);

// "meta-run 2 of 3, iteration 1201 of 5500 (burn-in)"; empty before the first
// meta-run.
QString progressText(const RunTracker& t);

// "about 2 min 05 s left" from the fraction done and the time taken so far;
// empty while too little is done to tell.
QString timeLeftText(double fraction, long long elapsedMs);

// A prompt the program waits at and the answers offered as buttons.
struct PromptAnswers {
  QString prompt;                          // the prompt's text, trimmed
  QList<QPair<QString, QString>> buttons;  // (caption, line sent)
};

// The prompt at the end of the output (the text after its last line end),
// or an empty prompt when the program is not waiting for an answer. A fatal
// error's quit prompt is answered only by quitting: after an "n" typed there
// the engine still waits for one more answer, so the prompt stays.
PromptAnswers promptAnswers(const QString& output);

// The fatal message of a failed run: the last non-empty line before the quit
// prompt; empty when there is none.
QString fatalMessage(const QString& output);

// How a program ended, for the console window and the status bar.
// exitCode is the program's status; crashed when it did not end by itself.
QString exitStatusText(const QString& program, int exitCode, bool crashed, const QString& output);

// How a run ended that the user stopped with the plain Stop button: resumable
// when it was an engine run with checkpoints, whose saved state was then
// dropped (its unfinished result files stay in the engine's partial folder).
QString stoppedStatusText(const QString& program, bool resumable);

// The folder, inside the working folder, in which an engine run with
// checkpoints writes its result files until it has finished.
inline const QString kPartialResultsDir = QString::fromLatin1(formats::kPartialFolder);

// Drops the saved state of an engine run stopped for good in dir (the
// checkpoint and its temporary file), so that nothing offers to resume it.
// The results the folder held before the run and the partial folder stay as
// they are. Returns an empty string, or a message naming the file that could
// not be removed.
QString discardStoppedRun(const QString& dir);

// Result files of an analysis in dir that a new run would replace, sorted.
QStringList existingResults(const QString& dir);

// Which kinds of result file dir holds, for the commands that show them.
struct FolderResults {
  bool intensity = false;  // QTL intensity files "qtI100_NN.txt"
  bool chains = false;     // chain files "mix_NNMt.txt"
};
FolderResults folderResults(const QString& dir);

// The subfolder of the working folder that keeps the results a new run
// replaces.
inline const QString kPreviousResultsDir = QStringLiteral("previous_results");

// Moves the result files of an earlier analysis in dir (existingResults) into
// its subfolder kPreviousResultsDir, replacing what that held, so that a new
// run never leaves its files beside those of another run, even when it is
// stopped half way. Returns an empty string, or a message naming the file
// that could not be moved (files moved by then are moved back).
QString moveResultsAside(const QString& dir);
