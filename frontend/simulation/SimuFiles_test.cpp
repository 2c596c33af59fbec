// Rules and files of the simulation parameter dialog, driven without widgets.
#include "SimuFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "SimuState.h"
#include "formats/simuparams.h"
#include "formats/tokens.h"

namespace {

// Creates or truncates the file at path and writes text into it. A failed open is recorded as a
// failure, and QVERIFY returns from this helper only.
void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// A missing file reads as an empty array, so comparing it with kPedigree fails.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A RIL pedigree with two families and four founders. Ok must rewrite it with the dialog's type,
// and every failed Ok must leave these bytes as they are.
const QByteArray kPedigree =
    "Type_of_inbred_cross   RIL\n"
    "Number_Of_mapping_families 2\n"
    "Number_Of_founder_pParents 4\n"
    "Family_1 50 0 1\n"
    "Family_2 60 2 3\n";

// One chromosome and one QTL confirmed: h2 0.6, QTL variance 0.6 at 75 cM.
SimuState confirmedState(const QString& dir) {
  // Starts from the opening values and sets F2, because the pedigree's RIL type is one Ok refuses
  // to write. The confirmed genome is one chromosome 150 long with 16 markers and one QTL at 75
  // with variance 0.6; if either confirmation fails, qFatal stops the whole run.
  SimuState s = simuOpening(dir);
  s.v.progenyType = QStringLiteral("F2");
  const QString c = confirmChr(s);
  const QString q = confirmQtl(s);
  if (!c.isEmpty() || !q.isEmpty()) qFatal("fixture does not confirm");
  return s;
}

}  // namespace

class SimuFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // The opening takes the type "RIL" and the founder count 4 from the pedigree; the count becomes
  // the QTL allele number, both in the box and in QTL 1. An empty folder leaves the type empty and
  // the allele number 0.
  void openingTakesTypeAndFoundersFromPedigree() {
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), kPedigree);
    SimuState s = simuOpening(dir.path());
    QCOMPARE(s.v.progenyType, QStringLiteral("RIL"));
    QCOMPARE(s.v.qtlNAl, 4);
    QCOMPARE(s.qtl.at(0).nAllele(), 4);
    QCOMPARE(s.chr.at(0).length(), 150.0);
    QVERIFY(!chrNavEnabled(s) && !qtlNavEnabled(s));

    QTemporaryDir empty;
    s = simuOpening(empty.path());
    QCOMPARE(s.v.progenyType, QString());
    QCOMPARE(s.v.qtlNAl, 0);
  }

  // Changing a total rebuilds the records and sets both confirmation counters back to 0. A fresh
  // chromosome has its number and length 0; a fresh QTL has chromosome 0 while the box shows 1.
  void totalsMakeFreshRecords() {
    QTemporaryDir dir;
    SimuState s = simuOpening(dir.path());
    s.confChr = s.confQtl = 1;
    s.v.nChr = 3;
    changeChrTotal(s);
    s.v.nQtl = 2;
    changeQtlTotal(s);
    QCOMPARE(s.confChr, 0);
    QCOMPARE(s.confQtl, 0);
    QCOMPARE(int(s.chr.size()), 3);
    QCOMPARE(s.chr[2].number(), 3);
    QCOMPARE(s.chr[2].length(), 0.0);
    QCOMPARE(s.qtl[1].chr(), 0);
    QCOMPARE(s.v.qtlChr, 1);  // the box shows chromosome 1 for the fresh QTL 1
    QVERIFY(chrNavEnabled(s) && qtlNavEnabled(s));
    // Navigation shows the stored record; unconfirmed edits of the shown one are lost.
    s.v.chrLen = 99;
    navigateChr(s, Nav::last);
    QCOMPARE(s.v.curChr, 3);
    QCOMPARE(s.v.chrLen, 0.0);
    navigateChr(s, Nav::next);
    QCOMPARE(s.v.curChr, 3);
    s.v.curChr = 4;
    QCOMPARE(selectChr(s), QStringLiteral("CHROMOSOME NO EXCEEDED RANGE, PLEASE RE-ENTER!"));
    s.v.curQtl = 3;
    QCOMPARE(selectQtl(s), QStringLiteral("QTL NO EXCEEDED RANGE, PLEASE RE-ENTER!"));
  }

  // Most rows break two fields, so the message shows which check comes first. For a chromosome the
  // order is number, then markers, then length. For a QTL it is chromosome, alleles, variance
  // against h2 0.6, then position against length 150.
  void confirmMessagesInOrder_data() {
    QTest::addColumn<bool>("qtl");  // confirm the QTL (else the chromosome)
    QTest::addColumn<std::function<void(SimuState&)>>("edit");
    QTest::addColumn<QString>("message");
    using F = std::function<void(SimuState&)>;
    QTest::newRow("chr number 0, no markers") << false << F([](SimuState& s) {
      s.v.curChr = 0;
      s.v.chrMarkers = 0;
    }) << "CHROMOSOME NO EXCEEDED RANGE, PLEASE RE-ENTER!";
    QTest::newRow("no markers, length 0") << false << F([](SimuState& s) {
      s.v.chrMarkers = 0;
      s.v.chrLen = 0;
    }) << "INVALID ENTRY OF NUMBER OF MARKERS, PLEASE RE-ENTER!";
    QTest::newRow("length 0") << false << F([](SimuState& s) { s.v.chrLen = 0; })
                              << "INVALID ENTRY OF CHROMOSOMAL LENGTH, PLEASE RE-ENTER!";
    QTest::newRow("qtl on chr 2, no alleles") << true << F([](SimuState& s) {
      s.v.qtlChr = 2;
      s.v.qtlNAl = 0;
    }) << "CHROMOSOME NO EXCEEDED RANGE, PLEASE RE-ENTER!";
    QTest::newRow("no alleles, variance above h2") << true << F([](SimuState& s) {
      s.v.qtlNAl = 0;
      s.v.qtlVar = 0.7;
    }) << "QTL ALLELE NUMBER EXCEEDED RANGE, PLEASE RE-ENTER!";
    QTest::newRow("variance above h2, position 151") << true << F([](SimuState& s) {
      s.v.qtlVar = 0.7;
      s.v.qtlPos = 151;
    }) << "QTL ADDITIVE VARIANCE EXCEEDED RANGE, PLEASE RE-ENTER!";
    QTest::newRow("position 151") << true << F([](SimuState& s) { s.v.qtlPos = 151; })
                                  << "QTL POSITION EXCEEDED RANGE, PLEASE RE-ENTER!";
    // The position bound is inclusive: 150 on a chromosome 150 long is accepted.
    QTest::newRow("position 150 is on the chromosome")
        << true << F([](SimuState& s) { s.v.qtlPos = 150; }) << "";
    QTest::newRow("current QTL beyond the total") << true << F([](SimuState& s) { s.v.curQtl = 2; })
                                                  << "QTL NO EXCEEDED RANGE, PLEASE RE-ENTER!";
  }

  void confirmMessagesInOrder() {
    QFETCH(bool, qtl);
    QFETCH(std::function<void(SimuState&)>, edit);
    QFETCH(QString, message);
    QTemporaryDir dir;
    SimuState s = simuOpening(dir.path());
    // An empty folder gives 0 alleles, so 4 is set first; otherwise every QTL row would stop at
    // the allele check.
    s.v.qtlNAl = 4;
    edit(s);
    QCOMPARE(qtl ? confirmQtl(s) : confirmChr(s), message);
    // A press counts as a confirmation even when it fails.
    QCOMPARE(qtl ? s.confQtl : s.confChr, 1);
  }

  // The first QTL has variance 0.4 and the second 0.25, a sum of 0.65 over h2 0.6. Confirm refuses
  // it, but the second variance is still stored, so Ok refuses it as well. With 0.2 the sum is
  // exactly 0.6 and passes.
  void secondQtlOverTheSumIsStoredAndRefusedByOk() {
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), kPedigree);
    SimuState s = confirmedState(dir.path());
    s.v.nQtl = 2;
    changeQtlTotal(s);
    s.v.qtlNAl = 4;
    s.v.qtlPos = 10;
    s.v.qtlVar = 0.4;
    QCOMPARE(confirmQtl(s), QString());
    navigateQtl(s, Nav::next);
    s.v.qtlChr = 1;
    s.v.qtlNAl = 4;
    s.v.qtlPos = 20;
    s.v.qtlVar = 0.25;
    QCOMPARE(confirmQtl(s), QStringLiteral("SUM OF QTL VARIANCE EXCEEDED RANGE, PLEASE RE-ENTER!"));
    QCOMPARE(s.qtl[1].variance(), 0.25);
    QCOMPARE(simuOk(s, dir.path()), QStringLiteral("Sum of QTL Heritability Exceeded Range!"));
    s.v.qtlVar = 0.2;
    QCOMPARE(confirmQtl(s), QString());
    QCOMPARE(commonChecks(s), QString());
  }

  // Rows that break two things show the order Ok checks in. The pedigree comes before
  // confirmation; the QTL count agreement (a QTL on chromosome 2 of a one-chromosome genome)
  // before length; length before alleles; alleles before variance. Then the variance sum with a
  // 0.01 margin over h2 (0.62 against 0.6), then the progeny type, then the allele file names.
  void okChecksInOrderAndWritesNothingOnFailure_data() {
    QTest::addColumn<std::function<void(SimuState&)>>("edit");
    QTest::addColumn<QString>("message");
    using F = std::function<void(SimuState&)>;
    QTest::newRow("pedigree missing, nothing confirmed") << F([](SimuState& s) {
      s.v.pedigreeFile = QStringLiteral("nosuch");
      s.confChr = s.confQtl = 0;
    }) << "The specified pedigree file is not found!";
    QTest::newRow("nothing confirmed") << F([](SimuState& s) { s.confChr = s.confQtl = 0; })
                                       << "Genome Information Not Confirmed!";
    QTest::newRow("QTL not confirmed")
        << F([](SimuState& s) { s.confQtl = 0; }) << "QTL Prior Information Not Confirmed!";
    QTest::newRow("QTL on a lost chromosome, length 0") << F([](SimuState& s) {
      s.qtl[0].setChr(2);
      s.chr[0].setLength(0);
    }) << "Number of QTL Not in Agreement!";
    QTest::newRow("length 0, no alleles") << F([](SimuState& s) {
      s.chr[0].setLength(0);
      s.qtl[0].setNAllele(0);
    }) << "Invalid Chromosome Length!";
    QTest::newRow("no markers") << F([](SimuState& s) { s.chr[0].setNMark(0); })
                                << "Invalid Number of Markers!";
    // The simulator's own conditions: a negative length or marker count is
    // refused as surely as 0.
    QTest::newRow("negative length")
        << F([](SimuState& s) { s.chr[0].setLength(-5); }) << "Invalid Chromosome Length!";
    QTest::newRow("negative markers")
        << F([](SimuState& s) { s.chr[0].setNMark(-1); }) << "Invalid Number of Markers!";
    QTest::newRow("no alleles, negative variance") << F([](SimuState& s) {
      s.qtl[0].setNAllele(0);
      s.qtl[0].setVariance(-0.1);
    }) << "Invalid Number of QTL Alleles!";
    QTest::newRow("negative variance") << F([](SimuState& s) { s.qtl[0].setVariance(-0.1); })
                                       << "Invalid Additive variance of QTL!";
    QTest::newRow("sum above h2 + 0.01") << F([](SimuState& s) { s.qtl[0].setVariance(0.62); })
                                         << "Sum of QTL Heritability Exceeded Range!";
    QTest::newRow("no progeny type")
        << F([](SimuState& s) { s.v.progenyType.clear(); })
        << "Choose a progeny type (DHL, BC1, BC2 or F2) before pressing Ok!";
    QTest::newRow("allele value file unnamed") << F([](SimuState& s) { s.v.alValFromFile = true; })
                                               << "The allele value file is not named!";
  }

  // Each failure must write no run file and leave the pedigree byte for byte as it was.
  void okChecksInOrderAndWritesNothingOnFailure() {
    QFETCH(std::function<void(SimuState&)>, edit);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), kPedigree);
    SimuState s = confirmedState(dir.path());
    edit(s);
    QCOMPARE(simuOk(s, dir.path()), message);
    QVERIFY(!QFile::exists(dir.filePath("simuAl_in.txt")));
    QCOMPARE(readFile(dir.filePath("pedigree.txt")), kPedigree);
  }

  void okWritesParameterFileAndRewritesPedigree() {
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), kPedigree);
    SimuState s = confirmedState(dir.path());
    // The run file uses ".txt" names and y/n switches, and writes residual variance 0.4, which is
    // 1 - 0.6.
    QCOMPARE(simuOk(s, dir.path()), QString());
    QCOMPARE(readFile(dir.filePath("simuAl_in.txt")),
             QByteArray("Genome_infomation_file          genome.txt\n"
                        "F1_marker_genotype_file         f1.txt\n"
                        "Progeny_marker_file             markers.txt\n"
                        "Progeny_trait__file             pheno.txt\n"
                        "Pedigree_structure_file         pedigree.txt\n"
                        "\n"
                        "Sample_alleles_for_parents?     y\n"
                        "Input_Allele_value_from_file?   n\n"
                        "Input_Allele_conf_from_file?    n\n"
                        "Save_simulaiton_log_files?      y\n"
                        "\n"
                        "Random_number_generator_seed    949043\n"
                        "Residual_phenotypic_variance    0.4\n"
                        "\n"
                        "Number_Of__Chromosomes          1\n"
                        "Length_of__Chromosomes        150\n"
                        "Number_of_mrks_per_chr         16\n"
                        "Number_of_QTLs_per_chr          1\n"
                        "Chromo_position_of_QTL         75\n"
                        "Number_of_alleles_at_QTL        4\n"
                        "Additive_variance_of_QTL      0.6\n"));
    // The pedigree is rewritten with type F2 in the dialog's own column layout, and the families
    // read are kept in s.fam.
    QCOMPARE(readFile(dir.filePath("pedigree.txt")),
             QByteArray("Type_of_inbred_cross          F2\n"
                        "\n"
                        "Number_Of_mapping_families    2\n"
                        "Number_Of_founder_pParents    4\n"
                        "\n"
                        "Family_1_structures      50     0     1\n"
                        "Family_2_structures      60     2     3\n"));
    QCOMPARE(int(s.fam.size()), 2);
    QCOMPARE(s.fam[1].parent2(), 3);
  }

  void pedigreeLinesFromTheTenthFamily() {
    PedigreeFile ped;
    ped.nFam = 10;
    ped.nPar = 12;
    for (int f = 0; f < 10; ++f) {
      Fam fam;
      fam.setNProgeny(100 + f);
      fam.setParent1(f);
      fam.setParent2(11);
      ped.fam.push_back(fam);
    }
    const QStringList lines = pedigreeText(QStringLiteral("BC2"), ped).split('\n');
    QCOMPARE(lines[13], QStringLiteral("Family_9_structures     108     8    11"));
    QCOMPARE(lines[14], QStringLiteral("Family10_structures     109     9    11"));
  }

  // The pedigree claims three families but lists one. Reading it fails, so Ok writes neither file.
  void unreadablePedigreeIsNotRewritten() {
    QTemporaryDir dir;
    const QByteArray cut =
        "Type_of_inbred_cross F2\nNumber_Of_mapping_families 3\n"
        "Number_Of_founder_pParents 4\nFamily_1 50 0 1\n";
    writeFile(dir.filePath("pedigree.txt"), cut);
    SimuState s = confirmedState(dir.path());
    QCOMPARE(simuOk(s, dir.path()),
             QStringLiteral("The pedigree file is not in correct format: pedigree.txt!"));
    QCOMPARE(readFile(dir.filePath("pedigree.txt")), cut);
    QVERIFY(!QFile::exists(dir.filePath("simuAl_in.txt")));
  }

  // A full default round trip. BC2 is stored as code 3, the names stay bare, both allele file
  // names are written, and the QTL entered on chromosomes 2, 1, 1 are written grouped by
  // chromosome.
  void defaultFileRoundTripWithBothAlleleFiles() {
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), kPedigree);
    SimuState s = simuOpening(dir.path());
    s.v.genomeFile = QStringLiteral("g2");
    s.v.progenyType = QStringLiteral("BC2");
    s.v.alValFromFile = true;
    s.v.alValFile = QStringLiteral("alval");
    s.v.alConfFromFile = true;
    s.v.alConfFile = QStringLiteral("alconf");
    s.v.saveLogs = false;
    s.v.seed = 123457;
    s.v.h2 = 0.75;
    s.v.nChr = 2;
    changeChrTotal(s);
    for (int c : {1, 2}) {
      s.v.curChr = c;
      s.v.chrLen = 100.5 * c;
      s.v.chrMarkers = 10 + c;
      QCOMPARE(confirmChr(s), QString());
    }
    s.v.nQtl = 3;
    changeQtlTotal(s);
    // Entered out of chromosome order: the file groups them by chromosome.
    const double pos[] = {100.25, 90.25, 5}, var[] = {0.1, 0.25, 0.125};
    const int chr[] = {2, 1, 1}, nAl[] = {2, 3, 4};
    for (int q = 0; q < 3; ++q) {
      s.v.curQtl = q + 1;
      s.v.qtlChr = chr[q];
      s.v.qtlPos = pos[q];
      s.v.qtlNAl = nAl[q];
      s.v.qtlVar = var[q];
      QCOMPARE(confirmQtl(s), QString());
    }
    QCOMPARE(simuSetDefault(s, dir.path()), QString());
    const QByteArray def = readFile(dir.filePath("simuAl_in.def"));
    QVERIFY(def.contains("Genome_infomation_file          g2\n"));
    QVERIFY(
        def.contains("Pedigree_structure_file         pedigree\n\n"
                     "Type_of_inbred_crosses          3\n\n"));
    QVERIFY(def.contains("__IF'y'=>Allele_value_file:     alval\n"));
    QVERIFY(def.contains("__IF'y'=>Allele_Config_file:    alconf\n"));
    QVERIFY(def.contains("Chromo_position_of_QTL          5 90.25 100.25\n"));
    // Set as default leaves the pedigree untouched.
    QCOMPARE(readFile(dir.filePath("pedigree.txt")), kPedigree);

    // After loading, the QTL are numbered 1 to 3 in file order with their chromosomes, the
    // chromosome 2 length is 201, which is 100.5 * 2, and chromosome 1 holds 2 QTL. QTL 1 is the
    // one shown.
    SimuState t = simuOpening(dir.path());
    QCOMPARE(simuUseDefault(t, dir.path()), QString());
    QCOMPARE(t.v.genomeFile, QStringLiteral("g2"));
    QCOMPARE(t.v.progenyType, QStringLiteral("BC2"));
    QVERIFY(t.v.alValFromFile && t.v.alConfFromFile && !t.v.saveLogs && t.v.randomAlleles);
    QCOMPARE(t.v.alValFile, QStringLiteral("alval"));
    QCOMPARE(t.v.alConfFile, QStringLiteral("alconf"));
    QCOMPARE(t.v.seed, 123457);
    QCOMPARE(t.v.h2, 0.75);
    QCOMPARE(t.confChr, 2);
    QCOMPARE(t.confQtl, 3);
    QCOMPARE(t.chr[1].length(), 201.0);
    QCOMPARE(t.chr[1].nMark(), 12);
    QCOMPARE(t.chr[0].nQtl(), 2);
    const int wantChr[] = {1, 1, 2}, wantNAl[] = {4, 3, 2};
    const double wantPos[] = {5, 90.25, 100.25};
    for (int q = 0; q < 3; ++q) {
      QCOMPARE(t.qtl[q].number(), q + 1);
      QCOMPARE(t.qtl[q].chr(), wantChr[q]);
      QCOMPARE(t.qtl[q].position(), wantPos[q]);
      QCOMPARE(t.qtl[q].nAllele(), wantNAl[q]);
    }
    QCOMPARE(t.v.curQtl, 1);
    QCOMPARE(t.v.qtlChr, 1);
    QCOMPARE(t.v.qtlPos, 5.0);
    QCOMPARE(commonChecks(t), QString());
    // Saved again, the loaded state gives the same file.
    QCOMPARE(simuSetDefault(t, dir.path()), QString());
    QCOMPARE(readFile(dir.filePath("simuAl_in.def")), def);
  }

  // Every combination of the four switches: the run file that Ok writes, read
  // by the simulator's reader, holds what the dialog shows; the default file,
  // loaded again, gives the dialog back the same values.
  void everySwitchCombinationReadsAlikeInDialogAndSimulator_data() {
    // Bit 0 is randomAlleles, bit 1 the value file, bit 2 the configuration file and bit 3
    // saveLogs. The seed differs in every row.
    QTest::addColumn<int>("bits");
    for (int bits = 0; bits < 16; ++bits) QTest::newRow(qPrintable(QString::number(bits))) << bits;
  }

  void everySwitchCombinationReadsAlikeInDialogAndSimulator() {
    QFETCH(int, bits);
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), kPedigree);
    SimuState s = confirmedState(dir.path());
    s.v.randomAlleles = bits & 1;
    alValSwitched(s, bits & 2);
    if (s.v.alValFromFile) s.v.alValFile = QStringLiteral("vals");
    alConfSwitched(s, bits & 4);
    if (s.v.alConfFromFile) s.v.alConfFile = QStringLiteral("conf");
    s.v.saveLogs = bits & 8;
    s.v.seed = 100000 + bits;
    QCOMPARE(simuOk(s, dir.path()), QString());

    // Reads the run file back with the formats reader. A switched-off allele file reads as an
    // empty name.
    formats::TokenReader r(formats::kSimuParamFileName,
                           readFile(dir.filePath("simuAl_in.txt")).toStdString(),
                           formats::MessageStyle::simulation);
    formats::SimulationParams p;
    QVERIFY2(formats::readSimuParams(r, p, formats::SimuFileKind::run), r.error().c_str());
    QCOMPARE(p.genomeFile, std::string("genome.txt"));
    QCOMPARE(p.pedigreeFile, std::string("pedigree.txt"));
    QCOMPARE(p.sampleAlleles, s.v.randomAlleles);
    QCOMPARE(p.valuesFromFile, s.v.alValFromFile);
    QCOMPARE(p.valueFile, std::string(s.v.alValFromFile ? "vals.txt" : ""));
    QCOMPARE(p.confFromFile, s.v.alConfFromFile);
    QCOMPARE(p.confFile, std::string(s.v.alConfFromFile ? "conf.txt" : ""));
    QCOMPARE(p.saveLogs, s.v.saveLogs);
    QCOMPARE(p.seed, s.v.seed);
    QCOMPARE(p.residualVar, 1 - s.v.h2);
    QCOMPARE(p.chrLen, std::vector<double>{150});
    QCOMPARE(p.nMarkPerChr, std::vector<int>{16});
    QCOMPARE(p.qtlPos, std::vector<double>{75});
    QCOMPARE(p.nAllele, std::vector<int>{4});
    QCOMPARE(p.qtlVar, std::vector<double>{0.6});

    // The default file brings back every switch and F2 through its cross-type code, and the
    // reloaded state writes the same run text.
    QCOMPARE(simuSetDefault(s, dir.path()), QString());
    SimuState t = simuOpening(dir.path());
    QCOMPARE(simuUseDefault(t, dir.path()), QString());
    QCOMPARE(t.v.progenyType, QStringLiteral("F2"));
    QCOMPARE(t.v.randomAlleles, s.v.randomAlleles);
    QCOMPARE(t.v.alValFromFile, s.v.alValFromFile);
    QCOMPARE(t.v.alValFile, s.v.alValFile);
    QCOMPARE(t.v.alConfFromFile, s.v.alConfFromFile);
    QCOMPARE(t.v.alConfFile, s.v.alConfFile);
    QCOMPARE(t.v.saveLogs, s.v.saveLogs);
    QCOMPARE(t.v.seed, s.v.seed);
    QCOMPARE(simuParamText(t, false), simuParamText(s, false));
  }

  // RIL is written as code 0, and loading code 0 keeps the dialog's DHL instead of replacing it.
  void defaultWithOtherProgenyTypeKeepsTheDialogsType() {
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), kPedigree);
    SimuState s = confirmedState(dir.path());
    s.v.progenyType = QStringLiteral("RIL");
    QCOMPARE(simuSetDefault(s, dir.path()), QString());
    QVERIFY(
        readFile(dir.filePath("simuAl_in.def")).contains("Type_of_inbred_crosses          0\n"));
    SimuState t = simuOpening(dir.path());
    t.v.progenyType = QStringLiteral("DHL");
    QCOMPARE(simuUseDefault(t, dir.path()), QString());
    QCOMPARE(t.v.progenyType, QStringLiteral("DHL"));
  }

  // An empty text means no file is written. The other three are refused in three ways: a short
  // file that does not parse, a total of 0 QTL that breaks the dialog's limit, and a QTL at 175 on
  // a chromosome 150 long that the parameter reader itself refuses.
  void badDefaultFilesAreRefusedWithoutChange_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray()
                             << "The default input file is not found: simuAl_in.def!";
    QTest::newRow("cut short") << QByteArray(
                                      "Genome_infomation_file g\nF1_marker_genotype_file f\n")
                               << "The default input file is not in correct format: simuAl_in.def!";
    // Whole files, labels abbreviated: one without QTL, one whose QTL lies
    // beyond its chromosome.
    QTest::newRow("no QTL") << QByteArray(
                                   "G g F f M m T t P p X 4 S y V n C n L y R 1 E 0.4 N 1 "
                                   "L 150 M 16 Q 0 P A V")
                            << "The default input file is not in correct format: simuAl_in.def!";
    QTest::newRow("QTL beyond its chromosome")
        << QByteArray(
               "G g F f M m T t P p X 4 S y V n C n L y R 1 E 0.4 N 1 L 150 M 16 Q 1 "
               "P 175 A 4 V 0.6")
        << "The default input file is not in correct format: simuAl_in.def!";
  }

  void folderFileOpensAndIsReplacedOnlyWithABackup() {
    QTemporaryDir dir;
    writeFile(dir.filePath("pedigree.txt"), kPedigree);
    SimuState written = confirmedState(dir.path());
    // A long genome name and extension fields check that the reload gives back the written text
    // byte for byte.
    written.v.genomeFile = QStringLiteral("genome_of_my_cross_2024");
    written.v.seed = 123457;
    written.ext.covariateFile = "cov.txt";
    written.ext.effectTerms = {"sex"};
    written.ext.effectValues = {0.5};
    QCOMPARE(simuOk(written, dir.path()), QString());
    const QByteArray first = readFile(dir.filePath("simuAl_in.txt"));
    QVERIFY(first.contains("genome_of_my_cross_2024.txt"));

    SimuState s = simuOpening(dir.path());
    QCOMPARE(simuLoadRunFile(s, dir.path()), QString());
    QCOMPARE(s.v.genomeFile, QStringLiteral("genome_of_my_cross_2024"));
    QCOMPARE(s.v.seed, 123457);
    QCOMPARE(s.v.progenyType, QStringLiteral("F2"));  // as Ok wrote the pedigree
    QCOMPARE(simuParamText(s, false).toUtf8(), first);
    // Right after the load the file equals openedText, so no question is needed; changing the seed
    // does not change that.
    QVERIFY(!simuReplaceNeedsQuestion(s, dir.path()));
    s.v.seed = 765432;
    QVERIFY(!simuReplaceNeedsQuestion(s, dir.path()));
    QCOMPARE(simuOk(s, dir.path()), QString());
    // The second Ok keeps the first file as the backup.
    QCOMPARE(readFile(dir.filePath("simuAl_in.txt.bak")), first);
    // Changed by someone else since: Ok must ask.
    writeFile(dir.filePath("simuAl_in.txt"), first);
    s.v.seed = 111111;
    QVERIFY(simuReplaceNeedsQuestion(s, dir.path()));
    // A file that does not read is named and changes nothing.
    writeFile(dir.filePath("simuAl_in.txt"), "Genome_infomation_file g\n");
    // A run file that does not read leaves the opening values in place, such as "genome". A
    // question is still needed, because the file matches neither text.
    SimuState fresh = simuOpening(dir.path());
    QVERIFY(simuLoadRunFile(fresh, dir.path()).startsWith("The file simuAl_in.txt"));
    QCOMPARE(fresh.v.genomeFile, QStringLiteral("genome"));
    QVERIFY(simuReplaceNeedsQuestion(fresh, dir.path()));
  }

  void badDefaultFilesAreRefusedWithoutChange() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir dir;
    if (!text.isEmpty()) writeFile(dir.filePath("simuAl_in.def"), text);
    SimuState s = simuOpening(dir.path());
    // Each refused file leaves the opening state: genome name "genome" and nothing confirmed.
    QCOMPARE(simuUseDefault(s, dir.path()), message);
    QCOMPARE(s.v.genomeFile, QStringLiteral("genome"));
    QCOMPARE(s.confChr, 0);
  }
};

// No widgets are created, so the test needs no GUI application.
QTEST_GUILESS_MAIN(SimuFilesTest)
#include "SimuFiles_test.moc"
