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

struct AnalysisSummary;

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

RunPlan runPlan(const AnalysisSummary& s);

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
// or an empty prompt when the program is not waiting for an answer.
PromptAnswers promptAnswers(const QString& output);

// The fatal message of a failed run: the last non-empty line before the quit
// prompt; empty when there is none.
QString fatalMessage(const QString& output);

// How a program ended, for the console window and the status bar.
// exitCode is the program's status; crashed when it did not end by itself.
QString exitStatusText(const QString& program, int exitCode, bool crashed, const QString& output);

// Result files of an analysis in dir that a new run would replace, sorted.
QStringList existingResults(const QString& dir);
