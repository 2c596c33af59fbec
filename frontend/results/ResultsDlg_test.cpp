// The results view: where the folder holds no results it says why and offers
// nothing to save; result files of different runs are named in a warning;
// founders, effects and variances are shown by the folder's names and in the
// trait's units.
#include "ResultsDlg.h"

#include <QDateTime>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Prompt.h"
#include "ResultsCells.h"
#include "formats/binfile.h"

namespace {

// Flushing before setting the time means no buffered write is left to land on close and change the
// modification time again.
void writeFile(const QString& path, const QByteArray& text, const QDateTime& mtime) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
  f.flush();
  QVERIFY(f.setFileTime(mtime, QFileDevice::FileModificationTime));
}

// A 10 cM chromosome in 2 cM bins: a header and one intensity row of five values.
QByteArray intensityFile() {
  return QByteArray::fromStdString(formats::binHeaderLine(10, 2) +
                                   formats::binValuesLine(formats::BinFile::intensity,
                                                          formats::kMultiAllelic,
                                                          {0.5, 0.5, 0.5, 0.5, 0.5}));
}

}  // namespace

class ResultsDlgTest : public QObject {
  Q_OBJECT

 private slots:
  // An empty folder yields an error message, and the dialog must show it as "No report" with empty
  // tables.
  void folderWithoutResultsSaysWhyAndSavesNothing() {
    QTemporaryDir dir;
    RecordingPrompter rec;
    CResultsDlg dlg(rec, nullptr, QDir(dir.path()));
    QVERIFY(!dlg.message().isEmpty());
    QVERIFY(dlg.verdictText().startsWith("No report: "));
    QVERIFY(dlg.mixedWarning().isEmpty());
    QCOMPARE(dlg.regionTable()->rowCount(), 0);
    dlg.saveReport();
    // Saving without a report must not even ask for a folder.
    QCOMPARE(rec.fileRequests, 0);
    bool saveEnabled = true;
    // The Save button is found by its text, because the dialog does not expose it.
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
      if (b->text() == "Save report...") saveEnabled = b->isEnabled();
    QVERIFY(!saveEnabled);
  }

  void resultFilesOfDifferentRunsAreNamed() {
    QTemporaryDir dir;
    const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(-3600);
    writeFile(dir.filePath("acceptRate.txt"), "likeMu\n", end);
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(), end);
    // The second intensity file is three days older than the end of the run, so only it should be
    // named.
    writeFile(dir.filePath("qtI100_02.txt"), intensityFile(), end.addDays(-3));
    RecordingPrompter rec;
    CResultsDlg dlg(rec, nullptr, QDir(dir.path()));
    QVERIFY(dlg.mixedWarning().contains("qtI100_02.txt"));
    QVERIFY(!dlg.mixedWarning().contains("qtI100_01.txt"));
  }

  // The same cells are checked once with a names file (scale 2, named founders and chromosome) and
  // once without one (engine values and numbers).
  void cellsUseTheFoldersNamesAndTheTraitsUnits_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<QStringList>("founder");    // founder 1's cells
    QTest::addColumn<QString>("variance");       // the region's allele-effect variance
    QTest::addColumn<QStringList>("covariate");  // the covariate effect's cells
    QTest::addColumn<QStringList>("titles");     // effect, variance and covariate titles
    QTest::addColumn<QString>("chromosome");
    // The engine's scale is the trait's times 2: effects halve, variances
    // quarter; probabilities stay.
    QTest::newRow("names file") << true << QStringList{"B73", "0.500", "-1.000 - 2.000"} << "1.000"
                                << QStringList{"sex",   "male",          "0.250",
                                               "0.050", "0.100 - 0.400", "0.900"}
                                << QStringList{"Effect (yield units)",
                                               "Allele-effect variance (yield units squared)",
                                               "Mean (yield units)"}
                                << "chr5";
    // Without a names file, founder index 1 is captioned "P2" and chromosome 1 stays "1".
    QTest::newRow("engine's scale")
        << false << QStringList{"P2", "1.000", "-2.000 - 4.000"} << "4.000"
        << QStringList{"sex", "male", "0.500", "0.100", "0.200 - 0.800", "0.900"}
        << QStringList{"Effect", "Allele-effect variance", "Mean"} << "1";
  }
  void cellsUseTheFoldersNamesAndTheTraitsUnits() {
    QFETCH(bool, named);
    QFETCH(QStringList, founder);
    QFETCH(QString, variance);
    QFETCH(QStringList, covariate);
    QFETCH(QStringList, titles);
    QFETCH(QString, chromosome);
    report::Report r;
    // A random model is needed, otherwise varianceCell would give "-" in both rows.
    r.randomModel = true;
    r.namesFound = named;
    if (named) {
      r.names.trait = "yield";
      r.names.scale = 2;
      r.names.shift = 7;
      r.names.founders = {"Mo17", "B73"};
      r.names.chromosomes = {"chr5"};
    }
    report::Region g;
    g.varianceMean = 4;
    // Founder index 1 is the second founder, so with names it is "B73".
    QCOMPARE(founderCells(r, report::FounderEffect{1, 1.0, -2.0, 4.0}), founder);
    QCOMPARE(varianceCell(r, g), variance);
    QCOMPARE(covariateCells(r, report::CovariateEffect{"sex", "male", 0.5, 0.1, 0.2, 0.8, 0.9}),
             covariate);
    QCOMPARE((QStringList{unitTitle(r, "Effect"), squaredUnitTitle(r, "Allele-effect variance"),
                          unitTitle(r, "Mean")}),
             titles);
    QCOMPARE(chromosomeCaption(r, 1), chromosome);
  }
};

QTEST_MAIN(ResultsDlgTest)
#include "ResultsDlg_test.moc"
