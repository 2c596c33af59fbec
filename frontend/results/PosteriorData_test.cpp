// Reading the analysis parameter file's summary and the posterior files into
// curve tables.
#include "PosteriorData.h"

#include <QtTest>
#include <sstream>

#include "AnalysisSummary.h"

namespace {

// The analysis parameter file as the analysis dialog writes it; the entries
// between the switches and the chromosomes are those of the given options.
std::string analysisFile(const std::string& options, const std::string& chromosomes, int nMeta = 3,
                         int bin = 2) {
  // The options text is spliced between the cross type and the chromosome block; nMeta and bin
  // fill the meta-iteration count and the map resolution.
  return "genome_File                              genome.txt\n"
         "f1_marker_File                           f1.txt\n"
         "DH_marker_File                           markers.txt\n"
         "DH_trait_File                            pheno.txt\n"
         "pedigree_File                            pedigree.txt\n\n"
         "Type_of_inbred_crosses                   4\n\n" +
         options + chromosomes +
         "\nOverdisperse_starting_MCMC(y/n)          y\n"
         "Single_family_variance_(y/n)             y\n"
         "Missing_markers_gtypes_(y/n)             n\n"
         "Save_Markov_chain_values->MixFile(y/n)   y\n"
         "Save_100th_MCMC_means->MCerrFile(y/n)    n\n"
         "Type_of_analysis_(e_g___1_1_0)           0  1  0\n\n"
         "Number_of_meta_iterations                " +
         std::to_string(nMeta) +
         "\nNumber_of_burnIn_iterations              100\n"
         "Number_of_total_iterations               10000\n"
         "Number_Of_iterations_per_Save            10\n\n"
         "Change_radius_of_QTL_positions           100\n"
         "Map_resolution_(bin_in_cM)               " +
         std::to_string(bin) + "\n\nSeed_for_generating_random_numbers       289186\n\n";
}

// Metropolis-Hastings with a random QTL model and a variable QTL number, but a fixed allele number
// ('n'); the test expects variance files for this model.
const std::string kMhRandomPoisson =
    "Type_of_MCMC(1_M-H/2_Gibbs_sampling)     1\n"
    "__if'1'_Chng_rad_of_allele_values        0.1\n"
    "__if'1'_Max_bound_of_family_means        20\n"
    "__if'1'_Chng_rad_of_family_means         0.5\n"
    "__if'1'_Max_bound_of_family_vars         2\n"
    "__if'1'_Chng_radius_of_family_vars       0.1\n\n"
    "QTL_model_(r/f:_random_Vs_fixed)         r\n"
    "__if'random'_Maximum_QTL_Variance        2\n"
    "__if'random'_Change_rad_of_QTL_Var       0.1\n\n"
    "Variable_QTL_number_(y/n)                y\n"
    "__if'y'_Prior_type_(p=Pois/u=Unif)       p\n"
    "__if'Poisson'_Give_Poisson_mean          2\n\n"
    "Variable_Allele_number_(y/n)             n\n\n";

// Gibbs sampling with fixed effects and a variable allele number ('y'); the test expects no
// variance files here.
const std::string kGibbsFixedAlleles =
    "Type_of_MCMC(1_M-H/2_Gibbs_sampling)     2\n\n"
    "QTL_model_(r/f:_random_Vs_fixed)         f\n\n"
    "Variable_QTL_number_(y/n)                n\n\n"
    "Variable_Allele_number_(y/n)             y\n"
    "__if'y'_Prior_type_(p=Pois/u=Unif)       u\n\n";

// Two chromosomes of 100 and 75.5 cM with 1 and 2 putative QTLs, so the summary should report 3
// QTLs and three prior values per QTL list.
const std::string kTwoChromosomes =
    "Number_Of_Chromosomes                    2\n"
    "__Length_of__Chromosomes               100  75.5\n"
    "__Number_of_mrks_per_chr                16    12\n"
    "__Putative_QTLs_on_each_chr              1     2\n"
    "__Priors_for_QTL_Position               50    10  75.5\n"
    "__Priors_for_allele_number               4     4     4\n"
    "__Priors_for_Additive_variance         0.2   0.1   0.1\n";

// A posterior file of one chromosome as the engine writes it.
std::string posteriorFile(double length, int bin, const std::vector<std::vector<double>>& rows,
                          int type = 1) {
  // Labels start at half a bin (or at 1 cM for 1 cM bins) and step by the bin up to the length:
  // 100 cM in 2 cM bins gives 1, 3 .. 99, which is 50 labels. Each data row starts with its
  // analysis type.
  std::ostringstream out;
  out << " aType";
  for (double x = bin > 1 ? bin * 0.5 : 1.0; x <= length; x += bin) out << "   " << x << "cM";
  out << "\n";
  for (const auto& r : rows) {
    out << "     " << type;
    for (double v : r) out << "  " << v;
    out << "\n";
  }
  return out.str();
}

}  // namespace

class PosteriorDataTest : public QObject {
  Q_OBJECT

 private slots:
  // One row per option set, with the variance-file answer and the allele-number switch each set
  // should yield.
  void summaryFollowsTheOptionalEntries_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("varianceModel");
    QTest::addColumn<char>("varAlNum");
    QTest::newRow("M-H, random, variable QTL number")
        << QString::fromStdString(kMhRandomPoisson) << true << 'n';
    QTest::newRow("Gibbs, fixed effects, variable alleles")
        << QString::fromStdString(kGibbsFixedAlleles) << false << 'y';
  }

  // Reads with 7 meta iterations and 4 cM bins; 75.5 cM must round up to 76 whole cM.
  void summaryFollowsTheOptionalEntries() {
    QFETCH(QString, options);
    QFETCH(bool, varianceModel);
    QFETCH(char, varAlNum);
    std::istringstream in(analysisFile(options.toStdString(), kTwoChromosomes, 7, 4));
    formats::AnalysisSettings s;
    QCOMPARE(readAnalysisSummary(in, s), QString());
    QCOMPARE(s.nChr, 2);
    QCOMPARE(s.chrLen, (std::vector<double>{100, 75.5}));
    QCOMPARE(s.nQTL, 3);
    QCOMPARE(s.nMeta, 7);
    QCOMPARE(s.binRes, 4);
    QCOMPARE(hasVarianceFiles(s), varianceModel);
    QCOMPARE(s.varAlNum, varAlNum);
    QCOMPARE(wholeCM(s.chrLen[1]), 76);
  }

  // Cutting the text just before the meta-iteration entry must make the reader return its format
  // message rather than a partial summary.
  void summaryRefusesACutFile() {
    const std::string full = analysisFile(kMhRandomPoisson, kTwoChromosomes);
    std::istringstream in(full.substr(0, full.find("Number_of_meta")));
    formats::AnalysisSettings s;
    QCOMPARE(
        readAnalysisSummary(in, s),
        QStringLiteral("The analysis parameter file is not in correct format: multAl_in.txt!"));
  }

  // Each top maps to itself and one above it moves to the next top; 120 shows the cap at 100.
  void axisTopRounding_data() {
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("top");
    const int table[][2] = {{3, 15},  {15, 15}, {16, 30}, {30, 30},  {45, 45},
                            {46, 60}, {60, 60}, {75, 75}, {76, 100}, {120, 100}};
    for (const auto& row : table) QTest::addRow("%d", row[0]) << row[0] << row[1];
  }

  void axisTopRounding() {
    QFETCH(int, largest);
    QFETCH(int, top);
    QCOMPARE(axisTop(largest), top);
  }

  // Replication 0 holds j in bin j, replication 1 holds 2j and replication 2 holds 0.5. Position
  // 100 reads bin 49, so the average there is (49+98+0.5)/3 ≈ 49.17 and its axis top is 60. The
  // overall largest value, 98, gives 100. Row 2's values never pass the starting 5, so its top is
  // 15. At x=100 the two-point mean of positions 99 and 100, both in bin 49, is 49.
  void twoCmBinsOnA100cMChromosome() {
    std::vector<std::vector<double>> rows(3, std::vector<double>(50, 0.0));
    for (int j = 0; j < 50; ++j) {
      rows[0][j] = j;      // bin j holds j in the first replication
      rows[1][j] = 2 * j;  // and 2j in the second
      rows[2][j] = 0.5;
    }
    std::istringstream in(posteriorFile(100, 2, rows));
    PosteriorRows r;
    QCOMPARE(readPosteriorRows(in, r), QString());
    QCOMPARE(r.nLabels, 50);
    QCOMPARE(int(r.values.size()), 3);
    QCOMPARE(int(r.values[0].size()), 50);

    const PosteriorCurves c = buildCurves(r, 100, 2, false);
    QCOMPARE(c.nRep, 3);
    QCOMPARE(int(c.value.size()), 4);
    // Bin j covers positions 2j+1 and 2j+2.
    QCOMPARE(c.value[0][1], 0.0);
    QCOMPARE(c.value[0][3], 1.0);
    QCOMPARE(c.value[0][4], 1.0);
    QCOMPARE(c.value[0][100], 49.0);
    QCOMPARE(c.value[0][101], 0.0);
    QCOMPARE(c.value[3][100], (49.0 + 98.0 + 0.5) / 3);
    QCOMPARE(c.allTop, 100);  // largest 98
    QCOMPARE(c.avgTop, 60);   // largest average trunc(49.1667)
    QCOMPARE(rowTop(c, 0), 60);
    QCOMPARE(rowTop(c, 2), 15);
    // Smoothing over neighbours, two-point at the ends.
    QCOMPARE(smoothedValue(c.value[0], 1, 100), 0.0);
    QCOMPARE(smoothedValue(c.value[0], 4, 100), (1.0 + 1.0 + 2.0) / 3);
    QCOMPARE(smoothedValue(c.value[0], 100, 100), 49.0);
  }

  // 150 cM in 4 cM bins gives labels 2, 6 .. 150, that is 38, but the row has only 37 values.
  // Positions 145 to 148 read bin 36, while position 149 would need bin 37, so the loop stops
  // there and leaves 0.
  void wideBinsHoldTheirValueAndShortRowsEndInZero() {
    // 4 cM bins on 150 cM: 38 labels, 37 values; positions 149 and 150 have none.
    std::vector<std::vector<double>> rows(1, std::vector<double>(37, 0.0));
    rows[0][36] = 8;
    rows[0][0] = 2;
    std::istringstream in(posteriorFile(150, 4, rows));
    PosteriorRows r;
    QCOMPARE(readPosteriorRows(in, r), QString());
    QCOMPARE(r.nLabels, 38);
    const PosteriorCurves c = buildCurves(r, 150, 4, false);
    for (int x = 1; x <= 4; ++x) QCOMPARE(c.value[0][x], 2.0);
    QCOMPARE(c.value[0][5], 0.0);
    for (int x = 145; x <= 148; ++x) QCOMPARE(c.value[0][x], 8.0);
    QCOMPARE(c.value[0][149], 0.0);
  }

  // Type 2 rows are dropped, so their 0.9 values never reach the table or the axis top. Shares are
  // scaled by 100: 0.25 becomes 25, position 4 in replication 1 reads bin 1 (0.1, so 10), and the
  // average at position 2 is (25+35)/2 = 30. The largest kept value, 50, gives a top of 60.
  void varianceSharesInPercentAndOneTypeOfRows() {
    // Types 1 and 2 both ran: the replications are the rows of type 1.
    std::istringstream in(
        " aType   1cM   3cM\n     1  0.25  0.5\n     2  0.9  0.9\n"
        "     1  0.35  0.1\n     2  0.9  0.9\n");
    PosteriorRows r;
    QCOMPARE(readPosteriorRows(in, r), QString());
    const PosteriorCurves c = buildCurves(r, 4, 2, true);
    QCOMPARE(c.nRep, 2);
    QCOMPARE(c.value[0][1], 25.0);
    QCOMPARE(c.value[1][4], 10.0);
    QCOMPARE(c.value[2][2], 30.0);
    QCOMPARE(c.allTop, 60);  // largest 50, from type 1 only
  }

  // A token that is not a number on the first data row must be reported with that file line, 2.
  void malformedRowsAreReported() {
    std::istringstream in(" aType   1cM   3cM\n     1  0.25  x\n");
    PosteriorRows r;
    QCOMPARE(readPosteriorRows(in, r),
             QStringLiteral("The posterior file is not in correct format at line 2!"));
  }

  // The chromosome number is written with two digits, so chromosome 1 gives "_01".
  void fileNames() {
    QCOMPARE(posteriorFileName(1, false), QStringLiteral("qtI100_01.txt"));
    QCOMPARE(posteriorFileName(12, true), QStringLiteral("qtlVar_12.txt"));
  }
};

// Runs the tests without a GUI application object; no widgets are created here.
QTEST_GUILESS_MAIN(PosteriorDataTest)
#include "PosteriorData_test.moc"
