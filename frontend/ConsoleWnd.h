// The console window in which the front end runs the engine and the
// simulator: a window of its own that starts the program in the working
// folder with no arguments, shows what it prints as it arrives and passes
// each line the user types to its standard input.
#pragma once

#include <QProcess>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

// The path of program name: beside the front end's own executable first
// (besideDir), then on the PATH; an empty string when neither has it.
QString findProgram(const QString& name, const QString& besideDir);

class CConsoleWnd : public QWidget {
  Q_OBJECT
 public:
  explicit CConsoleWnd(QWidget* parent = nullptr);
  // Closing the window ends a program that still runs.
  ~CConsoleWnd() override;

  // Starts program (a name looked up by findProgram) in workDir. When it
  // cannot be found or started, a line in the window says so. Returns at once.
  void launch(const QString& program, const QString& workDir, const QString& besideDir);

  // Everything shown in the window so far.
  QString output() const;
  // Sends one line of input to the running program, as typing it and
  // pressing Enter does.
  void sendLine(const QString& line);
  // The running process, or null before a start or when none was found.
  QProcess* process() const { return proc; }
  // Whether the program still runs.
  bool running() const { return proc && proc->state() != QProcess::NotRunning; }

 protected:
  // Closing the window while the program runs asks first, since it stops it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void appendText(const QString& text);
  void readOutput();

  QString programName;             // name the window was started with
  QPlainTextEdit* view = nullptr;  // what the program printed
  QLineEdit* input = nullptr;      // the line being typed
  QProcess* proc = nullptr;        // the program, owned by the window
};
