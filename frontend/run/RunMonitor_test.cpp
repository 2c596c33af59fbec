// The run monitor's reading of the engine's output: progress, prompts, exit
// status and the result files a run would replace.
#include "RunMonitor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "AnalysisSummary.h"

namespace {

// The console text of an engine run as the engine prints it: per meta-run
// the data line, then per analysis type its line, one tick per burn-in
// sample (the meta-run number) and the saved-sample number every 500
// iterations, then the end prompt.
QString engineOutput(const RunPlan& p) {
  // The banner line comes first, before any meta-run, so a cut inside it leaves the tracker with
  // nothing to report.
  QString t = QStringLiteral("\n\n                 WELCOME TO USING TAMSELL VERSION1.08\n\n");
  // Each meta-run opens with the data-input lines; the rows below expect "Family_1" to announce
  // the meta-run before any tick arrives.
  for (int m = 0; m < p.nMeta; ++m) {
    t += QStringLiteral("\n\n\nInput data from file for MCMC analysis............\n");
    t += QStringLiteral("  Family_1 ... 50 progeny\n\n\n\nMCMC analysis begins............");
    // One tick line per analysis type, headed by "aType= N" with two trailing spaces before the
    // first tick.
    for (int type : p.types) {
      t += QStringLiteral("\naType= %1  ").arg(type);
      for (int it = 0; it < p.burnIn + p.nIter; ++it) {
        // A burn-in tick falls on every thin-th iteration and prints the meta-run index m, which
        // counts from 0, right-aligned in 5 characters. With burnIn 40 and thin 10 that gives four
        // "    0" ticks in the first meta-run and four "    1" ticks in the second.
        if (it < p.burnIn && it % p.thin == 0) t += QStringLiteral("%1").arg(m, 5);
        // After the burn-in a sample number (it - burnIn) / thin is printed every 500 iterations,
        // when the iteration also falls on a thin step. With 1000 iterations and thin 10 that
        // gives samples 0 and 50, at post-burn-in iterations 0 and 500.
        if (it >= p.burnIn && it % p.thin == 0 && (it - p.burnIn) % 500 == 0)
          t += QStringLiteral("%1").arg((it - p.burnIn) / p.thin, 5);
      }
      // The line end closes the tick line of each analysis, so the last tick is never left as an
      // unfinished token.
      t += QStringLiteral("\n");
    }
  }
  // No line end follows, so the text after the last line end is this prompt, as promptAnswers
  // expects of a program waiting for an answer.
  t += QStringLiteral("\nMCMC iterations done. End the program now (y/n)? ");
  return t;
}

// Sets known to true; RunTracker gives a fraction only for a known plan, as the blind tracker
// below shows.
RunPlan plan(int nMeta, int burnIn, int nIter, int thin, std::vector<int> types) {
  RunPlan p;
  p.known = true;
  p.nMeta = nMeta;
  p.burnIn = burnIn;
  p.nIter = nIter;
  p.thin = thin;
  p.types = std::move(types);
  return p;
}

}  // namespace

class RunMonitorTest : public QObject {
  Q_OBJECT

 private slots:
  // runPlan takes the types from the aTypeOn slots that are set, in index order, so slots 0 and 2
  // give {0, 2}; perAnalysis is 100 + 10000 = 10100.
  void planComesFromTheAnalysisFile() {
    formats::AnalysisSettings s;
    s.nMeta = 3;
    s.burnIn = 100;
    s.nIter = 10000;
    s.thin = 10;
    s.aTypeOn[0] = 1;
    s.aTypeOn[2] = 1;
    const RunPlan p = runPlan(s);
    QVERIFY(p.known);
    QCOMPARE(p.types, (std::vector<int>{0, 2}));
    QCOMPARE(p.perAnalysis(), 10100LL);
  }

  // One plan throughout: 2 meta-runs of 40 + 1000 = 1040 iterations each, so the whole run is 2080
  // iterations and each fraction is iterations done over 2080.
  void progressFollowsTheTicks_data() {
    QTest::addColumn<QString>("upTo");  // the output is cut after this text
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("fraction");
    // 2 meta-runs of one analysis: burn-in 40 (4 ticks), 1000 iterations, thin 10.
    QTest::newRow("before the data") << "WELCOME"
                                     << "" << 0.0;
    // The data line names the meta-run before the first tick, so the text reads "reading the data"
    // while the fraction is still 0.
    QTest::newRow("reading the data") << "Family_1"
                                      << "meta-run 1 of 2, reading the data" << 0.0;
    // Each cut ends in a space or line end, so the last tick is complete and not held pending. The
    // second tick falls at iteration 10, which makes 11 iterations done: 11 of 1040.
    QTest::newRow("second burn-in tick")
        << "aType= 1      0    0 "
        << "meta-run 1 of 2, iteration 11 of 1040 (burn-in)" << 11.0 / 2080;
    // The four burn-in ticks, then sample 0, then sample 50 at post-burn-in iteration 500: 40 +
    // 500 + 1 = 541 iterations done.
    QTest::newRow("sample 50 of the first run")
        << "aType= 1      0    0    0    0    0   50\n"
        << "meta-run 1 of 2, iteration 541 of 1040" << 541.0 / 2080;
    // indexOf finds the first "aType= 1" followed by a "1" tick, which is the second meta-run. The
    // first meta-run's 1040 iterations plus one tick give 1041 / 2080.
    QTest::newRow("second meta-run, first tick")
        << "aType= 1      1 "
        << "meta-run 2 of 2, iteration 1 of 1040 (burn-in)" << 1041.0 / 2080;
    // The end prompt sets finished, which reads as the whole run done whatever the ticks counted.
    QTest::newRow("end prompt") << "(y/n)? "
                                << "all meta-runs done" << 1.0;
  }
  void progressFollowsTheTicks() {
    QFETCH(QString, upTo);
    QFETCH(QString, text);
    QFETCH(double, fraction);
    const RunPlan p = plan(2, 40, 1000, 10, {1});
    const QString all = engineOutput(p);
    // The first match of upTo decides the cut; each row's text is chosen so that its first match
    // is the intended place.
    const int at = all.indexOf(upTo);
    QVERIFY(at >= 0);
    // The cut keeps upTo itself, so its final space or line end completes the last token.
    const QString part = all.left(at + upTo.size());
    // Fed whole or one character at a time, the reading is the same.
    RunTracker whole(p), pieces(p);
    whole.feed(part);
    // One character per feed call makes every number arrive split, which exercises the pending
    // token that joins the pieces.
    for (QChar c : part) pieces.feed(QString(c));
    QCOMPARE(progressText(whole), text);
    QCOMPARE(progressText(pieces), text);
    // The fractions are quotients, so they are compared within a small tolerance rather than
    // exactly.
    QVERIFY(qAbs(whole.fraction() - fraction) < 1e-9);
    QVERIFY(qAbs(pieces.fraction() - fraction) < 1e-9);
  }

  void severalAnalysisTypesAreNamedAndCounted() {
    // Two analysis types of 20 + 500 = 520 iterations each, in one meta-run: 1040 iterations in
    // all.
    const RunPlan p = plan(1, 20, 500, 10, {0, 1});
    const QString all = engineOutput(p);
    RunTracker t(p);
    // "aType= 1" and its two spaces are 10 characters and the first tick takes 5 more, so 16
    // characters end on the space that completes that tick.
    t.feed(all.left(all.indexOf(QStringLiteral("aType= 1")) + 16));
    // With more than one type in the plan the text names the running type, unlike the single-type
    // rows above. The whole type-0 analysis plus one tick gives 521 of 1040 for the fraction.
    QCOMPARE(progressText(t), QStringLiteral("meta-run 1 of 1, analysis type 1, iteration 1 of "
                                             "520 (burn-in)"));
    QVERIFY(qAbs(t.fraction() - 521.0 / 1040) < 1e-9);
    // Without the settings the meta-run is still told, with no fraction.
    RunTracker blind;
    blind.feed(all);
    QCOMPARE(blind.fraction(), -1.0);
  }

  // The time left is the elapsed time scaled by (1 - f) / f. For 0.25 done after 60 s that is 180
  // s, shown as "3 min 00 s"; for 0.1 after 1000 s it is 9000 s, shown as "2 h 30 min". 0.005 done
  // is too little to tell, 0.5 after 1 s leaves only 1 s and gives no text, and 1.0 leaves
  // nothing.
  void timeLeftIsScaledFromTheTimeTaken_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("too early") << 0.005 << qint64(60000) << "";
    QTest::newRow("under two seconds") << 0.5 << qint64(1000) << "";
    QTest::newRow("seconds") << 0.5 << qint64(20000) << "about 20 s left";
    QTest::newRow("minutes") << 0.25 << qint64(60000) << "about 3 min 00 s left";
    QTest::newRow("hours") << 0.1 << qint64(1000000) << "about 2 h 30 min left";
    QTest::newRow("done") << 1.0 << qint64(60000) << "";
  }
  void timeLeftIsScaledFromTheTimeTaken() {
    QFETCH(double, fraction);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, text);
    QCOMPARE(timeLeftText(fraction, elapsedMs), text);
  }

  // Each row gives the whole output, the trimmed prompt expected after its last line end, and the
  // button captions in order.
  void promptsAndTheirAnswers_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("buttons");
    const QStringList yesNo{"Yes (y)", "No (n)"};
    QTest::newRow("engine end") << "ticks\nMCMC iterations done. End the program now (y/n)? "
                                << "MCMC iterations done. End the program now (y/n)?" << yesNo;
    QTest::newRow("quit") << "\n  The input file is not found: x\n\n  Quit the program now? "
                          << "Quit the program now?" << QStringList{"Quit (y)"};
    // After an "n" at the quit prompt the engine waits for one more answer, so the prompt and its
    // single Quit button stay.
    QTest::newRow("quit answered n") << "\n  Error: x\n\n  Quit the program now? n\n"
                                     << "Quit the program now?" << QStringList{"Quit (y)"};
    // A second answer after the "n" ends the wait, so there is no prompt.
    QTest::newRow("quit answered n then y") << "\n  Quit the program now? n\ny\n"
                                            << "" << QStringList{};
    QTest::newRow("simulator end")
        << "\n\nSimulation done. Press 'y' to end: "
        << "Simulation done. Press 'y' to end:" << QStringList{"End (y)"};
    // The re-entry prompts take typed numbers, so they are shown with no buttons.
    QTest::newRow("burn-in re-entry")
        << "\nburnIn not divisible by thin.  re-enter burnIn: "
        << "burnIn not divisible by thin.  re-enter burnIn:" << QStringList{};
    QTest::newRow("run lengths re-entry")
        << "\nWarning: 'BurnIn' too small or 'thin' too large!\nPlease re-enter: burnIn, thin "
        << "Please re-enter: burnIn, thin" << QStringList{};
    // Ticks after the last line end are not a prompt, even though they also lack a line end.
    QTest::newRow("tick line") << "\naType= 1      0    0    0"
                               << "" << QStringList{};
    // Output that ends in a line end has nothing after it, so no prompt is shown.
    QTest::newRow("line ended") << "Quit the program now? y\n"
                                << "" << QStringList{};
  }
  void promptsAndTheirAnswers() {
    QFETCH(QString, output);
    QFETCH(QString, prompt);
    QFETCH(QStringList, buttons);
    const PromptAnswers a = promptAnswers(output);
    QCOMPARE(a.prompt, prompt);
    QStringList captions;
    for (const auto& b : a.buttons) captions << b.first;
    QCOMPARE(captions, buttons);
    // Every button sends a one-letter answer, either "y" or "n".
    for (const auto& b : a.buttons) QVERIFY(b.second == "y" || b.second == "n");
  }

  void exitStatusNamesTheFatalMessage_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("crashed");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("status");
    QTest::newRow("success") << 0 << false << "done\n(y/n)? y\n"
                             << "Tamsell finished successfully.";
    // The fatal message is the last non-empty line before the quit prompt, trimmed of its indent,
    // and it follows the program's name in the status.
    QTest::newRow("fatal")
        << 1 << false
        << "banner\n\n  Error in file pheno.txt: Family_2 has 1 observed trait values\n\n  Quit "
           "the program now? y\n"
        << "Tamsell stopped with an error: Error in file pheno.txt: Family_2 has 1 observed "
           "trait values";
    // Exit status 3 together with the checkpoint line reads as a stop that kept its state and can
    // be resumed.
    QTest::newRow("stopped and kept")
        << 3 << false << "ticks\nStopped on request: tamsell.checkpoint saved\n"
        << "Tamsell stopped and kept its state; \"Resume MCMC analysis\" goes on from there.";
    // A failing status with no quit prompt in the output gives only the number.
    QTest::newRow("usage") << 2 << false << "usage: Tamsell\n"
                           << "Tamsell stopped with exit status 2.";
    // crashed takes precedence over an exit code of 0.
    QTest::newRow("crash") << 0 << true << "ticks"
                           << "Tamsell stopped unexpectedly.";
  }
  void exitStatusNamesTheFatalMessage() {
    QFETCH(int, code);
    QFETCH(bool, crashed);
    QFETCH(QString, output);
    QFETCH(QString, status);
    QCOMPARE(exitStatusText(QStringLiteral("Tamsell"), code, crashed, output), status);
  }

  void engineProgressLinesGiveTheFraction_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("fraction");
    // With 2 meta-runs of 2 analyses, iteration 50 of 100 in the first analysis gives 50 / (4 ×
    // 100) = 0.125.
    QTest::newRow("first analysis")
        << "meta-run 1 of 2, analysis 1 of 2 (aType 0), iteration 50 of 100, elapsed 0:00:01, "
           "left ?"
        << true << 0.125;
    // Three whole analyses are done before meta-run 2, analysis 2. The trailing line end and the
    // "at least" form of the time left do not stop the line from being read.
    QTest::newRow("past ten thousand, lower bound")
        << "meta-run 2 of 2, analysis 2 of 2 (aType 1), iteration 1500000 of 2001000, elapsed "
           "1:02:03, left at least 0:10:00\n"
        << true << (3 * 2001000.0 + 1500000) / (4 * 2001000.0);
    QTest::newRow("console tick") << "    1    2    3" << false << -1.0;
    QTest::newRow("other error") << "Error in file pheno.txt: line 3" << false << -1.0;
    // A meta-run count of 0 makes the line unreadable, so p stays as it was and the fraction stays
    // negative.
    QTest::newRow("no analyses") << "meta-run 1 of 0, analysis 1 of 1 (aType 0), iteration 5 of 10,"
                                 << false << -1.0;
  }
  void engineProgressLinesGiveTheFraction() {
    QFETCH(QString, line);
    QFETCH(bool, read);
    QFETCH(double, fraction);
    EngineProgress p;
    QCOMPARE(readProgressLine(line, p), read);
    // valid is set only by a line that is read, because readProgressLine leaves p unchanged when
    // it fails.
    QCOMPARE(p.valid, read);
    QCOMPARE(progressFraction(p), fraction);
    // The stored line is the trimmed input, so the line end of the second row is dropped.
    if (read) QCOMPARE(p.line, line.trimmed());
  }

  // The subfolder starts with a file from an older run; after the move it must hold only the files
  // moved this time.
  void earlierResultsAreMovedAsideWhole() {
    QTemporaryDir dir;
    const auto make = [&](const QString& name, const QByteArray& text) {
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text);
    };
    QVERIFY(QDir(dir.path()).mkdir(kPreviousResultsDir));
    make(kPreviousResultsDir + "/mix_05M1.txt", "oldest");
    make("mix_00M1.txt", "run 2");
    make("qtI100_01.txt", "run 2");
    // The settings file is not a result file, so it must stay where it is.
    make("multAl_in.txt", "settings");
    QCOMPARE(moveResultsAside(dir.path()), QString());
    QVERIFY(existingResults(dir.path()).isEmpty());
    QVERIFY(QFileInfo::exists(dir.filePath("multAl_in.txt")));
    // The subfolder holds the last run only.
    QCOMPARE(existingResults(dir.filePath(kPreviousResultsDir)),
             (QStringList{"mix_00M1.txt", "qtI100_01.txt"}));
    // The working folder is left with no result files of either kind, while the subfolder has both
    // an intensity file and a chain file.
    const FolderResults none = folderResults(dir.path());
    QVERIFY(!none.intensity && !none.chains);
    const FolderResults aside = folderResults(dir.filePath(kPreviousResultsDir));
    QVERIFY(aside.intensity && aside.chains);
  }

  // Only names that follow the engine's result patterns count. The input files, the ".bak" copy
  // and "mix_notes.txt" are left out.
  void existingResultsAreTheEnginesFilesOnly() {
    QTemporaryDir dir;
    for (const char* name :
         {"acceptRate.txt", "qtI100_01.txt", "qtlVar_12.txt", "mix_00M1.txt", "MCerr_00.txt",
          "multAl_in.txt", "genome.txt", "qtI100_01.txt.bak", "mix_notes.txt"}) {
      QFile f(dir.filePath(QString::fromLatin1(name)));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The sort is case-sensitive, so "MCerr_00.txt" comes before the names that start with a
    // lower-case letter.
    QCOMPARE(existingResults(dir.path()),
             (QStringList{"MCerr_00.txt", "acceptRate.txt", "mix_00M1.txt", "qtI100_01.txt",
                          "qtlVar_12.txt"}));
  }
};

// QTEST_MAIN supplies main(), which runs every private slot and each data row. The .moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(RunMonitorTest)
#include "RunMonitor_test.moc"
