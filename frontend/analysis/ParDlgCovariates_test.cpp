// The analysis dialog's covariate file: chosen through the file chooser or
// typed, held against the engine's own reader, written as the analysis
// file's entry and shown again when the dialog opens.
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "ParDlg.h"
#include "ParDlgState.h"
#include "Prompt.h"
#include "formats/covariates.h"

namespace {

void writeFile(const QDir& dir, const QString& name, const QString& text) {
  QFile f(dir.filePath(name));
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

// Two families of four progeny.
const char* kPedigree =
    "Type_of_inbred_cross          F2\n"
    "Number_Of_mapping_families    2\n"
    "Number_Of_founder_pParents    4\n"
    "Family__1_structures       4     0     1\n"
    "Family__2_structures       4     2     3\n";

const char* kGenome = "1 1 M1 0\n2 1 M2 50\n3 1 M3 100\n\n -999\n";

// A block of two levels and a number, one value missing: what the engine reads.
const char* kGoodCovariates =
    "blk w\na 1.5\nb 2\na NA\nb 0.5\n# second family\na 1\nb 2\nb 3\na 4\n";

// The engine reader's message for text as the covariate file "cov.txt".
QString readerMessage(const QString& text) {
  formats::CovariateFile file;
  return QString::fromStdString(
             formats::readCovariateFile(text.toStdString(), "cov.txt", {4, 4}, file).message)
      .trimmed();
}

// The covariate file the folder's analysis file names.
QString entryOf(const QDir& dir) {
  return QString::fromStdString(parFileExtensions(dir.filePath(kParFileName)).covariateFile);
}

}  // namespace

class ParDlgCovariatesTest : public QObject {
  Q_OBJECT

  QTemporaryDir tmp;
  QDir dir;

 private slots:
  void init() {
    QVERIFY(tmp.isValid());
    dir = QDir(tmp.path());
    for (const QString& f : dir.entryList(QDir::Files)) dir.remove(f);
    writeFile(dir, "pedigree.txt", kPedigree);
    writeFile(dir, "genome.txt", kGenome);
  }

  void browsedFileIsTakenOnlyWhenTheEngineReadsIt_data() {
    QTest::addColumn<QString>("text");  // the file's text; empty: no file
    QTest::addColumn<QString>("message");
    QTest::newRow("read") << kGoodCovariates << "";
    QTest::newRow("a row short") << "blk\na\nb\na\nb\na\nb\na\n"
                                 << readerMessage("blk\na\nb\na\nb\na\nb\na\n");
    QTest::newRow("constant within each family")
        << "site w\nx 1\nx 2\nx 3\nx 4\ny 1\ny 2\ny 3\ny 4\n"
        << readerMessage("site w\nx 1\nx 2\nx 3\nx 4\ny 1\ny 2\ny 3\ny 4\n");
    QTest::newRow("not finite") << "w\n1\n2\ninf\n4\n5\n6\n7\n8\n"
                                << readerMessage("w\n1\n2\ninf\n4\n5\n6\n7\n8\n");
    QTest::newRow("missing") << ""
                             << "The covariate file is not found: cov.txt";
  }
  void browsedFileIsTakenOnlyWhenTheEngineReadsIt() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    if (!text.isEmpty()) writeFile(dir, "cov.txt", text);
    QVERIFY(message.isEmpty() || message.contains("cov.txt"));
    RecordingPrompter rec;
    {
      CParDlg dlg(rec, nullptr, dir);
      dlg.button("Confirm")->click();
      rec.fileAnswers << dir.filePath("cov.txt");
      dlg.button("browse:covFile")->click();
      QCOMPARE(rec.messages, message.isEmpty() ? QStringList() : QStringList{message});
      QCOMPARE(dlg.box("covFile")->text(), message.isEmpty() ? QString("cov.txt") : QString());
      dlg.button("Ok")->click();
      QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QCOMPARE(entryOf(dir), message.isEmpty() ? QString("cov.txt") : QString());
    if (message.isEmpty()) {
      CParDlg again(rec, nullptr, dir);
      QCOMPARE(again.box("covFile")->text(), QString("cov.txt"));
      return;
    }
    // Typed instead of chosen, the same file keeps Ok from writing anything.
    dir.remove(kParFileName);
    rec.messages.clear();
    CParDlg dlg(rec, nullptr, dir);
    dlg.button("Confirm")->click();
    dlg.box("covFile")->setText("cov.txt");
    dlg.button("Ok")->click();
    QCOMPARE(rec.messages, QStringList{message});
    QVERIFY(dlg.result() != int(QDialog::Accepted));
    QVERIFY(!dir.exists(kParFileName));
  }

  // A file outside the folder is named by its whole path; an emptied box
  // leaves the entry out.
  void fileElsewhereIsNamedWholeAndAnEmptyBoxRemovesTheEntry() {
    QTemporaryDir elsewhere;
    writeFile(QDir(elsewhere.path()), "design.txt", kGoodCovariates);
    const QString path = QDir(elsewhere.path()).filePath("design.txt");
    RecordingPrompter rec;
    {
      CParDlg dlg(rec, nullptr, dir);
      dlg.button("Confirm")->click();
      rec.fileAnswers << path;
      dlg.button("browse:covFile")->click();
      QCOMPARE(dlg.box("covFile")->text(), path);
      dlg.button("Ok")->click();
    }
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(entryOf(dir), path);
    CParDlg dlg(rec, nullptr, dir);
    QCOMPARE(dlg.box("covFile")->text(), path);
    dlg.button("Confirm")->click();
    dlg.box("covFile")->clear();
    dlg.button("Ok")->click();
    QCOMPARE(rec.messages, QStringList());
    QVERIFY(QFile::exists(dir.filePath(kParFileName)));
    QCOMPARE(entryOf(dir), QString());
  }
};

QTEST_MAIN(ParDlgCovariatesTest)
#include "ParDlgCovariates_test.moc"
