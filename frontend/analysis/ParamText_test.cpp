/*
 * Qt Test cases for the paramtext helpers and for progenyTypeOf, mostly data-driven, each pairing
 * an input with the exact text expected. The rows fix the formatting contract: six significant
 * digits, list elements right-aligned with a guaranteed separating blank, labels padded but never
 * cut, and QTL ordered by chromosome, then position, stably. QTEST_GUILESS_MAIN runs them without
 * a GUI, and the moc include supplies the Q_OBJECT code.
 */
#include "ParamText.h"

#include <QtTest>

#include "Pedigree.h"
#include "QTL.h"

using namespace paramtext;

class ParamTextTest : public QObject {
  Q_OBJECT
 private slots:
  void realsInShortGeneralForm_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("whole") << 20.0 << "20";
    QTest::newRow("half") << 75.5 << "75.5";
    // 123456.7 has seven significant digits, so rounding to six gives 123457, still below the
    // exponent form that 1e6 takes.
    QTest::newRow("six digits") << 123456.7 << "123457";
    QTest::newRow("million") << 1e6 << "1e+06";
    // A negative zero must print without its sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("small") << 0.0001 << "0.0001";
  }
  void realsInShortGeneralForm() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(fmtReal(value), text);
  }

  void listElementsStayApart_data() {
    QTest::addColumn<QString>("elem");
    QTest::addColumn<QString>("field");
    // The default field is six characters wide, so one character gets five leading blanks.
    QTest::newRow("short") << "4"
                           << "     4";
    QTest::newRow("five") << "75.25"
                          << " 75.25";
    // "123.45" fills all six characters, so a single blank is prefixed, giving seven; the wider
    // element likewise grows to eight.
    QTest::newRow("fills") << "123.45"
                           << " 123.45";
    QTest::newRow("wider") << "0.12345"
                           << " 0.12345";
  }
  void listElementsStayApart() {
    QFETCH(QString, elem);
    QFETCH(QString, field);
    QCOMPARE(listElem(elem), field);
  }

  void linesPadLabels() {
    QCOMPARE(scalarLine("genome_File", 41, "genome.txt"),
             QString("genome_File") + QString(30, ' ') + "genome.txt\n");
    // The 24-character label is padded to 36 with 12 blanks, and each element brings its own
    // six-character field, so 15 blanks in all precede 150.
    QCOMPARE(listLine("__Length_of__Chromosomes", 36, {"150", "120"}),
             QString("__Length_of__Chromosomes               150   120\n"));
    // A label longer than its field is kept whole, and the value follows with no separator.
    QCOMPARE(scalarLine("a_label_longer_than_its_field", 10, "x"),
             QString("a_label_longer_than_its_fieldx\n"));
  }

  void qtlSortedByChromosomeThenPositionStably() {
    // chr, position per QTL in table order
    const int chr[] = {2, 1, 2, 1, 1};
    const double pos[] = {10, 80, 5, 20, 20};
    QTL q[5];
    for (int i = 0; i < 5; ++i) {
      q[i].setChr(chr[i]);
      q[i].setPosition(pos[i]);
    }
    // Chromosome 1 holds indices 1, 3 and 4 at 80, 20 and 20; the tie keeps 3 before 4, then 1
    // follows; chromosome 2 puts 2 at 5 before 0 at 10.
    QCOMPARE(qtlWriteOrder(q, 5), (std::vector<int>{3, 4, 1, 2, 0}));
    QCOMPARE(qtlWriteOrder(q, 0), std::vector<int>{});
  }

  void progenyTypeFromCrossToken_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("type");
    // The rows expect tokens to be read without regard to case, a lone d to mean DHL and bx2 to
    // mean BC2, while BC3, a bare B, unknown letters and an empty token all give an empty type.
    QTest::newRow("DHL") << "DHL"
                         << "DHL";
    QTest::newRow("lone d") << "d"
                            << "DHL";
    QTest::newRow("BC1") << "BC1"
                         << "BC1";
    QTest::newRow("bx2") << "bx2"
                         << "BC2";
    QTest::newRow("BC3") << "BC3"
                         << "";
    QTest::newRow("short b") << "B"
                             << "";
    QTest::newRow("f2") << "f2"
                        << "F2";
    QTest::newRow("RIL") << "ril"
                         << "RIL";
    QTest::newRow("other") << "X"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void progenyTypeFromCrossToken() {
    QFETCH(QString, token);
    QFETCH(QString, type);
    QCOMPARE(progenyTypeOf(token), type);
  }
};

QTEST_GUILESS_MAIN(ParamTextTest)
#include "ParamText_test.moc"
