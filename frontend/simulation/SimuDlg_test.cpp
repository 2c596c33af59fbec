// The simulation dialog's widgets: what they show, when navigation is
// enabled, and a whole Ok typed through the controls.
#include "SimuDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "Prompt.h"
#include "numerics/comma_locale.h"

namespace {

// Creates or truncates the file and writes text into it. A failed open is recorded as a test
// failure, but QVERIFY returns only from this helper, so the calling test goes on running.
void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// selectAll comes first so that the typed keys replace the box's whole text instead of being added
// to it. keyClicks sends each character as a key press, so the box's editing signals fire just as
// they do when a user types.
void type(QLineEdit* box, const QString& text) {
  box->selectAll();
  QTest::keyClicks(box, text);
}

}  // namespace

class SimuDlgTest : public QObject {
  Q_OBJECT

 private slots:
  // The pedigree header gives the progeny type as "dhl" and the founder count P as 5. The dialog
  // shows the type as "DHL" and puts the founder count into the QTL allele box.
  void openingShowsPedigreeAndDisablesNavigation() {
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), "T dhl N 1 P 5 Family_1 20 0 1\n");
    RecordingPrompter rec;
    CSimuDlg dlg(rec, nullptr, QDir(dir.path()));
    QCOMPARE(dlg.progenyBox()->currentText(), QStringLiteral("DHL"));
    QCOMPARE(dlg.box("qtlNAl")->text(), QStringLiteral("5"));
    QCOMPARE(dlg.box("chrLen")->text(), QStringLiteral("150"));
    QCOMPARE(dlg.box("seed")->text(), QStringLiteral("949043"));
    // Before any total is changed, chromosome and QTL navigation are disabled, and so is the
    // allele value file box.
    QVERIFY(!dlg.box("curChr")->isEnabled());
    QVERIFY(!dlg.button("qtl>>")->isEnabled());
    QVERIFY(!dlg.box("alValFile")->isEnabled());
    QVERIFY(dlg.check("randomAlleles")->isChecked());
    QVERIFY(!dlg.check("alConfFromFile")->isChecked());
  }

  void totalsAndCheckBoxesDriveTheControls() {
    QTemporaryDir dir;
    RecordingPrompter rec;
    CSimuDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.show();
    // Typing 3 builds three chromosome records. Navigation becomes enabled, and the shown
    // chromosome length reads 0, as in a fresh record.
    type(dlg.box("nChr"), "3");
    QVERIFY(dlg.box("curChr")->isEnabled());
    QVERIFY(dlg.button("chr>>|")->isEnabled());
    QCOMPARE(dlg.box("chrLen")->text(), QStringLiteral("0"));
    // Typing 0 is refused through the prompter with the field's range message, so the state still
    // holds three chromosomes.
    type(dlg.box("nChr"), "0");  // refused by the field's range
    QCOMPARE(rec.messages.value(0), QStringLiteral("Please enter an integer between 1 and 100."));
    QCOMPARE(int(dlg.state().chr.size()), 3);
    // Each click toggles the switch. Switching it on enables the file box, and switching it off
    // disables the box and empties it.
    dlg.check("alValFromFile")->click();
    QVERIFY(dlg.box("alValFile")->isEnabled());
    dlg.box("alValFile")->setText("vals");
    dlg.check("alValFromFile")->click();
    QVERIFY(!dlg.box("alValFile")->isEnabled());
    QCOMPARE(dlg.box("alValFile")->text(), QString());
  }

  // A name typed without ".txt" is enough for the dialog to read "ped2.txt". Here the progeny box
  // shows the header's token as written ("bc1"), not in upper case.
  void typedPedigreeNameReadsItsHeader() {
    QTemporaryDir dir;
    writeFile(dir.filePath("ped2.txt"), "T bc1 N 1 P 7 Family_1 20 0 1\n");
    RecordingPrompter rec;
    CSimuDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.show();
    type(dlg.box("pedigreeFile"), "ped2");
    QCOMPARE(dlg.progenyBox()->currentText(), QStringLiteral("bc1"));
    QCOMPARE(dlg.box("qtlNAl")->text(), QStringLiteral("7"));
  }

  // The same test runs once under the C locale and once under a locale with a decimal comma.
  void okThroughTheControlsWritesFilesAndCloses_data() {
    QTest::addColumn<bool>("comma");
    QTest::newRow("C locale") << false;
    QTest::newRow("decimal comma locale") << true;
  }

  // The same bytes under a desktop locale with a decimal comma.
  void okThroughTheControlsWritesFilesAndCloses() {
    // When a decimal-comma locale cannot be made active on this machine, the comma row is skipped
    // instead of failing.
    QFETCH(bool, comma);
    std::optional<numerics::CommaLocale> locale;
    if (comma) {
      locale.emplace();
      if (!locale->active()) QSKIP(numerics::CommaLocale::kMissing);
    }
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), "T F2 N 1 P 4 Family_1 20 0 1\n");
    RecordingPrompter rec;
    CSimuDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.show();
    // Pressing Ok before any confirmation gives exactly one message and writes nothing.
    dlg.button("Ok")->click();
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Genome Information Not Confirmed!")});
    dlg.button("confirmChr")->click();
    // The default chromosome is 150 long, so position 151 is refused. Position 150 is accepted,
    // because the message count stays at 2.
    type(dlg.box("qtlPos"), "151");
    dlg.button("confirmQtl")->click();
    QCOMPARE(rec.messages.last(), QStringLiteral("QTL POSITION EXCEEDED RANGE, PLEASE RE-ENTER!"));
    type(dlg.box("qtlPos"), "150");
    dlg.button("confirmQtl")->click();
    QCOMPARE(rec.messages.size(), 2);
    // This Ok adds no message and accepts the dialog.
    dlg.button("Ok")->click();
    QCOMPARE(rec.messages.size(), 2);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QFile settings(dir.filePath("simuAl_in.txt"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    QVERIFY(!text.contains(','));
    // The static variable keeps the C-locale bytes from the first row so the comma row can compare
    // against them. This works only because the C-locale row runs first.
    static QByteArray underC;  // the row in the C locale runs first
    if (!comma) underC = text;
    QCOMPARE(text, underC);
    QFile ped(dir.filePath("pedigree.txt"));
    QVERIFY(ped.open(QIODevice::ReadOnly));
    // Ok rewrote the pedigree header with the chosen type, F2, in the dialog's own layout.
    QCOMPARE(ped.readLine(), QByteArray("Type_of_inbred_cross          F2\n"));
  }

  void browsedNamesAreKeptWholeOrRefused() {
    QTemporaryDir dir;
    RecordingPrompter rec;
    CSimuDlg dlg(rec, nullptr, QDir(dir.path()));
    const QString before = dlg.box("pedigreeFile")->text();
    // The prompter answers the three browse clicks in this order. Each answer is a full path, and
    // the box shows only the base name, without the folder or ".txt".
    rec.fileAnswers << dir.filePath("pedigree_bc.txt") << dir.filePath("ped_bc.txt")
                    << dir.filePath("allele_values_2024.txt");
    // Names of any length are kept whole.
    dlg.button("browsepedigreeFile")->click();
    QVERIFY(before != "pedigree_bc");
    QCOMPARE(dlg.box("pedigreeFile")->text(), QStringLiteral("pedigree_bc"));
    dlg.button("browsepedigreeFile")->click();
    QCOMPARE(dlg.box("pedigreeFile")->text(), QStringLiteral("ped_bc"));
    dlg.check("alValFromFile")->click();
    dlg.button("browsealValFile")->click();
    QCOMPARE(dlg.box("alValFile")->text(), QStringLiteral("allele_values_2024"));
    // A long name set directly is kept whole; the box has no length limit that would cut it.
    dlg.box("genomeFile")->setText(QStringLiteral("genome_of_my_cross_2024"));
    QCOMPARE(dlg.box("genomeFile")->text(), QStringLiteral("genome_of_my_cross_2024"));
    QCOMPARE(rec.messages, QStringList());
  }
};

QTEST_MAIN(SimuDlgTest)
#include "SimuDlg_test.moc"
