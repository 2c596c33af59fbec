// The Markov chain viewer: choices from the analysis file and the chain
// file, and the plotted trace.
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "ChainPlot.h"
#include "MarkovDlg.h"
#include "Prompt.h"

namespace {

// A failed open makes QVERIFY record the failure and return from this helper only; the calling
// test then carries on.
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

class MarkovDlgTest : public QObject {
  Q_OBJECT

 private slots:
  // With kAnalysis, fixed QTL effects disable the QTL variance, and a variable allele number
  // enables the allele-number choice. Choosing QTL position gives one chain per QTL (two here).
  // Residual variance has a single chain, so navigation turns off.
  void openingFollowsTheAnalysisFile() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), kAnalysis);
    RecordingPrompter rec;
    CMarkovDlg dlg(nullptr, QDir(dir.path()));
    QCOMPARE(dlg.state().fileName, QStringLiteral("mix_01M1"));
    QCOMPARE(dlg.state().nQtl, 2);
    QVERIFY(!dlg.paramEnabled(ChainParam::qtlVariance));
    QVERIFY(dlg.paramEnabled(ChainParam::alleleNumber));
    QVERIFY(dlg.navEnabled());
    dlg.chooseParam(ChainParam::qtlPosition);
    QCOMPARE(dlg.state().nChains, 2);
    dlg.chooseParam(ChainParam::residualVariance);
    QVERIFY(!dlg.navEnabled());
    QVERIFY(rec.messages.isEmpty());  // the viewer reports nothing in a box
  }

  // browse takes the file name queued in the recorder. A chain file with no QTL columns disables
  // the QTL choices and opens on the family mean: two families give two chains, the second of
  // which is a constant 7. A name that does not exist clears both the loaded state and the trace.
  void loadsAChainFileAndPlotsTheChosenChain() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), kAnalysis);
    writeFile(dir.filePath("mix_00M0.txt"), kChain);
    RecordingPrompter rec;
    rec.fileAnswers << dir.filePath("mix_00M0.txt");
    CMarkovDlg dlg(nullptr, QDir(dir.path()));
    dlg.browse();
    QVERIFY(dlg.state().loaded);
    QCOMPARE(dlg.state().fileName, QStringLiteral("mix_00M0"));
    QCOMPARE(dlg.state().param, ChainParam::familyMean);
    QCOMPARE(dlg.state().nChains, 2);
    QVERIFY(!dlg.paramEnabled(ChainParam::qtlPosition));
    QCOMPARE(dlg.plot()->view().trace.value, (std::vector<double>{1, 2, 3, 4, 5}));
    dlg.navigateChain(Nav::next);
    QCOMPARE(dlg.plot()->view().trace.value, (std::vector<double>(5, 7.0)));
    dlg.setFileName(QStringLiteral("nosuch"));
    QVERIFY(!dlg.state().loaded);
    QVERIFY(dlg.plot()->view().trace.value.empty());
  }

  // Typing a name and pressing Return should load the chain; the dialog stays shown with result 0,
  // so Return did not accept it.
  void typedNameAndReturnLoadsWithoutClosing() {
    QTemporaryDir dir;
    writeFile(dir.filePath("mix_00M0.txt"), kChain);
    RecordingPrompter rec;
    CMarkovDlg dlg(nullptr, QDir(dir.path()));
    // The dialog is shown so that focus and key events reach the line edit.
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

  // Paints a five-point trace into a 600 by 400 image and checks pixel colours at positions
  // computed from the plot's layout.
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
    // Row 81 lies just below the top end of the y axis at 80, so it is still on the axis.
    QVERIFY(img.pixelColor(40, 81) == QColor(Qt::black));
    // Samples 1..5 span 40..560 and values 1..5 span 340..80: sample 3 lies at
    // (300, 210); its running mean 2 at (300, 275).
    QVERIFY(img.pixelColor(300, 210) == kTraceColour);
    QVERIFY(img.pixelColor(300, 275) == kMeanColour);
    // A point between the trace and the running mean keeps the background colour, so neither line
    // fills the area between them.
    QVERIFY(img.pixelColor(300, 240) == QColor(Qt::white));
  }
};

// QTEST_MAIN creates the application and runs each private slot as a test.
QTEST_MAIN(MarkovDlgTest)
#include "MarkovDlg_test.moc"
