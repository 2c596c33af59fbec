/*
 * Runs an external program inside its own window. launch finds the program, starts it with no
 * arguments in the working folder with its two output channels merged, and connects its signals to
 * the window. readOutput appends whatever has arrived; sendLine echoes a typed line into the view
 * and writes it to the program's standard input. The process is a child of the window, and the
 * destructor stops a program that is still running. The input box is disabled once the program
 * cannot be found, fails to start, or ends.
 */
#include "ConsoleWnd.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "Prompt.h"

// The folder beside the front end is searched first, so a copy there wins over one found on the
// PATH.
QString findProgram(const QString& name, const QString& besideDir) {
  if (!besideDir.isEmpty()) {
    const QString beside = QStandardPaths::findExecutable(name, {besideDir});
    if (!beside.isEmpty()) return beside;
  }
  return QStandardPaths::findExecutable(name);
}

CConsoleWnd::CConsoleWnd(QWidget* parent) : QWidget(parent, Qt::Window) {
  // Accepting a close deletes the window, which runs the destructor and so stops the program.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(720, 460);
  view = new QPlainTextEdit(this);
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  view->setFont(mono);
  input = new QLineEdit(this);
  input->setFont(mono);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view);
  auto* hint = new QLabel(tr("Input (Enter sends the line to the program):"), this);
  layout->addWidget(hint);
  layout->addWidget(input);
  connect(input, &QLineEdit::returnPressed, this, [this] {
    sendLine(input->text());
    input->clear();
  });
}

CConsoleWnd::~CConsoleWnd() {
  if (proc && proc->state() != QProcess::NotRunning) {
    // Disconnecting first keeps the finished handler, which writes into the view, from running
    // while the window is being destroyed.
    proc->disconnect(this);
    proc->kill();
    proc->waitForFinished();
  }
}

void CConsoleWnd::launch(const QString& program, const QString& workDir, const QString& besideDir) {
  programName = program;
  setWindowTitle(program + QStringLiteral(" - ") + QDir::toNativeSeparators(workDir));
  const QString path = findProgram(program, besideDir);
  if (path.isEmpty()) {
    appendText(QStringLiteral("The program %1 was not found beside Vellamy or on the PATH.\n")
                   .arg(program));
    input->setEnabled(false);
    return;
  }
  proc = new QProcess(this);
  proc->setProcessChannelMode(QProcess::MergedChannels);
  proc->setWorkingDirectory(workDir);
  connect(proc, &QProcess::readyReadStandardOutput, this, &CConsoleWnd::readOutput);
  connect(proc, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) {
      appendText(QStringLiteral("The program %1 could not be started.\n").arg(programName));
      input->setEnabled(false);
    }
  });
  connect(proc, &QProcess::finished, this, [this] {
    // Remaining output is read first so that it appears before the end notice.
    readOutput();
    appendText(QStringLiteral("\n[%1 has ended]\n").arg(programName));
    input->setEnabled(false);
  });
  proc->start(path, QStringList());
}

void CConsoleWnd::closeEvent(QCloseEvent* event) {
  if (running() &&
      !prompter().question(
          this, QStringLiteral("Vellamy"),
          QStringLiteral("%1 is still running. Stop it and close this window?").arg(programName))) {
    event->ignore();
    return;
  }
  event->accept();
}

QString CConsoleWnd::output() const {
  return view->toPlainText();
}

void CConsoleWnd::sendLine(const QString& line) {
  // Input typed while no program runs is dropped without echo.
  if (!proc || proc->state() != QProcess::Running) return;
  appendText(line + QLatin1Char('\n'));
  proc->write((line + QLatin1Char('\n')).toLocal8Bit());
}

void CConsoleWnd::readOutput() {
  if (!proc) return;
  const QByteArray bytes = proc->readAllStandardOutput();
  if (!bytes.isEmpty()) appendText(QString::fromLocal8Bit(bytes));
}

void CConsoleWnd::appendText(const QString& text) {
  QString clean = text;
  // Carriage returns are removed so that CRLF line endings do not show up as stray characters.
  clean.remove(QLatin1Char('\r'));
  // The cursor is moved to the end so that new text is appended even if the user has clicked
  // elsewhere in the view.
  view->moveCursor(QTextCursor::End);
  view->insertPlainText(clean);
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
}
