/*
 * Drives CMainFrame, CConsoleWnd and applyArguments through Qt Test. Each case builds a fresh
 * frame around a RecordingPrompter, so questions, messages and file-dialog answers are scripted
 * and recorded rather than shown. Cases that run a real program start the STANDIN_PROGRAM
 * executable in a temporary working folder. They steer it with environment variables set only
 * around the launch call, then read back its console transcript. Settings go to a temporary folder
 * of the run, and the process's current folder, which setWorkingFolder changes, is put back after
 * every case.
 */
#include "MainFrm.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "ConsoleWnd.h"
#include "Prompt.h"
#include "VellamyApp.h"
#include "VellamyView.h"

namespace {

// Truncates and writes. If the open fails, QVERIFY fails the test and returns from this helper
// only, so the calling case goes on but is already marked failed.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// An unreadable file comes back as an empty array, so a comparison against expected bytes fails
// instead of stopping the run.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits until the program in wnd has printed text or ended.
bool waitForOutput(CConsoleWnd* wnd, const QString& text) {
  // Each pass waits up to 30 s for more output. When there is no process, it has ended, or nothing
  // arrives in time, a last look at the transcript decides, since the awaited text may have come
  // with the final read.
  QProcess* p = wnd->process();
  while (!wnd->output().contains(text)) {
    if (!p || p->state() == QProcess::NotRunning || !p->waitForReadyRead(30000))
      return wnd->output().contains(text);
  }
  return true;
}

}  // namespace

class MainFrmTest : public QObject {
  Q_OBJECT

  QTemporaryDir settingsDir;
  // A shared working folder for cases that only need an empty writable place; it lives as long as
  // the test object.
  QTemporaryDir work;
  QString startDir;

 private slots:
  // Both settings formats point at settingsDir, so whatever a case's frame stores (the recent-file
  // list, the remembered working folder) lands in a folder removed with the test object.
  void initTestCase() {
    // Recent files go to a settings folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    // Taken once, before any case moves the current folder, so cleanup has a fixed place to return
    // to.
    startDir = QDir::currentPath();
  }
  // Runs after every case, failed ones included, because setWorkingFolder and applyArguments
  // change the process-wide current folder that later relative paths and comparisons depend on.
  void cleanup() { QDir::setCurrent(startDir); }

  void menusHoldTheirItemsInOrder() {
    RecordingPrompter rec;
    CMainFrame frame(rec);
    QStringList menus;
    for (QAction* a : frame.menuBar()->actions()) menus << a->text();
    QCOMPARE(menus,
             (QStringList{"&File", "&Edit", "&View", "&QTL analysis", "&Simulation", "&Help"}));
    // Lists the i-th top-level menu by text, writing a separator as "-" so its position in the
    // order is checked too.
    auto items = [&](int i) {
      QStringList out;
      for (QAction* a : frame.menuBar()->actions()[i]->menu()->actions())
        out << (a->isSeparator() ? "-" : a->text());
      return out;
    };
    // Indices follow the menu bar order checked above: 0 File, 2 View, 3 QTL analysis, 4
    // Simulation, 5 Help.
    QCOMPARE(items(3),
             (QStringList{"&Set parameters", "-", "&MCMC analysis", "&Resume MCMC analysis", "-",
                          "Posterior &graphs", "-", "Markov chains"}));
    QCOMPARE(items(4), (QStringList{"Set &parameters", "-", "&Go Simulation"}));
    QCOMPARE(items(5), (QStringList{"&About Vellamy...", "&Users' Guide"}));
    QCOMPARE(items(2), (QStringList{"&Toolbar", "&Status Bar"}));
    // Only the first four and the last File entries are pinned; the print entries are checked for
    // presence, not position.
    QCOMPARE(items(0).mid(0, 4), (QStringList{"&New", "&Open...", "&Save", "Save &As..."}));
    QVERIFY(items(0).contains("Print Pre&view"));
    QVERIFY(items(0).contains("P&rint Setup..."));
    QCOMPARE(items(0).last(), QString("E&xit"));
  }

  // Each row gives the path CMainFrame::action looks up, the exact status tip, and the shortcuts
  // as QKeySequence::toString text joined by ", ". The Edit rows carry two shortcuts each.
  void itemsCarryPromptsAndKeys_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("keys");
    QTest::newRow("set analysis")
        << "QTL analysis/&Set parameters"
        << "Set parameters for QTL analysis using Markov chain Monte Carlo"
        << "F4";
    QTest::newRow("run engine") << "QTL analysis/&MCMC analysis"
                                << "Excute QTL analysis with parameters set in the previous option "
                                << "F5";
    QTest::newRow("resume") << "QTL analysis/&Resume MCMC analysis"
                            << "Go on with the analysis stopped in the working folder"
                            << "Shift+F5";
    QTest::newRow("graphs") << "QTL analysis/Posterior &graphs"
                            << "Display the posterior QTL intensity, variance and allele number "
                               "along each chromosome"
                            << "Ctrl+G";
    QTest::newRow("markov") << "QTL analysis/Markov chains"
                            << "Display graphs of Markov chain values for model parameters "
                            << "Ctrl+M";
    QTest::newRow("set simulation") << "Simulation/Set &parameters"
                                    << "Set simulation parameters for QTL effects and positions "
                                    << "F7";
    QTest::newRow("run simulator") << "Simulation/&Go Simulation"
                                   << "Simulation markers, QTL and trait values for all progeny"
                                   << "F8";
    QTest::newRow("guide") << "Help/&Users' Guide"
                           << "Display users' guide for using this applicaiton"
                           << "F1";
    QTest::newRow("new") << "File/&New"
                         << "Create a new document"
                         << "Ctrl+N";
    QTest::newRow("open") << "File/&Open..."
                          << "Open an existing document"
                          << "Ctrl+O";
    QTest::newRow("save") << "File/&Save"
                          << "Save the active document"
                          << "Ctrl+S";
    QTest::newRow("print") << "File/&Print..."
                           << "Print the active document"
                           << "Ctrl+P";
    QTest::newRow("undo") << "Edit/&Undo"
                          << "Undo the last action"
                          << "Ctrl+Z, Alt+Backspace";
    QTest::newRow("cut") << "Edit/Cu&t"
                         << "Cut the selection and put it on the Clipboard"
                         << "Ctrl+X, Shift+Del";
    QTest::newRow("copy") << "Edit/&Copy"
                          << "Copy the selection and put it on the Clipboard"
                          << "Ctrl+C, Ctrl+Ins";
    QTest::newRow("paste") << "Edit/&Paste"
                           << "Insert Clipboard contents"
                           << "Ctrl+V, Shift+Ins";
  }
  void itemsCarryPromptsAndKeys() {
    QFETCH(QString, item);
    QFETCH(QString, prompt);
    QFETCH(QString, keys);
    RecordingPrompter rec;
    CMainFrame frame(rec);
    QAction* a = frame.action(item);
    QVERIFY(a);
    QCOMPARE(a->statusTip(), prompt);
    QStringList shortcuts;
    for (const QKeySequence& k : a->shortcuts()) shortcuts << k.toString();
    // Joining keeps the order of shortcuts(), so "Ctrl+Z, Alt+Backspace" fails if the second key
    // comes first.
    QCOMPARE(shortcuts.join(", "), keys);
  }

  void windowShowsWelcomeTextAndReady() {
    RecordingPrompter rec;
    CMainFrame frame(rec);
    QVERIFY(frame.windowTitle().contains("ORMANDEL V1.10"));
    QCOMPARE(frame.statusBar()->currentMessage(), QString("Ready"));
    const QStringList lines = frame.view()->toPlainText().split('\n');
    QCOMPARE(lines.size(), 24);  // 23 lines, each ended by a line end
    QCOMPARE(lines.last(), QString());
    // The rule is four spaces, 70 '=' and one trailing space, 75 characters. Trailing spaces are
    // part of every expected line.
    const QString rule = "    " + QString(70, '=') + " ";
    QCOMPARE(lines[0], QString(4, ' '));
    QCOMPARE(lines[2], rule);
    QCOMPARE(lines[3], QString(18, ' ') +
                           "ORMANDEL: Bayesian analysis of QTL in interconnected populations ");
    QCOMPARE(lines[4], rule);
    QCOMPARE(lines[8],
             "        Before beginning the analysis, make sure that the following files are "
             "ready and ");
    QCOMPARE(lines[11], QString(8, ' '));
    // The file list is one column of names and one of contents.
    for (int i = 12; i <= 16; ++i) QCOMPARE(lines[i].indexOf("containing"), 26);
    // Piece 15 is the fourth file entry, its name padded so "containing" starts at column 26.
    QCOMPARE(lines[15],
             QString("        4) markers.txt    containing marker genotypes of progeny "));
    QCOMPARE(lines[18], QString("        Any questions, please feel free to contact us: "));
    QCOMPARE(lines[22], QString(8, ' '));
  }

  void commandLineOpensFileOrEntersFolder() {
    const QString file = work.filePath("result.txt");
    writeFile(file, "line one\r\nline two\r\n");
    RecordingPrompter rec;
    CMainFrame frame(rec);
    // A folder and a file together: the folder becomes current and is shown in native separators
    // in one of the status bar's labels. The file's CRLF line ends reach the view as plain '\n'.
    applyArguments(frame, {work.path(), file});
    QCOMPARE(QDir::current().canonicalPath(), QDir(work.path()).canonicalPath());
    bool shown = false;
    for (QLabel* l : frame.statusBar()->findChildren<QLabel*>())
      shown = shown || l->text() == QDir::toNativeSeparators(QDir::currentPath());
    QVERIFY(shown);
    QCOMPARE(frame.view()->toPlainText(), QString("line one\nline two\n"));
    // Saving keeps the file's own line ends; New brings the welcome text back.
    frame.view()->appendPlainText("three");
    QVERIFY(frame.saveDocument(file));
    // The text was "line one\nline two\n", so the appended paragraph adds one more break before
    // "three". Saving writes it as CRLF like the rest, with no line end after "three".
    QCOMPARE(readFile(file), QByteArray("line one\r\nline two\r\n\r\nthree"));
    frame.newDocument();
    QCOMPARE(frame.view()->toPlainText(), CVellamyDoc::welcomeText());
  }

  void recentFileListKeepsFour() {
    RecordingPrompter rec;
    CMainFrame frame(rec);
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
      paths << QFileInfo(work.filePath(QString("f%1.txt").arg(i))).absoluteFilePath();
      writeFile(paths.last(), "x");
      QVERIFY(frame.openDocument(paths.last()));
    }
    // Five opens push f1 out, leaving f5, f4, f3, f2. Reopening f3 moves it to the front without a
    // second copy: f3, f5, f4, f2.
    QVERIFY(frame.openDocument(paths[2]));
    QCOMPARE(frame.recentFiles(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
  }

  void launchedProgramRunsInWorkingFolderWithConsole() {
    // Only the file name is handed to launch, not the directory part of STANDIN_PROGRAM.
    const QString standin = QFileInfo(QStringLiteral(STANDIN_PROGRAM)).fileName();
    RecordingPrompter rec;
    CMainFrame frame(rec);
    QVERIFY(frame.setWorkingFolder(work.path()));
    CConsoleWnd* wnd = frame.launch(standin);
    QVERIFY(wnd->process());
    // The test expects the program to print its argument count and working folder, then wait for a
    // line; the "y" sent next is expected back as "answer: y".
    QVERIFY(waitForOutput(wnd, "arguments: 0"));
    QVERIFY(wnd->output().contains("working folder: " + QDir(work.path()).canonicalPath() + "\n"));
    wnd->sendLine("y");
    QVERIFY(wnd->process()->waitForFinished(30000));
    QVERIFY(wnd->output().contains("answer: y\n"));
    // A second start runs another copy in another window.
    CConsoleWnd* second = frame.launch(standin);
    QVERIFY(second != wnd);
    // Closing a window whose program still runs asks first.
    rec.answers = {false};
    QVERIFY(!second->close());
    QVERIFY(second->close());
    QCOMPARE(rec.questions.size(), 2);
  }

  void runMonitorOffersTheAnswersAndTellsTheExitStatus() {
    const QString standin = QFileInfo(QStringLiteral(STANDIN_PROGRAM)).fileName();
    RecordingPrompter rec;
    CMainFrame frame(rec);
    QVERIFY(frame.setWorkingFolder(work.path()));
    QSignalSpy ended(&frame, &CMainFrame::runEnded);
    // Set only around launch: QProcess hands the started process the environment of that moment,
    // so this run fails while the good run later in this case does not.
    qputenv("VELLAMY_STANDIN_FAIL", "1");
    CConsoleWnd* wnd = frame.launch(standin);
    qunsetenv("VELLAMY_STANDIN_FAIL");
    QVERIFY(waitForOutput(wnd, "Quit the program now? "));
    // The raw output ends the question with a space; the window's prompt text is expected without
    // it.
    QCOMPARE(wnd->promptText(), QStringLiteral("Quit the program now?"));
    // A fatal error is answered only by quitting; an "n" typed there leaves
    // the program waiting, so the prompt and its button stay.
    QCOMPARE(wnd->answerCaptions(), (QStringList{"Quit (y)"}));
    wnd->sendLine("n");
    QCOMPARE(wnd->promptText(), QStringLiteral("Quit the program now?"));
    QCOMPARE(wnd->answerCaptions(), (QStringList{"Quit (y)"}));
    // The main window is busy meanwhile: no second run, no settings changed.
    QVERIFY(!frame.action("QTL analysis/&MCMC analysis")->isEnabled());
    QVERIFY(!frame.action("Simulation/Set &parameters")->isEnabled());
    // The running message names the program by the file name it was launched with.
    QCOMPARE(frame.statusBar()->currentMessage(), standin + " running...");
    QVERIFY(wnd->running());
    QVERIFY(wnd->answer("Quit (y)"));
    QVERIFY(wnd->process()->waitForFinished(30000));
    // The same text is expected in the console window and in the main window's run line. After the
    // end the answer buttons are gone and MCMC analysis is enabled again.
    const QString status =
        standin + " stopped with an error: The input file is not found: multAl_in.txt";
    QCOMPARE(wnd->statusText(), status);
    QCOMPARE(frame.runStatus(), status);
    QVERIFY(wnd->answerCaptions().isEmpty());
    QVERIFY(frame.action("QTL analysis/&MCMC analysis")->isEnabled());
    QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("Ready"));
    // One signal per ended run: false for the error run here, true for the good run that follows.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended[0][0].toBool(), false);
    // A good run says so.
    CConsoleWnd* good = frame.launch(standin);
    QVERIFY(waitForOutput(good, "arguments: 0"));
    good->sendLine("y");
    QVERIFY(good->process()->waitForFinished(30000));
    QCOMPARE(good->statusText(), standin + " finished successfully.");
    QCOMPARE(ended.size(), 2);
    QCOMPARE(ended[1][0].toBool(), true);
  }

  // Uses a CConsoleWnd alone, with the program's folder given explicitly and --progress as its
  // argument.
  void consoleFollowsTheEnginesProgressLinePastTenThousand() {
    const QFileInfo standin(QStringLiteral(STANDIN_PROGRAM));
    RecordingPrompter rec;
    CConsoleWnd wnd(rec);
    qputenv("VELLAMY_STANDIN_PROGRESS", "1");
    wnd.launch(standin.fileName(), work.path(), standin.absolutePath(), {},
               {QStringLiteral("--progress")});
    qunsetenv("VELLAMY_STANDIN_PROGRESS");
    // QTRY keeps the event loop running, which the window needs to take in output; the progress
    // line is checked once the note has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(wnd.output().contains("a note on standard error\n"), 30000);
    QCOMPARE(wnd.progressLine(), standin.fileName() +
                                     ": meta-run 2 of 2, analysis 1 of 1 (aType 1), iteration "
                                     "100001 of 200000, elapsed 0:05:00, left 0:01:40");
    // 750 agrees with the line: one meta-run of two done plus 100001 of 200000 iterations of the
    // second is about 0.75, and so is 5:00 elapsed against 1:40 left (300 s of 400 s).
    QCOMPARE(wnd.progressValue(), 750);
    // Progress lines stay out of the transcript; other error output is shown.
    QVERIFY(!wnd.output().contains("meta-run"));
    wnd.sendLine("y");
    QVERIFY(wnd.process()->waitForFinished(30000));
  }

  void pasteWithAnEmptyClipboardDoesNothing() {
    RecordingPrompter rec;
    CMainFrame frame(rec);
    QAction* paste = frame.action("Edit/&Paste");
    QClipboard* clip = QGuiApplication::clipboard();
    clip->clear();
    // The clipboard change reaches the action through the event loop, so its enabled state is
    // polled rather than read at once.
    QTRY_VERIFY(!paste->isEnabled());
    const QString before = frame.view()->toPlainText();
    // Pasting is tried through the action, the view's paste slot and the Ctrl+V key; none may
    // change the text.
    paste->trigger();
    frame.view()->paste();
    QTest::keyClick(frame.view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(frame.view()->toPlainText(), before);
    clip->setText(QStringLiteral("pasted"));
    QTRY_VERIFY(paste->isEnabled());
    // The cursor goes to the start so the pasted word can be checked with startsWith.
    frame.view()->moveCursor(QTextCursor::Start);
    paste->trigger();
    QVERIFY(frame.view()->toPlainText().startsWith("pasted"));
  }

  // The file and folder choices of the window go through the prompter it was
  // given: an answer is used, a cancel changes nothing.
  void fileCommandsAskThroughTheWindowsPrompter() {
    QTemporaryDir work;
    const QString startDir = QDir::currentPath();
    RecordingPrompter rec;
    CMainFrame frame(rec);
    frame.view()->setPlainText("some text");
    const QString saved = QDir(work.path()).filePath("saved.txt");
    // Four answers serve four dialogs in order: Save As, Save As to saved.txt, Working Folder,
    // Working Folder to work. After the first and third (empty) answers nothing is written or
    // changed.
    rec.fileAnswers = QStringList{QString(), saved, QString(), work.path()};
    frame.action("File/Save &As...")->trigger();
    QVERIFY(!QFileInfo::exists(saved));
    frame.action("File/Save &As...")->trigger();
    QVERIFY(QFileInfo::exists(saved));
    QCOMPARE(frame.document().path(), saved);
    frame.action("File/Working &Folder...")->trigger();
    QCOMPARE(QDir::currentPath(), startDir);
    frame.action("File/Working &Folder...")->trigger();
    QCOMPARE(QDir::current().canonicalPath(), QDir(work.path()).canonicalPath());
    // Each of the four triggers opened exactly one file or folder dialog, and none raised a
    // message.
    QCOMPARE(rec.fileRequests, 4);
    QCOMPARE(rec.messages, QStringList());
    QVERIFY(QDir::setCurrent(startDir));
  }

  void resultCommandsFollowTheWorkingFolder() {
    QTemporaryDir empty, withResults;
    // Only an intensity file: enough for the graphs, while the chain viewer needs chain files this
    // folder lacks.
    writeFile(withResults.filePath("qtI100_01.txt"), "header\n");
    RecordingPrompter rec;
    CMainFrame frame(rec);
    QAction* graphs = frame.action("QTL analysis/Posterior &graphs");
    QAction* chains = frame.action("QTL analysis/Markov chains");
    QVERIFY(frame.setWorkingFolder(withResults.path()));
    QVERIFY(graphs->isEnabled());
    QVERIFY(!chains->isEnabled());
    // What the status bar said about a run in the previous folder goes.
    frame.statusBar()->showMessage("Tamsell finished successfully.");
    QVERIFY(frame.setWorkingFolder(empty.path()));
    QVERIFY(!graphs->isEnabled());
    QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("Ready"));
    QCOMPARE(frame.runStatus(), QString());
    // Graphs is now disabled; triggering it anyway must open no dialog and show no message.
    graphs->trigger();
    QVERIFY(frame.findChildren<QDialog*>().isEmpty());
    QVERIFY(rec.messages.isEmpty());
  }

  void engineAsksBeforeReplacingEarlierResults() {
    QTemporaryDir dir;
    // Two earlier result files; the question must name both, comma-separated, in this order.
    writeFile(dir.filePath("acceptRate.txt"), "header\n");
    writeFile(dir.filePath("qtI100_01.txt"), "header\n");
    RecordingPrompter rec;
    // Queued before the frame exists. The single "no" declines the replacement, so launch returns
    // null and no console window is made.
    rec.answers = {false};
    CMainFrame frame(rec);
    QVERIFY(frame.setWorkingFolder(dir.path()));
    QCOMPARE(frame.launch("Tamsell"), nullptr);
    QVERIFY(frame.findChildren<CConsoleWnd*>().isEmpty());
    QCOMPARE(rec.questions.size(), 1);
    QVERIFY(rec.questions[0].contains("acceptRate.txt, qtI100_01.txt"));
    // Declining leaves the earlier results on disk.
    QVERIFY(QFileInfo::exists(dir.filePath("qtI100_01.txt")));
    // The simulator writes no analysis results: no question.
    CConsoleWnd* sim = frame.launch("Brackwen");
    QVERIFY(sim);
    QCOMPARE(rec.questions.size(), 1);
    delete sim;
  }

  void consoleWrapsLongLinesSoEveryLineStartsInView() {
    RecordingPrompter rec;
    CConsoleWnd wnd(rec);
    wnd.resize(500, 400);
    wnd.show();
    // No program has this 600-x name, so the window shows its not-found message, which contains
    // the name and so runs past 600 characters. A horizontal scroll maximum of 0 means that long
    // line was wrapped.
    wnd.launch(QString(600, QLatin1Char('x')), work.path(), QString());
    QApplication::processEvents();
    auto* view = wnd.findChild<QPlainTextEdit*>();
    QVERIFY(view);
    QVERIFY(view->toPlainText().size() > 600);
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
  }

  void consoleKeepsTheNewestLineInView() {
    const QFileInfo standin(QStringLiteral(STANDIN_PROGRAM));
    RecordingPrompter rec;
    CConsoleWnd wnd(rec);
    wnd.resize(400, 300);
    wnd.show();
    wnd.launch(standin.fileName(), work.path(), standin.absolutePath());
    QVERIFY(waitForOutput(&wnd, "arguments: 0"));
    // 200 long lines overfill a 400 by 300 window, so the view has something to scroll.
    for (int i = 0; i < 200; ++i) wnd.sendLine(QString("line %1 ").arg(i).repeated(8));
    QApplication::processEvents();
    auto* view = wnd.findChild<QPlainTextEdit*>();
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    // The scroll bar must sit at its maximum, with the newest text in view.
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    QVERIFY(wnd.process()->waitForFinished(30000));
  }

  void workingFolderIsRememberedBetweenSessions() {
    {
      RecordingPrompter rec;
      CMainFrame frame(rec);
      QVERIFY(frame.setWorkingFolder(work.path()));
    }
    // Moving away first means that landing in work can only come from the remembered folder.
    QDir::setCurrent(startDir);
    RecordingPrompter rec;
    CMainFrame next(rec);
    // No arguments, so applyArguments falls back to the remembered folder.
    applyArguments(next, {});
    QCOMPARE(QDir::currentPath(), QDir(work.path()).canonicalPath());
    // A folder given on the command line wins.
    QTemporaryDir other;
    applyArguments(next, {other.path()});
    QCOMPARE(QDir::currentPath(), QDir(other.path()).canonicalPath());
  }

  void missingProgramIsReportedInTheWindow() {
    RecordingPrompter rec;
    CMainFrame frame(rec);
    // A missing program still yields a window, with no process and the failure written into its
    // transcript.
    CConsoleWnd* wnd = frame.launch("no_such_program_for_vellamy");
    QVERIFY(!wnd->process());
    QVERIFY(wnd->output().contains("The program no_such_program_for_vellamy was not found"));
  }

  void runCommandsStartTheirPrograms_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("program");
    QTest::newRow("engine") << "QTL analysis/&MCMC analysis"
                            << "Tamsell";
    QTest::newRow("simulator") << "Simulation/&Go Simulation"
                               << "Brackwen";
  }
  void runCommandsStartTheirPrograms() {
    QFETCH(QString, item);
    QFETCH(QString, program);
    RecordingPrompter rec;
    CMainFrame frame(rec);
    QVERIFY(frame.setWorkingFolder(work.path()));
    frame.action(item)->trigger();
    const auto windows = frame.findChildren<CConsoleWnd*>();
    QCOMPARE(windows.size(), 1);
    // The console window's title begins with the program name and " - ".
    QVERIFY(windows[0]->windowTitle().startsWith(program + " - "));
    delete windows[0];
  }
};

QTEST_MAIN(MainFrmTest)
#include "MainFrm_test.moc"
