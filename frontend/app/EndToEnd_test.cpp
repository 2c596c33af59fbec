// The whole road offscreen in one temporary folder: the simulation dialog
// writes its files, the simulator runs, the analysis dialog writes its file,
// the engine runs, and the graphs dialog and the chain viewer read the results.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <sstream>

#include "ChainPlot.h"
#include "MarkovDlg.h"
#include "ParDlgState.h"
#include "PosteriorPlot.h"
#include "Prompt.h"
#include "QTLIntDlg.h"
#include "ResultsDlg.h"
#include "SimuDlg.h"

#ifdef VELLAMY_E2E
#include "engine/run/tamsell.h"
#include "simulator/brackwen.h"
#endif

namespace {

void type(QLineEdit* box, const QString& text) {
  box->selectAll();
  QTest::keyClicks(box, text);
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

#ifdef VELLAMY_E2E
  // A pedigree of two families of 60 from four founders, and the data the
  // simulator makes of the simulation dialog's settings.
  void simulateInto(const QTemporaryDir& dir, RecordingPrompter& rec) {
    {
      QFile ped(dir.filePath("pedigree.txt"));
      QVERIFY(ped.open(QIODevice::WriteOnly));
      ped.write(
          "Type_of_inbred_cross RIL\nNumber_Of_mapping_families 2\n"
          "Number_Of_founder_pParents 4\nFamily_1 60 0 1\nFamily_2 60 2 3\n");
    }

    // Simulation parameters: one 100 cM chromosome with 11 markers and one QTL.
    CSimuDlg simu(rec, nullptr, QDir(dir.path()));
    simu.show();
    simu.progenyBox()->setCurrentText(QStringLiteral("F2"));
    type(simu.box("chrLen"), "100");
    type(simu.box("chrMarkers"), "11");
    simu.button("confirmChr")->click();
    type(simu.box("qtlPos"), "45");
    type(simu.box("qtlVar"), "0.5");
    simu.button("confirmQtl")->click();
    simu.button("Ok")->click();
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(simu.result(), int(QDialog::Accepted));

    std::istringstream keys("y\ny\ny\n");
    std::ostringstream console;
    QCOMPARE(simulator::runBrackwen(keys, console, dir.path().toStdString()), 0);
    QVERIFY(QFile::exists(dir.filePath("pheno.txt")));
  }
#endif

 private slots:
  void fromPedigreeToPosteriorGraphAndChain() {
#ifndef VELLAMY_E2E
    QSKIP("the simulator and engine libraries are not part of this build");
#else
    QTemporaryDir dir;
    RecordingPrompter rec;
    simulateInto(dir, rec);
    if (QTest::currentTestFailed()) return;

    // Analysis parameters: two short meta-runs, the putative QTL at 50 cM.
    ParState par;
    ParEnable en;
    const ParCtx ctx{QDir(dir.path()), nullptr, rec};
    QCOMPARE(parOpen(par, en, ctx).errors, QStringList());
    par.set.nMeta = 2;
    par.set.burnIn = 100;
    par.set.nIter = 1000;
    par.set.thin = 10;
    par.curVar = 0.3;
    const ParResult confirmed = parConfirm(par, ctx);
    QVERIFY(confirmed.done);
    QCOMPARE(confirmed.errors, QStringList());
    const ParResult written = parOk(par, ctx);
    QVERIFY(written.done);
    QCOMPARE(written.errors, QStringList());
    QCOMPARE(rec.messages, QStringList());

    std::istringstream answers("y\ny\ny\n");
    std::ostringstream console;
    QCOMPARE(engine::runTamsell(answers, console, dir.path().toStdString()), 0);
    QVERIFY(QFile::exists(dir.filePath("qtI100_01.txt")));

    CQTLIntDlg graphs(rec, nullptr, QDir(dir.path()));
    QCOMPARE(rec.messages, QStringList());
    QVERIFY(graphs.curves());
    QCOMPARE(graphs.curves()->nRep, 2);
    QCOMPARE(graphs.xAxisEnd(), QStringLiteral("100"));
    graphs.setShowAverage(true);
    QImage img(600, 400, QImage::Format_RGB32);
    {
      QPainter p(&img);
      paintPosterior(p, img.size(), graphs.plot()->view(), Qt::white);
    }
    int blue = 0;
    for (int y = 100; y <= 360; ++y)
      for (int x = 41; x < 560; ++x) blue += img.pixelColor(x, y) == QColor(0, 0, 255);
    QVERIFY(blue > 100);  // the average curve runs along the whole chromosome

    CMarkovDlg chains(rec, nullptr, QDir(dir.path()));
    chains.setFileName(QStringLiteral("mix_00M1"));
    QVERIFY2(chains.state().loaded, qPrintable(chains.state().loadError));
    QCOMPARE(int(chains.state().file.samples.size()), 100);
    chains.chooseParam(ChainParam::residualVariance);
    QCOMPARE(int(chains.plot()->view().trace.value.size()), 100);

    // The results view reads the same folder through the report library.
    CResultsDlg* results = graphs.showResults();
    QVERIFY2(results->message().isEmpty(), qPrintable(results->message()));
    QVERIFY(results->verdictText().startsWith("Convergence: "));
    // The files of one real run agree with its settings and with each other.
    QVERIFY2(results->mixedWarning().isEmpty(), qPrintable(results->mixedWarning()));
    QVERIFY(results->numberTable()->rowCount() > 0);
    QCOMPARE(results->regionTable()->rowCount(), int(results->shownReport().regions.size()));
    rec.fileAnswers << dir.filePath("report");
    results->saveReport();
    QVERIFY(QFile::exists(dir.filePath("report/report.html")));
    QVERIFY(QFile::exists(dir.filePath("report/qtl.tsv")));
#endif
  }

  // A trial's design through the front end: the analysis dialog takes the
  // covariate file, the engine draws its effects, the results view lists them.
  void covariateFileFromDialogToResultsView() {
#ifndef VELLAMY_E2E
    QSKIP("the simulator and engine libraries are not part of this build");
#else
    QTemporaryDir dir;
    RecordingPrompter rec;
    simulateInto(dir, rec);
    if (QTest::currentTestFailed()) return;
    {
      // A block of three levels and a number, one value missing.
      QFile cov(dir.filePath("design.txt"));
      QVERIFY(cov.open(QIODevice::WriteOnly));
      cov.write("block dose\n");
      for (int i = 0; i < 120; ++i)
        cov.write(i == 7 ? "b NA\n"
                         : QStringLiteral("%1 %2\n").arg(QChar('a' + i % 3)).arg(i % 5).toLatin1());
    }
    ParState par;
    ParEnable en;
    const ParCtx ctx{QDir(dir.path()), nullptr, rec};
    QCOMPARE(parOpen(par, en, ctx).errors, QStringList());
    par.set.nMeta = 2;
    par.set.burnIn = 100;
    par.set.nIter = 1000;
    par.set.thin = 10;
    par.curVar = 0.3;
    const ParResult confirmed = parConfirm(par, ctx);
    QVERIFY(confirmed.done);
    QCOMPARE(confirmed.errors, QStringList());
    rec.fileAnswers << dir.filePath("design.txt");
    const ParResult taken = parBrowseCovariates(par, ctx);
    QVERIFY(taken.done);
    QCOMPARE(taken.errors, QStringList());
    const ParResult written = parOk(par, ctx);
    QVERIFY(written.done);
    QCOMPARE(written.errors, QStringList());
    QCOMPARE(rec.messages, QStringList());

    std::istringstream answers("y\ny\ny\n");
    std::ostringstream console;
    QCOMPARE(engine::runTamsell(answers, console, dir.path().toStdString()), 0);
    QVERIFY(QString::fromStdString(console.str()).contains("left out"));

    CResultsDlg results(rec, nullptr, QDir(dir.path()));
    QVERIFY2(results.message().isEmpty(), qPrintable(results.message()));
    QVERIFY(results.covariatesShown());
    QTableWidget* t = results.covariateTable();
    QCOMPARE(t->rowCount(), 3);
    const QStringList names = {"block", "block", "dose"};
    const QStringList levels = {"b", "c", "-"};
    for (int r = 0; r < 3; ++r) {
      QCOMPARE(t->item(r, 0)->text(), names[r]);
      QCOMPARE(t->item(r, 1)->text(), levels[r]);
      bool ok = false;
      const double mean = t->item(r, 2)->text().toDouble(&ok);
      QVERIFY(ok);
      QVERIFY(t->item(r, 3)->text().toDouble(&ok) > 0 && ok);
      const QStringList ends = t->item(r, 4)->text().split(" - ");
      QCOMPARE(ends.size(), 2);
      QVERIFY(ends[0].toDouble() <= mean && mean <= ends[1].toDouble());
    }
#endif
  }
};

QTEST_MAIN(EndToEndTest)
#include "EndToEnd_test.moc"
