// Reading chain files of the engine and choosing chains from them.
#include "formats/chainfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sstream>

#include "MarkovState.h"

namespace {

// Analysis without QTL, one variance per family (the header does not name
// those columns), two families.
const char kTypeZero[] =
    "    logL    MuF_01    MuF_02\n"
    " -210.55    0.8123    1.1000     10.25     12.5\n"
    " -205.12    0.7999    1.0500     10.75     12.25\n"
    " -207.00    0.8000    1.0000     11.25     12\n";

// Analysis with QTL, sampled allele numbers, random effects and one residual
// variance, three founders; the number of QTL changes between samples.
const char kTypeOne[] =
    "    logL   QTL   Chr     qDist   nAl    Sig(q)    Var(e)        AV_P01        AV_P02        "
    "AV_P03\n"
    " -120.50     1     1     50.25     3    0.3000    0.8000        0.1000       -0.0500       "
    "-0.0500           2\n"
    "      10     2     2     75.00     2    0.2000         0        0.2000       -0.1000       "
    "-0.1000\n"
    " -130.25\n"
    " -125.00     1     1     52.50     3    0.3100    0.7500        0.1200       -0.0600       "
    "-0.0600           1\n";

// Parses text as a chain file and returns whatever was filled in; the error text goes to error
// when it is asked for, and an empty string means success.
ChainFile parse(const std::string& text, std::string* error = nullptr) {
  std::istringstream in(text);
  ChainFile f;
  const std::string err = readChainFile(in, f);
  if (error) *error = err;
  return f;
}

}  // namespace

class ChainFileTest : public QObject {
  Q_OBJECT

 private slots:
  // In kTypeZero each row holds logL, then one variance per family, then one mean per family, so
  // five values give two families. Family mean chain 2 is the last column (12.5, 12.25, 12) at
  // samples 1, 2, 3; its running mean is 12.5, then (12.5 + 12.25) / 2 = 12.375, then 36.75 / 3 =
  // 12.25.
  void analysisWithoutQtl() {
    std::string err;
    const ChainFile f = parse(kTypeZero, &err);
    QCOMPARE(err, std::string());
    QVERIFY(!f.withQtl && !f.singleVar);
    QCOMPARE(f.nFam, 2);
    QCOMPARE(int(f.samples.size()), 3);
    QCOMPARE(f.samples[1].resVar, (std::vector<double>{0.7999, 1.05}));
    QCOMPARE(chainCount(f, ChainParam::familyMean), 2);
    QCOMPARE(chainCount(f, ChainParam::residualVariance), 2);
    QCOMPARE(chainCount(f, ChainParam::qtlPosition), 0);
    QCOMPARE(chainCount(f, ChainParam::alleleEffect), 0);
    const ChainTrace t = chainTrace(f, ChainParam::familyMean, 2);
    QCOMPARE(t.sample, (std::vector<double>{1, 2, 3}));
    QCOMPARE(t.value, (std::vector<double>{12.5, 12.25, 12}));
    QCOMPARE(runningMean(t.value), (std::vector<double>{12.5, 12.375, 12.25}));
  }

  // In kTypeOne a sample row ends with the number of QTL it announces, each further QTL has its
  // own row, and a row with only logL is a sample without QTL. Chains are counted up to the
  // largest QTL number: two positions, two allele numbers and 2 QTL times 3 founders = 6 allele
  // effects. The single Var(e) column gives one residual variance chain.
  void analysisWithAVaryingNumberOfQtl() {
    std::string err;
    const ChainFile f = parse(kTypeOne, &err);
    QCOMPARE(err, std::string());
    QVERIFY(f.withQtl && f.hasNAl && f.hasSigQ && f.singleVar);
    QCOMPARE(f.nPar, 3);
    QCOMPARE(int(f.samples.size()), 3);
    QCOMPARE(int(f.samples[1].qtl.size()), 0);
    QCOMPARE(f.samples[1].logL, -130.25);
    QCOMPARE(f.samples[0].qtl[1].chr, 2);

    QCOMPARE(chainCount(f, ChainParam::familyMean), 0);
    QCOMPARE(chainCount(f, ChainParam::qtlPosition), 2);
    QCOMPARE(chainCount(f, ChainParam::alleleNumber), 2);
    QCOMPARE(chainCount(f, ChainParam::alleleEffect), 6);
    QCOMPARE(chainCount(f, ChainParam::residualVariance), 1);

    // Position chain 1 exists in samples 1 and 3 only, because sample 2 has no QTL; chain 2 exists
    // in sample 1 only.
    ChainTrace t = chainTrace(f, ChainParam::qtlPosition, 1);
    QCOMPARE(t.sample, (std::vector<double>{1, 3}));
    QCOMPARE(t.value, (std::vector<double>{50.25, 52.5}));
    t = chainTrace(f, ChainParam::qtlPosition, 2);
    QCOMPARE(t.sample, (std::vector<double>{1}));
    // Effect chains run founder by founder within each QTL: with 3 founders, chain 5 is QTL (5 -
    // 1) / 3 + 1 = 2 and founder (5 - 1) % 3 + 1 = 2, as the label confirms, and its value -0.1
    // comes from the second QTL row.
    t = chainTrace(f, ChainParam::alleleEffect, 5);  // QTL 2, founder 2
    QCOMPARE(t.value, (std::vector<double>{-0.1}));
    QCOMPARE(chainLabel(f, ChainParam::alleleEffect, 5),
             std::string("QTL 2, founder 2 allele value"));
    t = chainTrace(f, ChainParam::alleleNumber, 1);
    QCOMPARE(t.value, (std::vector<double>{3, 3}));
    t = chainTrace(f, ChainParam::residualVariance, 1);
    QCOMPARE(t.value, (std::vector<double>{0.8, 0.75}));
  }

  // Without nAl and Sig(q) columns, the values between qDist and the two AV values are per-family
  // residual variances, so three of them give nFam 3 and no QTL variance chain.
  void perFamilyVariancesInTheFirstQtlRow() {
    const ChainFile f = parse(
        "    logL   QTL   Chr     qDist        AV_P01        AV_P02\n"
        " -99.00     1     1     10.00    0.5000    0.6000    0.7000        0.1000       -0.1000   "
        "        1\n"
        " -98.00     1     1     11.00    0.5100    0.6100    0.7100        0.1100       -0.1100   "
        "        1\n");
    QCOMPARE(f.nFam, 3);
    QCOMPARE(chainCount(f, ChainParam::residualVariance), 3);
    QCOMPARE(chainTrace(f, ChainParam::residualVariance, 3).value,
             (std::vector<double>{0.7, 0.71}));
    QCOMPARE(chainCount(f, ChainParam::qtlVariance), 0);
  }

  // Each row pairs a chain file text with the exact message the reader must return for it, naming
  // the first line where the layout breaks.
  void malformedFilesAreReported_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << ""
                           << "The chain file holds no values (were chain values saved?).";
    // One family needs logL, one variance and one mean, which makes 3 values, but the row has 2.
    QTest::newRow("short family row")
        << "    logL    MuF_01\n -1.0  0.5\n"
        << "The chain file is not in the expected layout at line 2: 3 values expected, 2 found.";
    QTest::newRow("QTL rows missing")
        << "    logL   QTL   Chr     qDist        AV_P01\n"
           " -99.00     1     1     10.00    0.5    0.1           2\n"
           " -98.00     1     1     11.00    0.5    0.1           1\n"
        << "The chain file is not in the expected layout at line 3: the previous sample has "
           "fewer QTL rows than it announced.";
    // The second QTL row of a sample must carry QTL number 2, so 3 is rejected.
    QTest::newRow("QTL out of sequence")
        << "    logL   QTL   Chr     qDist        AV_P01\n"
           " -99.00     1     1     10.00    0.5    0.1           2\n"
           "      10     3     1     11.00    0    0.1\n"
        << "The chain file is not in the expected layout at line 3: QTL number out of sequence.";
    // A decimal comma, as in 1,5, is not read as a number.
    QTest::newRow("not a number") << "    logL    MuF_01\n -1.0  0.5  1,5\n"
                                  << "The chain file is not in the expected layout at line 2: a "
                                     "value is not a number.";
  }

  void malformedFilesAreReported() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    std::string err;
    parse(text.toStdString(), &err);
    QCOMPARE(QString::fromStdString(err), error);
  }

  // Writes kTypeOne as the only chain file of a temporary folder that has no multAl_in.txt, then
  // drives the viewer state the way the dialog does; the inner block closes the file before it is
  // read.
  void viewerChoicesFollowTheFile() {
    QTemporaryDir dir;
    {
      QFile f(dir.filePath("mix_00M1.txt"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(kTypeOne);
    }
    MarkovState s = markovOpening(dir.path());
    // Without the analysis file or a chain file the choices are the defaults.
    QVERIFY(!s.haveSummary);
    QCOMPARE(s.nChains, 30);
    QVERIFY(markovNavEnabled(s));
    QCOMPARE(s.fileName, QStringLiteral("mix_00M1"));  // the folder's first chain file
    s.fileName = QStringLiteral("mix_01M1");
    markovLoad(s, dir.path());  // mix_01M1.txt is not there
    QVERIFY(!s.loaded);
    // A missing file leaves the state unloaded, and the caption names the file with its .txt
    // ending.
    QCOMPARE(markovCaption(s), QStringLiteral("Unable to open the chain file mix_01M1.txt."));

    s.fileName = QStringLiteral("mix_00M1");
    markovLoad(s, dir.path());
    QVERIFY(s.loaded);
    // Family means are not in a file with QTL: the first choice it holds is taken.
    QCOMPARE(s.param, ChainParam::qtlPosition);
    // A QTL may move between chromosomes: its position trace says so.
    QVERIFY(markovChainLabel(s).contains("whichever chromosome"));
    QCOMPARE(s.nChains, 2);
    QVERIFY(!markovParamEnabled(s, ChainParam::familyMean));
    QVERIFY(markovParamEnabled(s, ChainParam::qtlVariance));
    // Navigation is clamped, so moving past the last chain stays at 2.
    markovNavigate(s, Nav::last);
    QCOMPARE(s.chain, 2);
    markovNavigate(s, Nav::next);
    QCOMPARE(s.chain, 2);
    // Choosing a parameter with fewer chains moves the chain into range; with a single residual
    // variance chain, navigation is off and chain 2 is refused.
    markovChoose(s, ChainParam::residualVariance);
    QCOMPARE(s.chain, 1);
    QVERIFY(!markovNavEnabled(s));
    QVERIFY(!markovSetChain(s, 2));
    QCOMPARE(markovTrace(s).value, (std::vector<double>{0.8, 0.75}));
  }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(ChainFileTest)
#include "ChainFile_test.moc"
