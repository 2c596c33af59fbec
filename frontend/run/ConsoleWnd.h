// The console window in which the front end runs the engine and the
// simulator: a window of its own that starts the program in the working
// folder, shows what it prints as it arrives (wrapped), and
// passes each line the user types, or each answer button, to its standard
// input. For the engine it also shows how far the run has got and how long
// it will take; when the program ends it shows whether it succeeded.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include "RunMonitor.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The path of program name: beside the front end's own executable first
// (besideDir), then on the PATH; an empty string when neither has it.
QString findProgram(const QString& name, const QString& besideDir);

struct Prompter;

class CConsoleWnd : public QWidget {
  Q_OBJECT
 public:
  explicit CConsoleWnd(Prompter& prompter, QWidget* parent = nullptr);
  // Closing the window ends a program that still runs.
  ~CConsoleWnd() override;

  // Starts program (a name looked up by findProgram) in workDir. When it
  // cannot be found or started, a line in the window says so. Returns at once.
  // plan gives the length of an engine run for the progress bar; arguments
  // go to the program. An engine run with checkpoints (--checkpoint-every
  // among the arguments) gets a "Stop and keep" button.
  void launch(const QString& program, const QString& workDir, const QString& besideDir,
              const RunPlan& plan = {}, const QStringList& arguments = {});

  // Everything shown in the window so far.
  QString output() const;
  // Sends one line of input to the running program, as typing it and
  // pressing Enter does.
  void sendLine(const QString& line);
  // The running process, or null before a start or when none was found.
  QProcess* process() const { return proc; }
  // Whether the program still runs.
  bool running() const { return proc && proc->state() != QProcess::NotRunning; }
  // The program's name as launched.
  QString program() const { return programName; }

  // What the window shows: the prompt the program waits at, its answer
  // buttons, the progress line and how the program ended.
  QString promptText() const;
  QStringList answerCaptions() const;
  // Presses the answer button with this caption; false when there is none.
  bool answer(const QString& caption);
  // Whether the "Stop and keep" button is offered, and pressing it: the
  // program is asked to stop (SIGTERM), saving its state to resume later.
  bool canStopAndKeep() const;
  void stopAndKeep();
  QString progressLine() const;
  int progressValue() const;
  QString statusText() const;

 signals:
  // The progress line changed while the program runs.
  void progressChanged(const QString& text);
  // The program ended (or could not start); ok is true for a successful run.
  void finished(bool ok, const QString& status);

 protected:
  // Closing the window while the program runs asks first, since it stops it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void appendText(const QString& text);
  void readOutput();
  // Reads the program's standard error line by line; flush takes an
  // unfinished last line too.
  void readErrors(bool flush = false);
  void updatePrompt();
  void updateProgress();
  void end(bool ok, const QString& status);

  Prompter& prompter;                // asks before a running program is stopped
  QString programName;               // name the window was started with
  QString shown;                     // everything shown, as plain text
  RunTracker tracker;                // how far an engine run has got, from its console output
  EngineProgress engineProgress;     // the engine's latest progress line, when it writes them
  QString errPending;                // standard error after its last line end
  bool followEnd = true;             // the view shows the newest line
  QElapsedTimer clock;               // time since the start, for the time left
  QPlainTextEdit* view = nullptr;    // what the program printed
  QLabel* progressLabel = nullptr;   // "meta-run i of R, iteration x of N", time left
  QProgressBar* bar = nullptr;       // fraction of the run done
  QLabel* statusLabel = nullptr;     // how the program ended
  QLabel* promptLabel = nullptr;     // the prompt the program waits at
  QHBoxLayout* answerRow = nullptr;  // answer buttons of that prompt
  QList<QPushButton*> answers;       // the buttons, rebuilt for every prompt
  QLineEdit* input = nullptr;        // the line being typed
  QPushButton* stopKeep = nullptr;   // "Stop and keep", shown while a resumable run runs
  QProcess* proc = nullptr;          // the program, owned by the window
};
