// The posterior graphs dialog: enabling rules, loading, drawing and saving.
#include "QTLIntDlg.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <sstream>

#include "Folders.h"
#include "GenomeDlg.h"
#include "PlotGeometry.h"
#include "PosteriorPlot.h"
#include "Prompt.h"
#include "ResultsTestFiles.h"

namespace {

// QVERIFY in this helper records a failed open and returns from the helper only, so the calling
// test goes on with the file missing.
void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// Two chromosomes (100 and 60 cM), R replications of the multi-allelic
// analysis, 2 cM bins; the QTL model letter as given.
QByteArray analysisFile(int nMeta, char model = 'r') {
  return resultsAnalysisFile(nMeta, model, "0 1 0");
}

// The genome file of analysisFile: 16 markers on chromosome 1 (0 to 15 cM,
// then 100), 12 on chromosome 2 (every 6 cM to 54, then 57 and 60).
QByteArray genomeFile() {
  QByteArray t;
  auto line = [&t](int n, int chr, int num, int pos) {
    // QString::arg fills %1 first; the next arg fills both %2 places, each at width 4. So line(16,
    // 1, 16, 100) gives "  16   1      1M_16     100", and the tests below find lines by these
    // padded pieces.
    t += QStringLiteral("%1%2   %2M%3%4\n")
             .arg(n, 4)
             .arg(chr, 4)
             .arg(num, 3, 10, QLatin1Char('_'))
             .arg(pos, 8)
             .toLatin1();
  };
  // Marker m of chromosome 1 sits at m cM for m = 0 to 14, and the sixteenth at 100, the
  // chromosome's end.
  for (int m = 0; m < 16; ++m) line(m + 1, 1, m + 1, m < 15 ? m : 100);
  const int chr2[] = {0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 57, 60};
  // Chromosome 2's markers are numbered on from 17, so the genome file holds 28 marker lines in
  // all.
  for (int m = 0; m < 12; ++m) line(17 + m, 2, m + 1, chr2[m]);
  return t + " -999\n";
}

// Intensity file of a 100 cM chromosome: replication r holds (r + 1) * j in bin j.
QByteArray intensityFile(int nRep) {
  // The header has 50 labels, 1cM to 99cM, one for each 2 cM bin. Each row starts with 1 under
  // "aType" and then holds 50 values, so replication 3's last bin holds 3 * 49 = 147.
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

bool isColour(const QImage& img, int x, int y, const QColor& c) {
  // rgb() gives the colour with alpha made opaque, so only the red, green and blue parts are
  // compared.
  return img.pixelColor(x, y).rgb() == c.rgb();
}

}  // namespace

class QTLIntDlgTest : public QObject {
  Q_OBJECT

  QTemporaryDir settingsDir;

 private slots:
  void initTestCase() {
    // The remembered export folder goes to a settings folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    // Both formats are redirected, so the test's settings land in its temporary folder whichever
    // format QSettings writes.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
  }

  void everyReplicationHasItsOwnReadableColour() {
    // The first ten never share a hue (two shades of blue, of red or of
    // purple are hard to tell apart in a legend); the greys differ in
    // lightness.
    for (int i = 0; i < 10; ++i)
      for (int j = i + 1; j < 10; ++j) {
        const QColor a = replicationColour(i), b = replicationColour(j);
        const QString pair = QString("replications %1 and %2").arg(i + 1).arg(j + 1);
        // A colour counts as grey below 0.3 saturation. A grey against a coloured one is not
        // checked; only two greys, or two coloured ones, are compared.
        const bool greyA = a.hsvSaturationF() < 0.3, greyB = b.hsvSaturationF() < 0.3;
        if (greyA && greyB) {
          QVERIFY2(std::abs(a.valueF() - b.valueF()) >= 0.35, qPrintable(pair));
        } else if (!greyA && !greyB) {
          // The hue gap is taken around the circle: hues 350 and 10 are 340 apart directly but 20
          // apart the short way, which fails the 25 degree rule.
          const int dh = std::abs(a.hsvHue() - b.hsvHue());
          QVERIFY2(std::min(dh, 360 - dh) >= 25, qPrintable(pair));
        }
      }
    // Across 100 replications, each colour must differ from the rest, keep a contrast of at least
    // 3 against white, and be neither white nor pure yellow.
    QSet<QRgb> seen;
    for (int r = 0; r < 100; ++r) {
      const QColor c = replicationColour(r);
      QVERIFY2(contrastOnWhite(c) >= 3, qPrintable(QString("replication %1").arg(r + 1)));
      seen.insert(c.rgb());
    }
    QCOMPARE(seen.size(), 100);
    QVERIFY(!seen.contains(QColor(Qt::white).rgb()));
    QVERIFY(!seen.contains(QColor(255, 255, 0).rgb()));
  }

  void replicationsComeFromTheResultFile_data() {
    QTest::addColumn<int>("nMeta");  // what multAl_in.txt asks for
    QTest::addColumn<int>("rowsInFile");
    QTest::addColumn<QString>("notice");  // a part of the line over the plot
    QTest::newRow("as asked") << 3 << 3 << "";
    QTest::newRow("fewer, run cut short") << 3 << 2 << "holds 2 of the 3 replications";
    QTest::newRow("more, settings changed")
        << 2 << 3 << "holds 3 replications, multAl_in.txt asks for 2";
    QTest::newRow("engine running") << 3 << 0 << "holds no replication";
  }
  // The replication count follows the rows in the posterior file, not nMeta, and no row box is
  // raised either way.
  void replicationsComeFromTheResultFile() {
    QFETCH(int, nMeta);
    QFETCH(int, rowsInFile);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(nMeta));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(rowsInFile));
    RecordingPrompter rec;
    CQTLIntDlg dlg(rec, nullptr, QDir(dir.path()));
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(graphRepCount(dlg.state()), rowsInFile);
    dlg.navRep(Nav::last);
    // With no rows ("engine running"), stepping to the last replication leaves it at 1.
    QCOMPARE(dlg.state().rep, std::max(rowsInFile, 1));
    if (notice.isEmpty())
      QVERIFY(dlg.noticeText().isEmpty());
    else
      QVERIFY2(dlg.noticeText().contains(notice), qPrintable(dlg.noticeText()));
    // The plot says it too when there is nothing to draw.
    QCOMPARE(dlg.plot()->view().notice, dlg.noticeText());
    // After a run the files are read again.
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(nMeta));
    // Once the file holds all nMeta rows, refresh reads it again and the notice goes away.
    dlg.refresh();
    QCOMPARE(graphRepCount(dlg.state()), nMeta);
    QVERIFY(dlg.noticeText().isEmpty());
  }

  void exportedFiguresAreWhiteTitledAndUseTheChosenFormat() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(3));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(3));
    RecordingPrompter rec;
    CQTLIntDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.resize(800, 500);
    // Replication 2 is chosen so that the exported title names it.
    dlg.navRep(Nav::next);
    // No extension typed: the chosen filter decides.
    rec.fileAnswers = QStringList{dir.filePath("drawing"), dir.filePath("picture")};
    rec.filterAnswers = QStringList{"SVG drawing (*.svg)", "PNG image (*.png)"};
    dlg.saveImage();
    dlg.saveImage();
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("drawing.png")));
    QFile svg(dir.filePath("drawing.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray svgText = svg.readAll();
    QVERIFY(svgText.contains("<svg"));
    QVERIFY(svgText.contains("Chromosome 1, replication 2: Posterior QTL intensity per 100 cM"));
    QImage png(dir.filePath("picture.png"));
    QVERIFY(!png.isNull());
    // White, not the window's grey, and the axes start near the top.
    QCOMPARE(png.pixelColor(2, 2), QColor(Qt::white));
    QCOMPARE(png.pixelColor(png.width() - 3, png.height() / 2), QColor(Qt::white));
    // The first row with any non-white pixel must lie within 20 pixels of the top of the image.
    int firstInk = -1;
    for (int y = 0; y < png.height() && firstInk < 0; ++y)
      for (int x = 0; x < png.width(); ++x)
        if (png.pixelColor(x, y) != QColor(Qt::white)) {
          firstInk = y;
          break;
        }
    QVERIFY(firstInk >= 0 && firstInk < 20);
    // The y axis reaches above a fifth of the height (the dialog's starts at a quarter).
    bool axis = false;
    // A column in the left quarter must be black both at a fifth and at half the height, which
    // shows the y axis reaches that high.
    for (int x = 0; x < png.width() / 4 && !axis; ++x)
      axis = png.pixelColor(x, png.height() / 5) == QColor(Qt::black) &&
             png.pixelColor(x, png.height() / 2) == QColor(Qt::black);
    QVERIFY(axis);
    // The next export starts in the folder of the last one.
    QCOMPARE(QDir(exportFolder()).canonicalPath(), QDir(dir.path()).canonicalPath());
    // An empty file answer writes nothing, but the folder offered to that question must still be
    // the last export's folder.
    rec.fileAnswers = QStringList{QString()};
    dlg.saveImage();
    QVERIFY(rec.fileDirs.last().startsWith(dir.path()));
  }

  void genomeViewDrawsAllChromosomesOnOneScale() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(2));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(2));
    // Chromosome 2 (60 cM): the second replication holds 70 in every bin.
    QByteArray chr2 = " aType";
    for (int x = 1; x <= 59; x += 2) chr2 += "  " + QByteArray::number(x) + "cM";
    chr2 += "\n     1";
    for (int j = 0; j < 30; ++j) chr2 += "  1";
    chr2 += "\n     1";
    for (int j = 0; j < 30; ++j) chr2 += "  70";
    chr2 += "\n";
    writeFile(dir.filePath("qtI100_02.txt"), chr2);
    writeFile(dir.filePath("genome.txt"), genomeFile());
    RecordingPrompter rec;
    CQTLIntDlg graphs(rec, nullptr, QDir(dir.path()));
    CGenomeDlg* dlg = graphs.showGenome();
    QCOMPARE(dlg->replications(), 2);
    QCOMPARE(dlg->curves().markers[0].size(), size_t(16));
    QCOMPARE(dlg->curves().markers[0].back(), 100.0);
    QCOMPARE(dlg->curves().markers[1],
             (std::vector<double>{0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 57, 60}));
    QVERIFY(dlg->noticeText().isEmpty());
    GenomeView v = dlg->plot()->view();
    QCOMPARE(genomeTop(v), 60);  // replication 1: chromosome 1's 49 sets the scale
    writeFile(dir.filePath("qtI100_02.txt"), chr2);
    dlg->chooseRep(2);
    v = dlg->plot()->view();
    // For replication 2, chromosome 1's largest 2 * 49 = 98 beats chromosome 2's 70.
    QCOMPARE(genomeTop(v), 100);  // chromosome 1's 98 sets it for both
    dlg->setAverage(true);
    // The average of replications 1 and 2 is 1.5j on chromosome 1, at most 73.5, and (1 + 70) / 2
    // = 35.5 on chromosome 2, so the top is 75.
    QCOMPARE(genomeTop(dlg->plot()->view()), 75);  // chromosome 1: 1.5j up to 73.5
    // Chromosomes follow each other left to right with a gap.
    const GenomeAxis axis = genomeAxis(dlg->curves());
    QCOMPARE(axis.length, (std::vector<int>{100, 60}));
    QCOMPARE(axis.start[0], 0.0);
    // Chromosome 2 starts past chromosome 1's 100 cM, leaving a gap, and the axis ends beyond
    // chromosome 2's last cM.
    QVERIFY(axis.start[1] > 100);
    QVERIFY(axis.total > axis.start[1] + 59);
    // A missing file is named.
    QFile::remove(dir.filePath("qtI100_02.txt"));
    dlg->refresh();
    QVERIFY(dlg->noticeText().contains("qtI100_02.txt"));
    QVERIFY(rec.messages.isEmpty());
  }

  // The marker ticks take the genome file as the engine does, against the
  // markers the analysis file declares (16 and 12); a bad file leaves the
  // ticks out with the reader's message.
  void genomeFileMarkerTicks_data() {
    QTest::addColumn<QByteArray>("genome");
    QTest::addColumn<QString>("note");
    QTest::newRow("good") << genomeFile() << QString();
    QTest::newRow("missing") << QByteArray()
                             << "No marker ticks: the genome file genome.txt cannot be opened.";
    QByteArray shortFile = genomeFile();
    shortFile.truncate(shortFile.indexOf("  28   2"));
    QTest::newRow("fewer markers than declared")
        << shortFile
        << "No marker ticks: Error in file genome.txt: the file ends before the marker number of "
           "marker line 28";
    QByteArray badPos = genomeFile();
    // A letter O takes the place of a zero in marker 16's position.
    badPos.replace("     100\n", "     1O0\n");
    QTest::newRow("bad position") << badPos
                                  << "No marker ticks: Error in file genome.txt, line 16: the "
                                     "position of marker line 16 must be a number, found \"1O0\"";
    QByteArray early = genomeFile();
    // Marker 16 is moved to chromosome 2, so chromosome 1 gets 15 of its declared 16.
    early.replace("  16   1", "  16   2");
    QTest::newRow("chromosome ends early")
        << early
        << "No marker ticks: Error in file genome.txt, line 16: chromosome 1 of the parameter "
           "file has 16 markers, but the file gives 15 before chromosome 2";
  }
  // The genome curves are loaded straight from the summary. Both chromosome vectors exist even
  // when the file is bad, and only the note about marker ticks is compared.
  void genomeFileMarkerTicks() {
    QFETCH(QByteArray, genome);
    QFETCH(QString, note);
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(1));
    if (!genome.isEmpty()) writeFile(dir.filePath("genome.txt"), genome);
    AnalysisSummary summary;
    QCOMPARE(readAnalysisSummaryFile(dir.path(), summary), QString());
    const GenomeCurves g = loadGenomeCurves(summary, dir.path(), false);
    QCOMPARE(g.markers.size(), size_t(2));
    QCOMPARE(g.notes.filter("marker ticks"), note.isEmpty() ? QStringList() : QStringList{note});
    // On any failure chromosome 1 gets no ticks at all, not the markers read before the error.
    QCOMPARE(g.markers[0].size(), note.isEmpty() ? size_t(16) : size_t(0));
  }

  void enablingRules_data() {
    QTest::addColumn<int>("nChr");
    QTest::addColumn<int>("nRep");
    QTest::addColumn<char>("model");
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<bool>("showAverage");
    QTest::addColumn<QString>("enabled");  // chr rep var all avg, as 0/1
    // One chromosome and one replication under fixed effects leave only the two check boxes
    // enabled.
    QTest::newRow("one of each, fixed effects") << 1 << 1 << 'f' << false << false << "00011";
    QTest::newRow("several, random") << 2 << 3 << 'r' << false << false << "11111";
    // Showing all replications disables the replication controls and the average box, while
    // chromosome choice stays.
    QTest::newRow("all shown") << 2 << 3 << 'r' << true << false << "10110";
    // The upper-case 'R' also enables the variance kind, as 'r' does.
    QTest::newRow("average shown") << 2 << 3 << 'R' << false << true << "10101";
  }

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
    // In each of these rows, intensity can always be chosen and allele number never.
    QVERIFY(e.intensityKind && !e.alleleKind);
  }

  void checkBoxesExcludeEachOtherInTheDialog() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(3));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(3));
    RecordingPrompter rec;
    CQTLIntDlg dlg(rec, nullptr, QDir(dir.path()));
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(dlg.enabling().repControls);
    dlg.setShowAll(true);
    // Checking "all" disables "average" and the replication controls; unchecking it restores both.
    QVERIFY(!dlg.enabling().showAverage && !dlg.enabling().repControls);
    QCOMPARE(dlg.plot()->view().mode, PosteriorView::Mode::all);
    dlg.setShowAll(false);
    QVERIFY(dlg.enabling().showAverage && dlg.enabling().repControls);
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
    CQTLIntDlg dlg(rec, nullptr, QDir(dir.path()));
    QVERIFY(dlg.curves());
    QCOMPARE(dlg.curves()->nRep, 3);
    QCOMPARE(dlg.xAxisEnd(), QStringLiteral("100"));
    QCOMPARE(dlg.yAxisTop(), QStringLiteral("60"));  // replication 1: largest 49
    dlg.navRep(Nav::last);
    QCOMPARE(dlg.state().rep, 3);
    QCOMPARE(dlg.yAxisTop(), QStringLiteral("100"));  // 147
  }

  // The same failing file raises its message once; a choice that reads another failing file raises
  // it again.
  void missingPosteriorFileIsReportedOncePerChoice() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(2));
    RecordingPrompter rec;
    CQTLIntDlg dlg(rec, nullptr, QDir(dir.path()));
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Unable to open the posterior file!")});
    QCOMPARE(rec.captions.value(0), QStringLiteral("Error Message"));
    QVERIFY(!dlg.curves());
    dlg.resize(600, 400);
    dlg.show();
    dlg.plot()->repaint();
    dlg.setShowAll(true);
    // The replications of a chromosome share one file, so stepping the replication reports nothing
    // new.
    dlg.navRep(Nav::next);
    QCOMPARE(rec.messages.size(), 1);
    dlg.navChr(Nav::next);
    QCOMPARE(rec.messages.size(), 2);
    dlg.chooseKind(GraphKind::variance);
    QCOMPARE(rec.messages.size(), 3);
  }

  void missingAnalysisFileLeavesNothingToChoose() {
    QTemporaryDir dir;
    RecordingPrompter rec;
    CQTLIntDlg dlg(rec, nullptr, QDir(dir.path()));
    QCOMPARE(
        rec.messages,
        QStringList{QStringLiteral("The analysis parameter file is not found: multAl_in.txt!")});
    const GraphEnabling e = dlg.enabling();
    // Without multAl_in.txt the dialog offers no chromosome, replication, kind or "all" choice.
    QVERIFY(!e.chrControls && !e.repControls && !e.intensityKind && !e.showAll);
  }

  void varianceChoiceOnlyWithRandomEffects() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(1, 'f'));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(1));
    RecordingPrompter rec;
    CQTLIntDlg dlg(rec, nullptr, QDir(dir.path()));
    // Under fixed effects the variance choice is ignored without a message, and intensity stays
    // chosen.
    dlg.chooseKind(GraphKind::variance);
    QCOMPARE(dlg.state().kind, GraphKind::intensity);
    QVERIFY(rec.messages.isEmpty());
  }

  void drawsAxesAndCurveOnTheFormulasPixels() {
    // Bin j holds j: at x = 51 the smoothed value is (24 + 25 + 25) / 3.
    PosteriorRows rows;
    rows.nLabels = 50;
    rows.type = {formats::kMultiAllelic};
    rows.values.assign(1, std::vector<double>(50));
    for (int j = 0; j < 50; ++j) rows.values[0][j] = j;
    // A 100 cM chromosome with 2 cM bins; bin j holds j, so the largest value is 49 and the top is
    // 60.
    const PosteriorCurves c = buildCurves(rows, 100, 2, false);
    PosteriorView v;
    v.curves = &c;
    QImage img(600, 400, QImage::Format_RGB32);
    QPainter p(&img);
    const int top = paintPosterior(p, img.size(), v, Qt::white);
    p.end();
    QCOMPARE(top, 60);
    // Axes: x axis at 9H/10 = 360 from W/15 = 40 to 14W/15 = 560; y axis up to 5H/20 = 100.
    QVERIFY(isColour(img, 300, 360, Qt::black));
    QVERIFY(isColour(img, 559, 360, Qt::black));
    QVERIFY(isColour(img, 40, 101, Qt::black));
    QVERIFY(isColour(img, 40, 250, Qt::black));
    // Inside the frame, away from the axes and the curve, the image keeps the white background.
    QVERIFY(isColour(img, 300, 250, Qt::white));
    // x pixel 40 + 51 * 520 / 100 = 305; y pixel 360 - trunc(260 * 24.667 / 60) = 254.
    QCOMPARE(posteriorX(posteriorFrame(600, 400), 51, 100), 305);
    QVERIFY(isColour(img, 305, 254, Qt::red));
    // Four pixels above the curve's point nothing is red, so the curve lies on the computed row.
    QVERIFY(!isColour(img, 305, 250, Qt::red));
  }

  void savesPngAndSvg() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(3));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(3));
    RecordingPrompter rec;
    CQTLIntDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.resize(800, 500);
    dlg.setShowAll(true);
    // The .bmp answer is refused with one message, and the .png and .svg answers are written.
    rec.fileAnswers = QStringList{dir.filePath("graph.png"), dir.filePath("graph.svg"),
                                  dir.filePath("graph.bmp")};
    dlg.saveImage();
    dlg.saveImage();
    dlg.saveImage();
    QImage png(dir.filePath("graph.png"));
    QVERIFY(!png.isNull());
    // The PNG takes the plot widget's size, not the dialog's.
    QCOMPARE(png.size(), dlg.plot()->size());
    QFile svg(dir.filePath("graph.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Save the image as a .png or .svg file!")});
  }

  void figureIsWrittenAtTheChosenSizeAndResolution() {
    QTemporaryDir dir;
    writeFile(dir.filePath("multAl_in.txt"), analysisFile(3));
    writeFile(dir.filePath("qtI100_01.txt"), intensityFile(3));
    RecordingPrompter rec;
    CQTLIntDlg dlg(rec, nullptr, QDir(dir.path()));
    dlg.resize(800, 500);
    dlg.setShowAll(true);
    rec.fileAnswers = QStringList{dir.filePath("paper.png"), dir.filePath("screen.png")};
    // 180 by 100 at 300 gives 180 / 25.4 * 300 ≈ 2126 by 1181 pixels, and 300 per inch is 11811
    // per metre. Only the first save gets this answer.
    rec.figureAnswers = {FigureSize{180, 100, 300}};
    dlg.saveImage();
    dlg.saveImage();
    QImage paper(dir.filePath("paper.png"));
    QCOMPARE(paper.size(), QSize(2126, 1181));
    QCOMPARE(paper.dotsPerMeterX(), 11811);
    // Laid out as on a screen and scaled: the text is as large on paper as in
    // the window, so the ink's extent grows with the figure, not its detail.
    QImage screen(dir.filePath("screen.png"));
    // The share of image rows holding any ink. Paper and screen must differ by less than 0.1, so
    // the layout scales rather than adding detail.
    const auto inkRows = [](const QImage& img) {
      int rows = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          if (img.pixelColor(x, y) != QColor(Qt::white)) {
            ++rows;
            break;
          }
      return static_cast<double>(rows) / img.height();
    };
    QVERIFY2(std::abs(inkRows(paper) - inkRows(screen)) < 0.1,
             qPrintable(QString("%1 %2").arg(inkRows(paper)).arg(inkRows(screen))));
    QCOMPARE(rec.messages, QStringList());
  }
};

QTEST_MAIN(QTLIntDlgTest)
#include "QTLIntDlg_test.moc"
