// Renders the main window and the dialogs offscreen into PNG files.
// Usage: vellamy_screenshots <output-folder> [working-folder]
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <cstdio>

#include "ConsoleWnd.h"
#include "MainFrm.h"
#include "MarkovDlg.h"
#include "ParDlg.h"
#include "Prompt.h"
#include "QTLIntDlg.h"
#include "SimuDlg.h"

namespace {

// Shows the widget and processes pending events so it is laid out and painted before the grab; the
// PNG path goes to stdout on success, the failure to stderr.
bool grab(QWidget& w, const QDir& out, const QString& name) {
  w.show();
  QApplication::processEvents();
  const QString path = out.filePath(name);
  if (!w.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: vellamy_screenshots <output-folder> [working-folder]\n");
    return 2;
  }
  const QDir out(args[1]);
  // The optional working folder becomes the current folder before any window is built, since the
  // Markov chain viewer defaults to the current folder.
  if (args.size() > 2 && !QDir::setCurrent(args[2])) {
    std::fprintf(stderr, "cannot enter %s\n", qPrintable(args[2]));
    return 2;
  }
  bool ok = true;
  // Messages and questions are recorded, not shown (questions answered yes):
  // a modal box would stop the offscreen run.
  RecordingPrompter quiet;
  CMainFrame frame(quiet);
  frame.resize(900, 600);
  // grab runs before the && ok test, so every picture is attempted even after one fails, and ok
  // only records that a failure happened.
  ok = grab(frame, out, QStringLiteral("vellamy-main.png")) && ok;
  CParDlg par(quiet, &frame);
  ok = grab(par, out, QStringLiteral("vellamy-analysis-dialog.png")) && ok;
  {
    CSimuDlg simu(quiet, &frame);
    ok = grab(simu, out, QStringLiteral("vellamy-simulation-dialog.png")) && ok;
    CQTLIntDlg graphs(quiet, &frame);
    graphs.setShowAll(true);
    ok = grab(graphs, out, QStringLiteral("vellamy-posterior-graph.png")) && ok;
    graphs.showGenome()->setAverage(true);
    ok = grab(*graphs.showGenome(), out, QStringLiteral("vellamy-genome-view.png")) && ok;
    ok = grab(*graphs.showResults(), out, QStringLiteral("vellamy-results-view.png")) && ok;
    CMarkovDlg chains(quiet, &frame);
    chains.setFileName(QStringLiteral("mix_00M1"));
    chains.chooseParam(ChainParam::qtlPosition);
    ok = grab(chains, out, QStringLiteral("vellamy-chain-viewer.png")) && ok;
  }
  {
    // The engine in its console window, shown at its end prompt.
    CConsoleWnd* wnd = frame.launch(QStringLiteral("Tamsell"));
    QProcess* proc = wnd ? wnd->process() : nullptr;
    // Keeps waiting while the process runs, has shown no prompt yet and sends output within each
    // 60 second wait; events are processed each round so the console window takes in that output.
    while (proc && proc->state() != QProcess::NotRunning && wnd->promptText().isEmpty() &&
           proc->waitForReadyRead(60000))
      QApplication::processEvents();
    QApplication::processEvents();
    if (wnd) ok = grab(*wnd, out, QStringLiteral("vellamy-run-monitor.png")) && ok;
    // Answers the end prompt with y and waits up to 30 seconds for the engine to exit.
    if (wnd && wnd->running()) {
      wnd->sendLine(QStringLiteral("y"));
      proc->waitForFinished(30000);
    }
  }
  return ok ? 0 : 1;
}
