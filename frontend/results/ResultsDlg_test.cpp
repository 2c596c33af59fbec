// The results view where the folder holds no results: it says why and
// offers nothing to save.
#include "ResultsDlg.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Prompt.h"

class ResultsDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void folderWithoutResultsSaysWhyAndSavesNothing() {
    QTemporaryDir dir;
    RecordingPrompter rec;
    CResultsDlg dlg(rec, nullptr, QDir(dir.path()));
    QVERIFY(!dlg.message().isEmpty());
    QVERIFY(dlg.verdictText().startsWith("No report: "));
    QCOMPARE(dlg.regionTable()->rowCount(), 0);
    dlg.saveReport();
    QCOMPARE(rec.fileRequests, 0);
    bool saveEnabled = true;
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
      if (b->text() == "Save report...") saveEnabled = b->isEnabled();
    QVERIFY(!saveEnabled);
  }
};

QTEST_MAIN(ResultsDlgTest)
#include "ResultsDlg_test.moc"
