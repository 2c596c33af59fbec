/*
 * Runs an external program in a window of its own. launch finds the program, starts a QProcess in
 * the working folder and connects its output, errors, start failure and end to the window.
 * Standard output feeds the RunTracker and the transcript. When kept apart, standard error is
 * split into lines: engine progress lines update engineProgress, and the other lines join the
 * transcript. Each append re-reads the transcript tail through updatePrompt to rebuild the answer
 * buttons, and each progress change refreshes the label and bar through updateProgress. Not
 * finding the program, a failed start and the program's end all pass through end, which disables
 * input and emits finished.
 */
#include "ConsoleWnd.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "Prompt.h"

// A copy beside the front end wins over one on the PATH. An empty besideDir goes straight to the
// PATH search.
QString findProgram(const QString& name, const QString& besideDir) {
  if (!besideDir.isEmpty()) {
    const QString beside = QStandardPaths::findExecutable(name, {besideDir});
    if (!beside.isEmpty()) return beside;
  }
  return QStandardPaths::findExecutable(name);
}

CConsoleWnd::CConsoleWnd(Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), prompter(prompter) {
  // Closing deletes the window, so the destructor runs then and kills a program that still runs.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(760, 520);
  view = new QPlainTextEdit(this);
  view->setReadOnly(true);
  // Long lines (the progress ticks) wrap, so every line starts at the left
  // edge and the newest text is always in view.
  view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  view->setFont(mono);
  // The wrapped lines are laid out after the text arrives, so the scroll
  // range grows later: the view keeps to the end as it does.
  connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
    // appendText sets followEnd, so a user who scrolled back keeps their place while the range
    // grows.
    if (followEnd) view->verticalScrollBar()->setValue(max);
  });
  progressLabel = new QLabel(this);
  bar = new QProgressBar(this);
  // A range of 0 to 1000 gives steps of 0.1%: updateProgress scales by maximum(), so a fraction of
  // 0.4237 sets the bar to 423.
  bar->setRange(0, 1000);
  bar->setTextVisible(false);
  // The bar appears only when launch gets a known plan or an engine progress line arrives.
  bar->hide();
  statusLabel = new QLabel(this);
  statusLabel->setWordWrap(true);
  statusLabel->hide();
  promptLabel = new QLabel(this);
  promptLabel->setWordWrap(true);
  QFont bold = font();
  bold.setBold(true);
  promptLabel->setFont(bold);
  input = new QLineEdit(this);
  input->setFont(mono);
  stopKeep = new QPushButton(tr("Stop and keep"), this);
  stopKeep->setToolTip(
      tr("Stop the analysis at the end of the current iteration, keeping its state so that "
         "\"Resume MCMC analysis\" goes on from there"));
  stopKeep->hide();
  connect(stopKeep, &QPushButton::clicked, this, &CConsoleWnd::stopAndKeep);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view, 1);
  layout->addWidget(progressLabel);
  layout->addWidget(bar);
  layout->addWidget(stopKeep, 0, Qt::AlignLeft);
  layout->addWidget(statusLabel);
  layout->addWidget(promptLabel);
  answerRow = new QHBoxLayout;
  // The stretch is added first and buttons are inserted at count() - 1, always before it. The
  // buttons therefore line up at the left in order, with the stretch to their right.
  answerRow->addStretch();
  layout->addLayout(answerRow);
  auto* hint = new QLabel(tr("Input (Enter sends the line to the program):"), this);
  layout->addWidget(hint);
  layout->addWidget(input);
  connect(input, &QLineEdit::returnPressed, this, [this] {
    // sendLine ignores the line when no program runs; the field is cleared either way.
    sendLine(input->text());
    input->clear();
  });
  // With no process yet, running() is false, so the prompt label starts hidden and no buttons
  // exist.
  updatePrompt();
}

CConsoleWnd::~CConsoleWnd() {
  if (proc && proc->state() != QProcess::NotRunning) {
    // Disconnecting first keeps the finished handler, which writes to the widgets and emits
    // signals, from running while the window is being destroyed.
    proc->disconnect(this);
    proc->kill();
    proc->waitForFinished();
  }
}

bool CConsoleWnd::canStopAndKeep() const {
  // isHidden rather than isVisible, so the answer holds even while the window itself is not shown.
  // The button is unhidden only by a launch with --checkpoint-every, and is hidden again at the
  // end prompt or at the end.
  return running() && !stopKeep->isHidden();
}

void CConsoleWnd::stopAndKeep() {
  if (!canStopAndKeep()) return;
  // Disabled at once so a second press sends no second terminate. If the program then exits with
  // code 3, exitStatusText reports that it kept its state; the finished handler still calls end
  // with ok false, because the code is not 0.
  stopKeep->setEnabled(false);
  proc->terminate();
}

void CConsoleWnd::launch(const QString& program, const QString& workDir, const QString& besideDir,
                         const RunPlan& plan, const QStringList& arguments) {
  programName = program;
  // Resetting the tracker on each launch keeps counts from an earlier run out of the new progress
  // line.
  tracker = RunTracker(plan);
  setWindowTitle(program + QStringLiteral(" - ") + QDir::toNativeSeparators(workDir));
  const QString path = findProgram(program, besideDir);
  // No QProcess is created here, so proc stays null, running() is false, and end reports the
  // failure at once.
  if (path.isEmpty()) {
    const QString msg =
        QStringLiteral("The program %1 was not found beside Vellamy or on the PATH.").arg(program);
    appendText(msg + QLatin1Char('\n'));
    end(false, msg);
    return;
  }
  proc = new QProcess(this);
  // An engine asked for its progress line writes it to standard error; the
  // line is read apart from the console transcript.
  const bool progressLines = arguments.contains(QStringLiteral("--progress"));
  // Standard error is kept apart only for --progress, so that readErrors can pick out the progress
  // lines. Otherwise it is merged into standard output and reaches the tracker and the transcript.
  proc->setProcessChannelMode(progressLines ? QProcess::SeparateChannels
                                            : QProcess::MergedChannels);
  proc->setWorkingDirectory(workDir);
  connect(proc, &QProcess::readyReadStandardOutput, this, &CConsoleWnd::readOutput);
  connect(proc, &QProcess::readyReadStandardError, this, [this] { readErrors(); });
  connect(proc, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    // A process that fails to start never emits finished, so this is the only place its end is
    // reported.
    if (e == QProcess::FailedToStart) {
      const QString msg = QStringLiteral("The program %1 could not be started.").arg(programName);
      appendText(msg + QLatin1Char('\n'));
      end(false, msg);
    }
  });
  connect(proc, &QProcess::finished, this, [this](int code, QProcess::ExitStatus how) {
    // Draining both channels first makes the transcript complete before the status is built.
    // fatalMessage in exitStatusText reads its last lines, and the flush also takes an unfinished
    // last line of standard error.
    readOutput();
    readErrors(true);
    const bool crashed = how == QProcess::CrashExit;
    const QString status = exitStatusText(programName, code, crashed, shown);
    appendText(QStringLiteral("\n[%1 has ended]\n").arg(programName));
    end(!crashed && code == 0, status);
  });
  // The clock starts before the process, so the time left is measured from the launch.
  clock.start();
  if (plan.known) bar->show();
  proc->start(path, arguments);
  if (arguments.contains(QStringLiteral("--checkpoint-every"))) stopKeep->show();
}

void CConsoleWnd::end(bool ok, const QString& status) {
  // Disabling input and deleting the answer buttons leaves nothing that could send to a program
  // that has ended.
  input->setEnabled(false);
  stopKeep->hide();
  promptLabel->clear();
  qDeleteAll(answers);
  answers.clear();
  // Only a successful run fills the bar; a failed one keeps it where the run stopped.
  if (ok && bar->isVisible()) bar->setValue(bar->maximum());
  statusLabel->setText(status);
  statusLabel->setStyleSheet(ok ? QStringLiteral("color: #006400; font-weight: bold;")
                                : QStringLiteral("color: #b00000; font-weight: bold;"));
  statusLabel->show();
  emit finished(ok, status);
}

void CConsoleWnd::closeEvent(QCloseEvent* event) {
  // The question is asked only while the program runs; a program that has ended lets the window
  // close at once.
  if (running() &&
      !prompter.question(
          this, QStringLiteral("Vellamy"),
          QStringLiteral("%1 is still running. Stop it and close this window?").arg(programName))) {
    event->ignore();
    return;
  }
  if (running()) {
    // Stopped here rather than in the destructor, so the end is reported.
    proc->kill();
    proc->waitForFinished();
  }
  event->accept();
}

QString CConsoleWnd::output() const {
  return shown;
}

void CConsoleWnd::sendLine(const QString& line) {
  if (!proc || proc->state() != QProcess::Running) return;
  // The echo ends the prompt line with the answer and a newline. promptAnswers then sees an empty
  // tail and reads this line as the one just sent.
  appendText(line + QLatin1Char('\n'));
  proc->write((line + QLatin1Char('\n')).toLocal8Bit());
}

void CConsoleWnd::readOutput() {
  if (!proc) return;
  const QByteArray bytes = proc->readAllStandardOutput();
  // A chunk may end in the middle of a word or a line; the tracker keeps the partial word until
  // the next chunk.
  if (bytes.isEmpty()) return;
  const QString text = QString::fromLocal8Bit(bytes);
  tracker.feed(text);
  appendText(text);
  updateProgress();
}

void CConsoleWnd::readErrors(bool flush) {
  if (!proc) return;
  // Only whole lines are taken. For "meta-run 1 of 2, …,\npart", the first line is parsed and
  // "part" waits in errPending for its newline or for the flush.
  errPending += QString::fromLocal8Bit(proc->readAllStandardError());
  if (flush && !errPending.endsWith(QLatin1Char('\n'))) errPending += QLatin1Char('\n');
  int nl = -1;
  QString other;  // what is not a progress line is shown with the output
  bool moved = false;
  while ((nl = errPending.indexOf(QLatin1Char('\n'))) >= 0) {
    const QString line = errPending.left(nl);
    errPending.remove(0, nl + 1);
    if (readProgressLine(line, engineProgress))
      moved = true;
    else
      other += line + QLatin1Char('\n');
  }
  // The lines that are not progress lines are appended together, in the order they came.
  if (!other.isEmpty()) appendText(other);
  if (moved) updateProgress();
}

void CConsoleWnd::appendText(const QString& text) {
  QString clean = text;
  // Carriage returns are dropped, so CRLF line ends become plain newlines and shown holds exactly
  // the text the view displays.
  clean.remove(QLatin1Char('\r'));
  shown += clean;
  QScrollBar* vbar = view->verticalScrollBar();
  // The view follows the newest line unless the user scrolled back to read.
  followEnd = vbar->value() >= vbar->maximum() - 1;
  QTextCursor end(view->document());
  end.movePosition(QTextCursor::End);
  end.insertText(clean);
  if (followEnd) vbar->setValue(vbar->maximum());
  view->horizontalScrollBar()->setValue(0);
  updatePrompt();
}

void CConsoleWnd::updatePrompt() {
  // Once the program has ended, running() is false and the empty answers clear the label and
  // remove the buttons.
  const PromptAnswers a = running() ? promptAnswers(shown) : PromptAnswers{};
  promptLabel->setText(a.prompt);
  promptLabel->setVisible(!a.prompt.isEmpty());
  QStringList have;
  for (QPushButton* b : answers) have << b->text();
  QStringList want;
  for (const auto& [caption, line] : a.buttons) want << caption;
  // Buttons are rebuilt only when their captions change, so a repeated prompt keeps its buttons
  // and input focus is not taken again on every append.
  if (have == want) return;
  qDeleteAll(answers);
  answers.clear();
  for (const auto& [caption, line] : a.buttons) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    // The line to send is copied into the handler; the button keeps it however the prompt changes
    // later.
    connect(b, &QPushButton::clicked, this, [this, send = line] { sendLine(send); });
    answerRow->insertWidget(answerRow->count() - 1, b);
    answers << b;
  }
  if (!a.prompt.isEmpty()) input->setFocus();
}

void CConsoleWnd::updateProgress() {
  QString line;
  double f = -1;
  // Once the tracker has seen "iterations done.", its "all meta-runs done" text replaces the
  // engine's last line.
  if (engineProgress.valid && !tracker.progress().finished) {
    // The engine's own line counts every iteration and weighs each analysis
    // type by its measured speed.
    f = progressFraction(engineProgress);
    line = programName + QStringLiteral(": ") + engineProgress.line;
    bar->show();
  } else {
    const QString text = progressText(tracker);
    if (text.isEmpty()) return;
    f = tracker.fraction();
    line = programName + QStringLiteral(": ") + text;
    // The time left is estimated only from the tracker's fraction; the engine's own line is shown
    // as written.
    const QString left = timeLeftText(f, clock.isValid() ? clock.elapsed() : 0);
    if (!left.isEmpty()) line += QStringLiteral(", ") + left;
  }
  // A negative fraction (no known plan) leaves the bar where it is.
  if (f >= 0) bar->setValue(static_cast<int>(f * bar->maximum()));
  // At the end prompt there is nothing left to stop.
  if (tracker.progress().finished) stopKeep->hide();
  // progressChanged is emitted only when the text really changes.
  if (line == progressLabel->text()) return;
  progressLabel->setText(line);
  emit progressChanged(line);
}

QString CConsoleWnd::promptText() const {
  return promptLabel->text();
}

QStringList CConsoleWnd::answerCaptions() const {
  QStringList c;
  for (QPushButton* b : answers) c << b->text();
  return c;
}

bool CConsoleWnd::answer(const QString& caption) {
  for (QPushButton* b : answers)
    if (b->text() == caption) {
      // click() runs the same handler as a user's press, so the answer is echoed and sent as
      // usual.
      b->click();
      return true;
    }
  return false;
}

QString CConsoleWnd::progressLine() const {
  return progressLabel->text();
}
int CConsoleWnd::progressValue() const {
  return bar->value();
}
QString CConsoleWnd::statusText() const {
  return statusLabel->text();
}
