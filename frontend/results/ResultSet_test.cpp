// Result files of different runs in one folder: each change to the files of
// one run below makes exactly the named files odd.
#include "ResultSet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "ResultsTestFiles.h"
#include "formats/binfile.h"

namespace {

// Truncating makes each test start from exactly the given text. The file closes when f goes out of
// scope, before any time is set.
void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// setFileTime needs an open file. Opening for ReadWrite without writing leaves the contents as
// they are.
void setTime(const QString& path, const QDateTime& t) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
}

// Two chromosomes (100 and 60 cM), two meta-runs of analysis types 0 and 1,
// 2 cM bins; the QTL model letter as given.
QByteArray analysisFile(char model) {
  // The settings file's model letter decides whether variance files belong: 'r' for random
  // effects, 'f' for fixed.
  return resultsAnalysisFile(2, model, "1 1 0");
}

// An intensity or variance file as the engine writes it: nRows rows of type 1.
QByteArray binFile(double length, int binRes, int nRows, bool variance) {
  // The header and each row use the formats library's own writers, so the files match the bins
  // that oddResults expects for this length and bin width.
  std::string t = formats::binHeaderLine(length, binRes);
  const std::vector<double> values(static_cast<size_t>(formats::binValueCount(length, binRes)),
                                   0.25);
  for (int r = 0; r < nRows; ++r)
    t += formats::binValuesLine(variance ? formats::BinFile::variance : formats::BinFile::intensity,
                                formats::kMultiAllelic, values);
  return QByteArray::fromStdString(t);
}

}  // namespace

class ResultSetTest : public QObject {
  Q_OBJECT

 private slots:
  void filesOfAnotherRunAreNamed_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("odd");
    // Each row names one change to a consistent two-chromosome, two-meta-run folder, together with
    // the exact files that change must make odd, in name order.
    QTest::newRow("one run") << "none" << QStringList{};
    QTest::newRow("intensity file of an older run")
        << "old intensity" << QStringList{"qtI100_02.txt"};
    QTest::newRow("acceptance rates of an older run")
        << "old acceptRate" << QStringList{"acceptRate.txt"};
    QTest::newRow("a chromosome the settings do not have")
        << "third chromosome" << QStringList{"qtI100_03.txt"};
    QTest::newRow("other bins") << "other bins" << QStringList{"qtI100_01.txt"};
    // Three rows in a variance file do not match the two meta-runs of the settings.
    QTest::newRow("rows of three meta-runs") << "three rows" << QStringList{"qtlVar_02.txt"};
    QTest::newRow("chain of a third meta-run") << "third meta-run" << QStringList{"mix_02M1.txt"};
    QTest::newRow("chain of an analysis type not run") << "type 2" << QStringList{"mix_00M2.txt"};
    QTest::newRow("variance files under fixed effects")
        << "fixed effects" << QStringList{"qtlVar_01.txt", "qtlVar_02.txt"};
    QTest::newRow("without settings the times still tell")
        << "no settings, old intensity" << QStringList{"qtI100_02.txt"};
  }
  void filesOfAnotherRunAreNamed() {
    QFETCH(QString, change);
    QFETCH(QStringList, odd);
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    writeFile(path("multAl_in.txt"), analysisFile(change == "fixed effects" ? 'f' : 'r'));
    writeFile(path("acceptRate.txt"), "likeMu\n");
    writeFile(path("qtI100_01.txt"), binFile(100, change == "other bins" ? 5 : 2, 2, false));
    writeFile(path("qtI100_02.txt"), binFile(60, 2, 2, false));
    writeFile(path("qtlVar_01.txt"), binFile(100, 2, 2, true));
    // Only the second variance file can get a third row, so qtlVar_01.txt stays a correct control.
    writeFile(path("qtlVar_02.txt"), binFile(60, 2, change == "three rows" ? 3 : 2, true));
    for (const char* name : {"mix_00M0.txt", "mix_00M1.txt", "mix_01M0.txt", "mix_01M1.txt"})
      writeFile(path(name), "chain\n");
    if (change == "third chromosome") writeFile(path("qtI100_03.txt"), binFile(60, 2, 2, false));
    if (change == "third meta-run") writeFile(path("mix_02M1.txt"), "chain\n");
    if (change == "type 2") writeFile(path("mix_00M2.txt"), "chain\n");
    // Without multAl_in.txt, only the timing check can apply, and it must still catch the old
    // intensity file.
    if (change.startsWith("no settings")) QVERIFY(QFile::remove(path("multAl_in.txt")));
    // The run ended a while ago; every end-of-run file was last written then.
    const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(-7200);
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
      setTime(dir.filePath(name), end.addSecs(name.size() % 7));
    // One hour earlier is far outside the spread, so only this file falls away from the rest.
    if (change.endsWith("old intensity")) setTime(path("qtI100_02.txt"), end.addSecs(-3600));
    // Ten minutes earlier is also beyond the 120-second spread.
    if (change == "old acceptRate") setTime(path("acceptRate.txt"), end.addSecs(-600));

    const QList<OddResult> found = oddResults(dir.path());
    QStringList names;
    for (const OddResult& o : found) {
      names << o.file;
      // Every odd file must carry a reason, not just a name.
      QVERIFY(!o.reason.isEmpty());
    }
    QCOMPARE(names, odd);
    const QString warning = mixedResultsWarning(found);
    // The warning must be empty exactly when no file is odd, and it must name each odd file.
    QCOMPARE(warning.isEmpty(), odd.isEmpty());
    for (const QString& name : odd) QVERIFY(warning.contains(name));
  }
};

QTEST_MAIN(ResultSetTest)
#include "ResultSet_test.moc"
