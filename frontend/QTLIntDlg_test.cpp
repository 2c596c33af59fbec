// The posterior graphs dialog: enabling rules, loading, drawing and saving.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "PlotGeometry.h"
#include "PosteriorPlot.h"
#include "Prompt.h"
#include "QTLIntDlg.h"

namespace {

// QVERIFY in a helper returns from this function only, so the calling test goes on after a failed
// open; the failure is still recorded.
void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// Two chromosomes (100 and 60 cM), R replications, 2 cM bins; the QTL model
// letter as given.
QByteArray analysisFile(int nMeta, char model = 'r') {
  // Only model 'r' adds the f and g lines after the model letter. The meta-iteration count sets
  // the number of replications, and Map_resolution 2 gives 2 cM bins.
  return QByteArray(
             "genome_File genome.txt\nf1_marker_File f1.txt\nDH_marker_File markers.txt\n"
             "DH_trait_File pheno.txt\npedigree_File pedigree.txt\n"
             "Type_of_inbred_crosses 4\n"
             "Type_of_MCMC(1_M-H/2_Gibbs_sampling) 1\n"
             "a 0.1\nb 20\nc 0.5\nd 2\ne 0.1\n"
             "QTL_model_(r/f:_random_Vs_fixed) ") +
         model + (model == 'r' ? "\nf 2\ng 0.1\n" : "\n") +
         "Variable_QTL_number_(y/n) y\nh p\ni 2\n"
         "Variable_Allele_number_(y/n) n\n"
         "Number_Of_Chromosomes 2\n__Length_of__Chromosomes 100 60\n"
         "__Number_of_mrks_per_chr 16 12\n__Putative_QTLs_on_each_chr 1 0\n"
         "__Priors_for_QTL_Position 50\n__Priors_for_allele_number 4\n"
         "__Priors_for_Additive_variance 0.2\n"
         "o y\ns y\nm n\nx y\nSave_100th_MCMC_means->MCerrFile(y/n) n\n"
         "Type_of_analysis_(e_g___1_1_0) 0 1 0\n"
         "Number_of_meta_iterations " +
         QByteArray::number(nMeta) +
         "\nb 100\nt 10000\nn 10\nr 100\nMap_resolution_(bin_in_cM) 2\nSeed 289186\n";
}

// Intensity file of a 100 cM chromosome: replication r holds (r + 1) * j in bin j.
QByteArray intensityFile(int nRep) {
  // The header has 50 labels (1cM, 3cM .. 99cM), one per 2 cM bin. Every row has type 1 and values
  // (r + 1) * j, so replication 1 peaks at 49, replication 3 at 147, and the mean row 2j at 98.
  QByteArray t = " aType";
  for (int x = 1; x <= 99; x += 2) t += "  " + QByteArray::number(x) + "cM";
  t += "\n";
  for (int r = 0; r < nRep; ++r) {
    t += "     1";
    for (int j = 0; j < 50; ++j) t += "  " + QByteArray::number((r + 1) * j);
    t += "\n";
  }
  return t;
}

// QColor::rgb() always reports an opaque alpha, so only red, green and blue decide the match.
bool isColour(const QImage& img, int x, int y, const QColor& c) {
  return img.pixelColor(x, y).rgb() == c.rgb();
}

}  // namespace

class QTLIntDlgTest : public QObject {
  Q_OBJECT

 private slots:
  // Each expected string gives, as 0 or 1, the enabling of the chromosome controls, replication
  // controls, variance kind, show-all and show-average. The rows show the following: a single
  // chromosome or replication disables its controls; fixed effects disable the variance kind; an
  // uppercase 'R' still counts as random; each shown box disables the other box and the
  // replication controls.
  void enablingRules_data() {
    QTest::addColumn<int>("nChr");
    QTest::addColumn<int>("nRep");
    QTest::addColumn<char>("model");
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<bool>("showAverage");
    QTest::addColumn<QString>("enabled");  // chr rep var all avg, as 0/1
    QTest::newRow("one of each, fixed effects") << 1 << 1 << 'f' << false << false << "00011";
    QTest::newRow("several, random") << 2 << 3 << 'r' << false << false << "11111";
    QTest::newRow("all shown") << 2 << 3 << 'r' << true << false << "10110";
    QTest::newRow("average shown") << 2 << 3 << 'R' << false << true << "10101";
  }

  // The state is built directly, without files, so only the rules of graphEnabling are under test.
  // In every row the intensity kind is enabled and the allele kind is not.
  void enablingRules() {
    QFETCH(int, nChr);
    QFETCH(int, nRep);
    QFETCH(char, model);
    QFETCH(bool, showAll);
    QFETCH(bool, showAverage);
    QFETCH(QString, enabled);
    GraphState s;
    s.haveSummary = true;
    s.summary.nChr = nChr;
    s.summary.chrLen.assign(nChr, 100);
    s.summary.nMeta = nRep;
    s.summary.binWidth = 2;
    s.summary.qtlModel = model;
    graphShowAll(s, showAll);
    graphShowAverage(s, showAverage);
    const GraphEnabling e = graphEnabling(s);
    const QString got = QString("%1%2%3%4%5")
                            .arg(int(e.chrControls))
                            .arg(int(e.repControls))
                            .arg(int(e.varianceKind))
                            .arg(int(e.showAll))
                            .arg(int(e.showAverage));
    QCOMPARE(got, enabled);
    QVERIFY(e.intensityKind && !e.alleleKind);
  }

  // The dialog reads both files from the temporary directory when it is built; rec collects the
  // messages it would show, so an empty list means both files loaded.
  void checkBoxesExcludeEachOtherInTheDialog() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(3));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(3));
    RecordingPrompter rec;
    CQTLIntDlg dlg(nullptr, QDir(dir.path()));
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(dlg.enabling().repControls);
    dlg.setShowAll(true);
    QVERIFY(!dlg.enabling().showAverage && !dlg.enabling().repControls);
    QCOMPARE(dlg.plot()->view().mode, PosteriorView::Mode::all);
    dlg.setShowAll(false);
    QVERIFY(dlg.enabling().showAverage && dlg.enabling().repControls);
    // Switching show-all off first matters: with it on, show-average is disabled.
    dlg.setShowAverage(true);
    QVERIFY(!dlg.enabling().showAll);
    QCOMPARE(dlg.plot()->view().mode, PosteriorView::Mode::average);
    QCOMPARE(dlg.yAxisTop(), QStringLiteral("100"));  // the average is 2j: largest 98
  }

  void loadsAndShowsTheAxisFields() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(3));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(3));
    RecordingPrompter rec;
    CQTLIntDlg dlg(nullptr, QDir(dir.path()));
    QVERIFY(dlg.curves());
    QCOMPARE(dlg.curves()->nRep, 3);
    QCOMPARE(dlg.xAxisEnd(), QStringLiteral("100"));
    QCOMPARE(dlg.yAxisTop(), QStringLiteral("60"));  // replication 1: largest 49
    // The state counts replications from 1, so the last of three is 3.
    dlg.navRep(Nav::last);
    QCOMPARE(dlg.state().rep, 3);
    QCOMPARE(dlg.yAxisTop(), QStringLiteral("100"));  // 147
  }

  // A missing posterior file is reported when the dialog loads and again on each new chromosome or
  // kind. Painting, toggling show-all or stepping replications adds no message.
  void missingPosteriorFileIsReportedOncePerChoice() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(2));
    RecordingPrompter rec;
    CQTLIntDlg dlg(nullptr, QDir(dir.path()));
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Unable to open the posterior file!")});
    QCOMPARE(rec.captions.value(0), QStringLiteral("Error Message"));
    QVERIFY(!dlg.curves());
    // With no curves paintPosterior draws only the axes, and this repaint must not add a message.
    dlg.resize(600, 400);
    dlg.show();
    dlg.plot()->repaint();
    dlg.setShowAll(true);
    dlg.navRep(Nav::next);
    QCOMPARE(rec.messages.size(), 1);
    dlg.navChr(Nav::next);
    QCOMPARE(rec.messages.size(), 2);
    dlg.chooseKind(GraphKind::variance);
    QCOMPARE(rec.messages.size(), 3);
  }

  // With no analysis file there is no summary, so every choice stays disabled.
  void missingAnalysisFileLeavesNothingToChoose() {
    QTemporaryDir dir;
    RecordingPrompter rec;
    CQTLIntDlg dlg(nullptr, QDir(dir.path()));
    QCOMPARE(rec.messages,
             QStringList{QStringLiteral("The analysis parameter file is not found: multAl_in.txt!")});
    const GraphEnabling e = dlg.enabling();
    QVERIFY(!e.chrControls && !e.repControls && !e.intensityKind && !e.showAll);
  }

  // Under fixed effects the variance choice is refused silently: the kind stays intensity and no
  // message appears.
  void varianceChoiceOnlyWithRandomEffects() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(1, 'f'));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(1));
    RecordingPrompter rec;
    CQTLIntDlg dlg(nullptr, QDir(dir.path()));
    dlg.chooseKind(GraphKind::variance);
    QCOMPARE(dlg.state().kind, GraphKind::intensity);
    QVERIFY(rec.messages.isEmpty());
  }

  // Builds the curves directly and paints onto a 600x400 image, so every expected pixel follows
  // from posteriorFrame and the mappings alone.
  void drawsAxesAndCurveOnTheFormulasPixels() {
    // Bin j holds j: at x = 51 the smoothed value is (24 + 25 + 25) / 3.
    PosteriorRows rows;
    rows.nLabels = 50;
    rows.type = {1};
    rows.values.assign(1, std::vector<double>(50));
    for (int j = 0; j < 50; ++j) rows.values[0][j] = j;
    const PosteriorCurves c = buildCurves(rows, 100, 2, false);
    PosteriorView v;
    v.curves = &c;
    QImage img(600, 400, QImage::Format_RGB32);
    QPainter p(&img);
    const int top = paintPosterior(p, img.size(), v, Qt::white);
    p.end();
    // The largest value is 49, and axisTop rounds it up to 60.
    QCOMPARE(top, 60);
    // Axes: x axis at 9H/10 = 360 from W/15 = 40 to 14W/15 = 560; y axis up to 5H/20 = 100.
    QVERIFY(isColour(img, 300, 360, Qt::black));
    QVERIFY(isColour(img, 559, 360, Qt::black));
    QVERIFY(isColour(img, 40, 101, Qt::black));
    QVERIFY(isColour(img, 40, 250, Qt::black));
    // A point inside the plot but away from the curve keeps the background colour.
    QVERIFY(isColour(img, 300, 250, Qt::white));
    // x pixel 40 + 51 * 520 / 100 = 305; y pixel 360 - trunc(260 * 24.667 / 60) = 254.
    QCOMPARE(posteriorX(posteriorFrame(600, 400), 51, 100), 305);
    // The curve is red, the colour paintPosterior gives one replication's curve, and y = 250 lies
    // four pixels above it.
    QVERIFY(isColour(img, 305, 254, Qt::red));
    QVERIFY(!isColour(img, 305, 250, Qt::red));
  }

  // The three answers are used in turn: the .png and .svg files are written, and the .bmp one is
  // refused with a single message. The PNG has the plot widget's size.
  void savesPngAndSvg() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(3));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(3));
    RecordingPrompter rec;
    CQTLIntDlg dlg(nullptr, QDir(dir.path()));
    dlg.resize(800, 500);
    dlg.setShowAll(true);
    rec.fileAnswers = QStringList{dir.filePath("graph.png"), dir.filePath("graph.svg"),
                                  dir.filePath("graph.bmp")};
    dlg.saveImage();
    dlg.saveImage();
    dlg.saveImage();
    QImage png(dir.filePath("graph.png"));
    QVERIFY(!png.isNull());
    QCOMPARE(png.size(), dlg.plot()->size());
    QFile svg(dir.filePath("graph.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Save the image as a .png or .svg file!")});
  }
};

QTEST_MAIN(QTLIntDlgTest)
#include "QTLIntDlg_test.moc"
