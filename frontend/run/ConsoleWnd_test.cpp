// The console window's Stop button, with the stand-in program in place of
// the engine: it asks first, ends the program, and an analysis it stops
// leaves the working folder's results as they were and nothing to resume.
#include "ConsoleWnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "Prompt.h"
#include "RunMonitor.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ConsoleWndTest : public QObject {
  Q_OBJECT

 private slots:
  void stopAsksThenEndsTheRunKeepingNoneOfItsResults_data() {
    QTest::addColumn<bool>("engineWithCheckpoints");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("checkpointAfter");
    // The engine saves its state when asked to stop; a plain stop drops it.
    QTest::newRow("analysis with checkpoints")
        << true
        << "vellamy_standin was stopped; its results were not kept (its unfinished files are "
           "in tamsell.partial)."
        << false;
    // Another program stopped in the folder leaves an analysis stopped and
    // kept earlier resumable.
    QTest::newRow("other program") << false << "vellamy_standin was stopped." << true;
  }
  void stopAsksThenEndsTheRunKeepingNoneOfItsResults() {
    QFETCH(bool, engineWithCheckpoints);
    QFETCH(QString, status);
    QFETCH(bool, checkpointAfter);
    const QFileInfo standin(QStringLiteral(STANDIN_PROGRAM));
    QTemporaryDir dir;
    // The results of the last finished run, and (for the other program) the
    // state of an analysis stopped and kept before.
    writeFile(dir.filePath("qtI100_01.txt"), "finished run\n");
    if (!engineWithCheckpoints) writeFile(dir.filePath("tamsell.checkpoint"), "kept\n");
    RecordingPrompter rec;
    CConsoleWnd wnd(rec);
    QSignalSpy ended(&wnd, &CConsoleWnd::finished);
    if (engineWithCheckpoints) qputenv("VELLAMY_STANDIN_PARTIAL", "1");
    wnd.launch(standin.fileName(), dir.path(), standin.absolutePath(), {},
               engineWithCheckpoints ? QStringList{"--checkpoint-every", "60s"} : QStringList{});
    qunsetenv("VELLAMY_STANDIN_PARTIAL");
    QTRY_VERIFY_WITH_TIMEOUT(wnd.output().contains("arguments: "), 30000);
    QCOMPARE(wnd.canStopAndKeep(), engineWithCheckpoints);
    QVERIFY(wnd.canStop());
    // Answered no, the program goes on.
    rec.answers = {false, true};
    wnd.stop();
    QCOMPARE(rec.questions.size(), 1);
    QVERIFY(wnd.running());
    wnd.stop();
    QCOMPARE(rec.questions.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 1, 30000);
    QCOMPARE(ended[0][0].toBool(), false);
    QCOMPARE(wnd.statusText(), status);
    QVERIFY(!wnd.canStop());
    QCOMPARE(readFile(dir.filePath("qtI100_01.txt")), QByteArray("finished run\n"));
    QCOMPARE(existingResults(dir.path()), QStringList{"qtI100_01.txt"});
    QCOMPARE(QFileInfo::exists(dir.filePath("tamsell.checkpoint")), checkpointAfter);
    // The stopped analysis's files stay where the engine wrote them.
    QCOMPARE(QFileInfo::exists(dir.filePath("tamsell.partial/mix_00M1.txt")),
             engineWithCheckpoints);
  }

  void stopIsNotOfferedAtTheEndPrompt_data() {
    QTest::addColumn<QByteArray>("program");  // whose end prompt the stand-in prints
    QTest::addColumn<QString>("answer");
    QTest::newRow("engine") << QByteArray("engine") << "Yes (y)";
    QTest::newRow("simulator") << QByteArray("simulator") << "End (y)";
  }
  void stopIsNotOfferedAtTheEndPrompt() {
    // By the end prompt the program has put its files in place: there is
    // nothing left to stop.
    QFETCH(QByteArray, program);
    QFETCH(QString, answer);
    const QFileInfo standin(QStringLiteral(STANDIN_PROGRAM));
    QTemporaryDir dir;
    RecordingPrompter rec;
    CConsoleWnd wnd(rec);
    qputenv("VELLAMY_STANDIN_END", program);
    wnd.launch(standin.fileName(), dir.path(), standin.absolutePath(), {},
               program == "engine" ? QStringList{"--checkpoint-every", "60s"} : QStringList{});
    qunsetenv("VELLAMY_STANDIN_END");
    QTRY_VERIFY_WITH_TIMEOUT(!wnd.answerCaptions().isEmpty(), 30000);
    QVERIFY(wnd.running());
    QVERIFY(!wnd.canStop());
    QVERIFY(!wnd.canStopAndKeep());
    QVERIFY(wnd.answer(answer));
    QVERIFY(wnd.process()->waitForFinished(30000));
  }
};

QTEST_MAIN(ConsoleWndTest)
#include "ConsoleWnd_test.moc"
