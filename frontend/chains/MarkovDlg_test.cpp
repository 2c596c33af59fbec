// The Markov chain viewer: choices from the analysis file and the chain
// file, and the plotted trace.
#include "MarkovDlg.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "ChainPlot.h"
#include "Prompt.h"

namespace {

// QVERIFY returns only from this helper, so a file that cannot be opened records a failure and
// skips the write, but the calling test keeps running.
void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// Fixed QTL effects and a sampled number of alleles, two QTL.
const QByteArray kAnalysis =
    "genome_File genome.txt\nf1_marker_File f1.txt\nDH_marker_File markers.txt\n"
    "DH_trait_File pheno.txt\npedigree_File pedigree.txt\nType_of_inbred_crosses 4\n"
    "Type_of_MCMC(1_M-H/2_Gibbs_sampling) 1\na 0.1\nb 20\nc 0.5\nd 2\ne 0.1\n"
    "QTL_model_(r/f:_random_Vs_fixed) f\n"
    "Variable_QTL_number_(y/n) n\n"
    "Variable_Allele_number_(y/n) y\nh u\n"
    "Number_Of_Chromosomes 1\n__Length_of__Chromosomes 100\n__Number_of_mrks_per_chr 16\n"
    "__Putative_QTLs_on_each_chr 2\n__Priors_for_QTL_Position 20 60\n"
    "__Priors_for_allele_number 4 4\n__Priors_for_Additive_variance 0.2 0.2\n"
    "o y\ns y\nm n\nx y\nSave_100th_MCMC_means->MCerrFile(y/n) n\nt 1 1 0\n"
    "Number_of_meta_iterations 1\nb 100\nt 10000\nn 10\nr 100\nbin 2\nSeed 289186\n";

// Analysis without QTL, one residual variance, two families: family 1's mean
// runs 1, 2, 3, 4, 5.
const QByteArray kChain =
    "    logL    Var(e)    MuF_01    MuF_02\n"
    "  -10.00    0.5000    1.0000    7.0000\n"
    "  -10.00    0.5000    2.0000    7.0000\n"
    "  -10.00    0.5000    3.0000    7.0000\n"
    "  -10.00    0.5000    4.0000    7.0000\n"
    "  -10.00    0.5000    5.0000    7.0000\n";

}  // namespace

// Each private slot is a QtTest test function. A slot whose name ends in _data supplies the rows
// for the test of the same name without that suffix.
class MarkovDlgTest : public QObject {
  Q_OBJECT

 private slots:
  // Only the analysis file is written, so the viewer works from its settings with nothing loaded.
  // The fixed QTL model turns the QTL variance off, and the sampled allele number turns that
  // choice on. The default family mean gets 30 chains, so navigation is on. The QTL position has
  // one chain per QTL, two here. The residual variance has a single chain, so navigation turns
  // off.
  void openingFollowsTheAnalysisFile() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), kAnalysis);
    RecordingPrompter rec;
    CMarkovDlg dlg(rec, nullptr, QDir(dir.path()));
    // No chain file lies in the folder, so the opening keeps its default name.
    QCOMPARE(dlg.state().fileName, QStringLiteral("mix_00M1"));  // meta-run 1
    QCOMPARE(dlg.state().settings.nQTL, 2);
    QVERIFY(!dlg.paramEnabled(ChainParam::qtlVariance));
    QVERIFY(dlg.paramEnabled(ChainParam::alleleNumber));
    QVERIFY(dlg.navEnabled());
    dlg.chooseParam(ChainParam::qtlPosition);
    QCOMPARE(dlg.state().nChains, 2);
    dlg.chooseParam(ChainParam::residualVariance);
    QVERIFY(!dlg.navEnabled());
    // The RecordingPrompter would have collected any message box, so an empty list shows that
    // nothing was reported.
    QVERIFY(rec.messages.isEmpty());  // the viewer reports nothing in a box
  }

  void openingPicksTheFirstChainFileOfTheFolder_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("opened");
    // Sorted by name, mix_00M0 is met first and held, then mix_00M1 replaces it and ends the
    // search, so mix_01M1 is never reached.
    QTest::newRow("QTL analysis first")
        << QStringList{"mix_00M0.txt", "mix_01M1.txt", "mix_00M1.txt"} << "mix_00M1";
    // Neither name ends in M1, so the first by sorted name, mix_01M0, is kept.
    QTest::newRow("only without QTL") << QStringList{"mix_02M0.txt", "mix_01M0.txt"} << "mix_01M0";
    // With no chain file the opening keeps its default mix_00M1.
    QTest::newRow("none") << QStringList{} << "mix_00M1";
  }
  void openingPicksTheFirstChainFileOfTheFolder() {
    QFETCH(QStringList, files);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    for (const QString& f : files) writeFile(dir.filePath(f), kChain);
    // markovOpening is driven here without a dialog, and the folder holds no analysis file.
    QCOMPARE(markovOpening(dir.path()).fileName, opened);
  }

  // The chain file holds no QTL columns, only two family means, so once it is loaded the file's
  // contents override the analysis settings. The QTL position turns off, family 1's trace is 1..5,
  // and the next chain is family 2, which is flat at 7.
  void loadsAChainFileAndPlotsTheChosenChain() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), kAnalysis);
    writeFile(dir.filePath("mix_00M0.txt"), kChain);
    RecordingPrompter rec;
    // browse takes its path from this queue in place of a real file dialog.
    rec.fileAnswers << dir.filePath("mix_00M0.txt");
    CMarkovDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.browse();
    QVERIFY(dlg.state().loaded);
    QCOMPARE(dlg.state().fileName, QStringLiteral("mix_00M0"));
    QCOMPARE(dlg.state().param, ChainParam::familyMean);
    QCOMPARE(dlg.state().nChains, 2);
    QVERIFY(!dlg.paramEnabled(ChainParam::qtlPosition));
    QCOMPARE(dlg.plot()->view().trace.value, (std::vector<double>{1, 2, 3, 4, 5}));
    dlg.navigateChain(Nav::next);
    QCOMPARE(dlg.plot()->view().trace.value, (std::vector<double>(5, 7.0)));
    // A name with no file behind it unloads the old file rather than keeping it, so the plotted
    // trace becomes empty.
    dlg.setFileName(QStringLiteral("nosuch"));
    QVERIFY(!dlg.state().loaded);
    QVERIFY(dlg.plot()->view().trace.value.empty());
  }

  // An imported trait, shifted by 10 and scaled by 2 on its way in: the
  // viewer shows its family means and variances in the trait's own units.
  void importedTraitIsShownInItsOwnUnits() {
    // The expected means follow (value − 10) / 2, for example (1 − 10) / 2 = −4.5. The residual
    // variance 0.5 is divided by the scale twice: 0.5 / 2 / 2 = 0.125.
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), kAnalysis);
    writeFile(dir.filePath("mix_00M0.txt"), kChain);
    writeFile(dir.filePath("import_names.txt"),
              "Trait angle\nTrait_scale 2\nTrait_shift 10\nFounder 0 A\nFounder 1 B\n");
    RecordingPrompter rec;
    CMarkovDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.setFileName("mix_00M0");
    // The load error is printed when the load fails, to name the cause.
    QVERIFY2(dlg.state().loaded, qPrintable(dlg.state().loadError));
    QCOMPARE(dlg.plot()->view().trace.value, (std::vector<double>{-4.5, -4, -3.5, -3, -2.5}));
    QVERIFY(dlg.plot()->view().caption.endsWith(QStringLiteral(", in units of angle")));
    dlg.chooseParam(ChainParam::residualVariance);
    QCOMPARE(dlg.plot()->view().trace.value, (std::vector<double>(5, 0.125)));
    QVERIFY(dlg.plot()->view().caption.endsWith(QStringLiteral(", in squared units of angle")));

    // A broken names file is named; the engine's numbers are shown.
    writeFile(dir.filePath("import_names.txt"), "Trait angle\n");
    // A fresh dialog reads the names file again. The file now lacks the scale and the shift, so it
    // is not used and the engine's own values 1..5 are plotted.
    CMarkovDlg plain(rec, nullptr, QDir(dir.path()));
    plain.setFileName("mix_00M0");
    QCOMPARE(plain.plot()->view().trace.value, (std::vector<double>{1, 2, 3, 4, 5}));
    QVERIFY(plain.state().namesProblem.contains("import_names.txt: needs the entries"));
    // The problem is appended to the caption after a line break, so the caption ends with it.
    QVERIFY(markovCaption(plain.state()).endsWith(plain.state().namesProblem));
  }

  // The dialog must be shown for focus and key events to reach the box. selectAll lets the typed
  // name replace the default text. Return must load the file without accepting the dialog, so the
  // dialog stays visible with result 0.
  void typedNameAndReturnLoadsWithoutClosing() {
    QTemporaryDir dir;
    writeFile(dir.filePath("mix_00M0.txt"), kChain);
    RecordingPrompter rec;
    CMarkovDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.show();
    QLineEdit* box = dlg.fileNameBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "mix_00M0");
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(dlg.state().loaded);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), 0);
  }

  // Every value is 2, so the value range is flat and the running mean lies on the trace. The trace
  // colour must still be found within two pixels of where value 2 maps at the middle column, so it
  // is drawn on top of the mean.
  void stuckChainShowsAsTheTraceOverItsMean() {
    ChainView v;
    v.trace.sample = {1, 2, 3, 4, 5};
    v.trace.value = {2, 2, 2, 2, 2};
    v.nSamples = 5;
    QImage img(600, 400, QImage::Format_RGB32);
    QPainter p(&img);
    paintChain(p, img.size(), v, Qt::white);
    p.end();
    const int y = static_cast<int>(std::lround(chainMapping(v, img.size()).y(2)));
    bool trace = false;
    for (int dy = -2; dy <= 2; ++dy) trace = trace || img.pixelColor(300, y + dy) == kTraceColour;
    QVERIFY(trace);
  }

  // The rows cover ranges that straddle 0, lie wholly below it, span four orders of size, collapse
  // to one value, and have tiny or awkward spreads.
  void yTicksStayOnTheAxis_data() {
    QTest::addColumn<std::vector<double>>("values");
    QTest::newRow("allele effects around 0") << std::vector<double>{-0.23, 0.41, 0.05};
    QTest::newRow("negative only") << std::vector<double>{-3.7, -0.2};
    QTest::newRow("wide") << std::vector<double>{-0.013, 97.2};
    QTest::newRow("flat") << std::vector<double>{1.5, 1.5};
    QTest::newRow("tiny spread") << std::vector<double>{1e-4, 3.3e-4};
    QTest::newRow("just over a step") << std::vector<double>{-1.01, 1.26};
  }
  // For each range, at least two ticks must exist, the outer ticks must equal the axis limits,
  // each tick must map inside the frame, and each value must lie within the axis. A failing tick
  // is printed by its value.
  void yTicksStayOnTheAxis() {
    QFETCH(std::vector<double>, values);
    ChainView v;
    for (size_t i = 0; i < values.size(); ++i) {
      v.trace.sample.push_back(double(i + 1));
      v.trace.value.push_back(values[i]);
    }
    v.nSamples = int(values.size());
    const ChainMapping m = chainMapping(v, QSize(600, 400));
    QVERIFY(m.yTicks.size() >= 2);
    QCOMPARE(m.yTicks.front(), m.y.lo);
    QCOMPARE(m.yTicks.back(), m.y.hi);
    for (double t : m.yTicks) {
      const long py = std::lround(m.y(t));
      QVERIFY2(py >= m.frame.top && py <= m.frame.base, qPrintable(QString::number(t)));
    }
    for (double x : values) QVERIFY(x >= m.y.lo && x <= m.y.hi);
  }

  // The file holds Sig(q) = 0.5 and 0.3, and the plotted variance must be their squares, 0.25 and
  // 0.09. A tolerance is used because 0.3 × 0.3 is not exactly 0.09 in double precision. No
  // analysis file is written, and the choice is enabled by the loaded file's QTL column.
  void qtlVarianceIsTheSquareOfSigQ() {
    QTemporaryDir dir;
    // One QTL, random effects, one residual variance, two founders.
    writeFile(
        dir.filePath("mix_00M1.txt"),
        "    logL       QTL       Chr     qDist    Sig(q)    Var(e)    AV_P01    AV_P02\n"
        "  -10.00         1         1     20.00    0.5000    0.4000    0.1000   -0.1000         1\n"
        "  -10.00         1         1     21.00    0.3000    0.4000    0.1000   -0.1000         "
        "1\n");
    RecordingPrompter rec;
    CMarkovDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.setFileName("mix_00M1");
    QVERIFY2(dlg.state().loaded, qPrintable(dlg.state().loadError));
    dlg.chooseParam(ChainParam::qtlVariance);
    const std::vector<double>& got = dlg.plot()->view().trace.value;
    QCOMPARE(got.size(), size_t(2));
    QVERIFY(qAbs(got[0] - 0.25) < 1e-12 && qAbs(got[1] - 0.09) < 1e-12);
    QVERIFY(dlg.plot()->view().caption.contains("variance"));
  }

  // A browsed title of 13 characters must be taken whole, with no length message recorded and no
  // shortening of the name.
  void browsedLongNameIsKeptWhole() {
    QTemporaryDir dir;
    writeFile(dir.filePath("mix_00M0.txt"), kChain);
    writeFile(dir.filePath("mix_00M0_long.txt"), kChain);
    RecordingPrompter rec;
    rec.fileAnswers << dir.filePath("mix_00M0_long.txt");
    CMarkovDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.setFileName("mix_00M0");
    dlg.browse();
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(dlg.state().fileName, QStringLiteral("mix_00M0_long"));
    QVERIFY(dlg.state().loaded);
  }

  void plottedTraceOfAKnownFile() {
    ChainView v;
    v.trace.sample = {1, 2, 3, 4, 5};
    v.trace.value = {1, 2, 3, 4, 5};
    v.nSamples = 5;
    QImage img(600, 400, QImage::Format_RGB32);
    QPainter p(&img);
    paintChain(p, img.size(), v, Qt::white);
    p.end();
    // Axes: x axis at 17H/20 = 340 from 40 to 560, y axis up to 4H/20 = 80.
    QVERIFY(img.pixelColor(300, 340) == QColor(Qt::black));
    // The pixel just below the top of the y axis at x = 40 is checked.
    QVERIFY(img.pixelColor(40, 81) == QColor(Qt::black));
    // Samples 1..5 span 40..560 and values 1..5 span 340..80: sample 3 lies at
    // (300, 210); its running mean 2 at (300, 275).
    QVERIFY(img.pixelColor(300, 210) == kTraceColour);
    QVERIFY(img.pixelColor(300, 275) == kMeanColour);
    // The point midway between the trace and the mean is background, so neither line is drawn
    // thick or filled down to the other.
    QVERIFY(img.pixelColor(300, 240) == QColor(Qt::white));
  }
};

// QTEST_MAIN supplies main(). The class with Q_OBJECT is declared in this .cpp, so the generated
// .moc is included after it.
QTEST_MAIN(MarkovDlgTest)
#include "MarkovDlg_test.moc"
