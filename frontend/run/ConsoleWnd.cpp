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
#include <QTimer>
#include <QVBoxLayout>

#include "Prompt.h"

QString findProgram(const QString& name, const QString& besideDir) {
  if (!besideDir.isEmpty()) {
    const QString beside = QStandardPaths::findExecutable(name, {besideDir});
    if (!beside.isEmpty()) return beside;
  }
  return QStandardPaths::findExecutable(name);
}

CConsoleWnd::CConsoleWnd(Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), prompter(prompter) {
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
    if (followEnd) view->verticalScrollBar()->setValue(max);
  });
  hintLabel = new QLabel(this);
  hintLabel->setWordWrap(true);
  hintLabel->setStyleSheet(QStringLiteral("color: #555555;"));
  hintLabel->hide();
  progressLabel = new QLabel(this);
  bar = new QProgressBar(this);
  bar->setRange(0, 1000);
  bar->setTextVisible(false);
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
  stopButton = new QPushButton(tr("Stop"), this);
  stopButton->setToolTip(tr("End the program now; an analysis stopped here keeps no results"));
  stopButton->hide();
  connect(stopButton, &QPushButton::clicked, this, &CConsoleWnd::stop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view, 1);
  layout->addWidget(hintLabel);
  layout->addWidget(progressLabel);
  layout->addWidget(bar);
  auto* stopRow = new QHBoxLayout;
  stopRow->addWidget(stopButton);
  stopRow->addWidget(stopKeep);
  stopRow->addStretch();
  layout->addLayout(stopRow);
  layout->addWidget(statusLabel);
  layout->addWidget(promptLabel);
  answerRow = new QHBoxLayout;
  answerRow->addStretch();
  layout->addLayout(answerRow);
  auto* hint = new QLabel(tr("Input (Enter sends the line to the program):"), this);
  layout->addWidget(hint);
  layout->addWidget(input);
  connect(input, &QLineEdit::returnPressed, this, [this] {
    sendLine(input->text());
    input->clear();
  });
  updatePrompt();
}

CConsoleWnd::~CConsoleWnd() {
  if (proc && proc->state() != QProcess::NotRunning) {
    proc->disconnect(this);
    proc->kill();
    proc->waitForFinished();
  }
}

bool CConsoleWnd::canStopAndKeep() const {
  return running() && !stopKeep->isHidden();
}

void CConsoleWnd::stopAndKeep() {
  if (!canStopAndKeep()) return;
  stopKeep->setEnabled(false);
  proc->terminate();
}

bool CConsoleWnd::canStop() const {
  return running() && !stopButton->isHidden();
}

void CConsoleWnd::stop() {
  if (!canStop()) return;
  const QString text = resumable
                           ? QStringLiteral(
                                 "Stop %1 now? The run's results are not kept and it cannot be "
                                 "resumed (\"Stop and keep\" keeps it to resume later).")
                                 .arg(programName)
                           : QStringLiteral("Stop %1 now?").arg(programName);
  if (!prompter.question(this, QStringLiteral("Vellamy"), text)) return;
  stopNow();
}

void CConsoleWnd::stopNow() {
  if (!running()) return;
  stopAsked = true;
  stopButton->setEnabled(false);
  stopKeep->setEnabled(false);
  proc->terminate();
  // A program waiting at a prompt takes no notice of the request: it is
  // ended a little later.
  QTimer::singleShot(3000, this, [this] {
    if (running()) proc->kill();
  });
}

void CConsoleWnd::launch(const QString& program, const QString& workDir, const QString& besideDir,
                         const RunPlan& plan, const QStringList& arguments) {
  programName = program;
  workFolder = workDir;
  tracker = RunTracker(plan);
  setWindowTitle(program + QStringLiteral(" - ") + QDir::toNativeSeparators(workDir));
  const QString path = findProgram(program, besideDir);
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
  proc->setProcessChannelMode(progressLines ? QProcess::SeparateChannels
                                            : QProcess::MergedChannels);
  proc->setWorkingDirectory(workDir);
  connect(proc, &QProcess::readyReadStandardOutput, this, &CConsoleWnd::readOutput);
  connect(proc, &QProcess::readyReadStandardError, this, [this] { readErrors(); });
  connect(proc, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) {
      const QString msg = QStringLiteral("The program %1 could not be started.").arg(programName);
      appendText(msg + QLatin1Char('\n'));
      end(false, msg);
    }
  });
  connect(proc, &QProcess::finished, this, [this](int code, QProcess::ExitStatus how) {
    readOutput();
    readErrors(true);
    const bool crashed = how == QProcess::CrashExit;
    QString status = exitStatusText(programName, code, crashed, shown);
    // A run that finished before the stop took effect keeps its results.
    const bool finishedAnyway = !crashed && code == 0;
    if (stopAsked && !finishedAnyway) {
      status = stoppedStatusText(programName, resumable);
      if (resumable) {
        const QString error = discardStoppedRun(workFolder);
        if (!error.isEmpty()) status += QLatin1Char(' ') + error;
      }
    }
    appendText(QStringLiteral("\n[%1 has ended]\n").arg(programName));
    end(finishedAnyway, status);
  });
  clock.start();
  if (plan.known) bar->show();
  proc->start(path, arguments);
  resumable = arguments.contains(QStringLiteral("--checkpoint-every"));
  if (resumable) stopKeep->show();
  stopButton->show();
}

void CConsoleWnd::end(bool ok, const QString& status) {
  input->setEnabled(false);
  stopKeep->hide();
  stopButton->hide();
  promptLabel->clear();
  qDeleteAll(answers);
  answers.clear();
  if (ok && bar->isVisible()) bar->setValue(bar->maximum());
  statusLabel->setText(status);
  statusLabel->setStyleSheet(ok ? QStringLiteral("color: #006400; font-weight: bold;")
                                : QStringLiteral("color: #b00000; font-weight: bold;"));
  statusLabel->show();
  emit finished(ok, status);
}

void CConsoleWnd::closeEvent(QCloseEvent* event) {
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
  appendText(line + QLatin1Char('\n'));
  proc->write((line + QLatin1Char('\n')).toLocal8Bit());
}

void CConsoleWnd::readOutput() {
  if (!proc) return;
  const QByteArray bytes = proc->readAllStandardOutput();
  if (bytes.isEmpty()) return;
  const QString text = QString::fromLocal8Bit(bytes);
  tracker.feed(text);
  appendText(text);
  updateProgress();
}

void CConsoleWnd::readErrors(bool flush) {
  if (!proc || proc->processChannelMode() == QProcess::MergedChannels) return;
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
  if (!other.isEmpty()) appendText(other);
  if (moved) updateProgress();
}

void CConsoleWnd::appendText(const QString& text) {
  QString clean = text;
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
  const PromptAnswers a = running() ? promptAnswers(shown) : PromptAnswers{};
  promptLabel->setText(a.prompt);
  promptLabel->setVisible(!a.prompt.isEmpty());
  // At the simulator's end prompt its files are written: nothing to stop.
  if (!a.buttons.isEmpty() && a.buttons.front().first == QLatin1String("End (y)"))
    stopButton->hide();
  QStringList have;
  for (QPushButton* b : answers) have << b->text();
  QStringList want;
  for (const auto& [caption, line] : a.buttons) want << caption;
  if (have == want) return;
  qDeleteAll(answers);
  answers.clear();
  for (const auto& [caption, line] : a.buttons) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, send = line] { sendLine(send); });
    answerRow->insertWidget(answerRow->count() - 1, b);
    answers << b;
  }
  if (!a.prompt.isEmpty()) input->setFocus();
}

void CConsoleWnd::updateProgress() {
  QString line;
  double f = -1;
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
    const QString left = timeLeftText(f, clock.isValid() ? clock.elapsed() : 0);
    if (!left.isEmpty()) line += QStringLiteral(", ") + left;
  }
  if (f >= 0) bar->setValue(static_cast<int>(f * bar->maximum()));
  // At the end prompt there is nothing left to stop.
  if (tracker.progress().finished) {
    stopKeep->hide();
    stopButton->hide();
  }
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
      b->click();
      return true;
    }
  return false;
}

void CConsoleWnd::setHint(const QString& text) {
  hintLabel->setText(text);
  hintLabel->setVisible(!text.isEmpty());
}

QString CConsoleWnd::hint() const {
  return hintLabel->text();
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
