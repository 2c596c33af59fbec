/*
 * Tests the analysis parameter dialog, both its widget-free state functions and the CParDlg
 * widget, against files written into one temporary working folder. init empties that folder and
 * clears the recording prompter and the gathered messages before each test. Most tests write a
 * pedigree and a genome file, open the state with parOpen, enter QTL through confirmQtl, then run
 * Ok, Set as default or Use default, and compare the written files by whole text or by single
 * lines. Messages the state functions return gather in said through done. Questions and message
 * boxes the widget shows gather in rec, where answers and picked file paths are also queued before
 * an action.
 */
#include "ParDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "ParDlgState.h"
#include "Prompt.h"
#include "formats/settings_fixture.h"
#include "numerics/comma_locale.h"

namespace {

// Replaces any existing file with text encoded as UTF-8. A failed open makes QVERIFY return from
// this helper and mark the test failed, but the calling test goes on running.
void writeFile(const QDir& dir, const QString& name, const QString& text) {
  QFile f(dir.filePath(name));
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

// Gives an empty string when the file cannot be opened, so a missing file compares equal to an
// empty one.
QString readFile(const QDir& dir, const QString& name) {
  QFile f(dir.filePath(name));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

// The dialog's four choices by their radio buttons: sampler 0
// Metropolis-Hastings, 1 Gibbs; effect 0 random, 1 fixed; numbers 0
// variable, 1 fixed.
void setChoices(ParState& s, int sampler, int effect, int qtlNum, int alNum) {
  // Only sampler 1 selects Gibbs and only effect 0 selects random effects; any other value gives
  // Metropolis-Hastings or fixed effects. The number choices likewise turn 0 into 'y' and anything
  // else into 'n'.
  s.set.mcmcType = sampler == 1 ? formats::McmcType::gibbs : formats::McmcType::metropolisHastings;
  s.set.qtlModel = effect == 0 ? 'r' : 'f';
  s.set.varQtlNum = qtlNum == 0 ? 'y' : 'n';
  s.set.varAlNum = alNum == 0 ? 'y' : 'n';
}

// A genome file: chromosome c has nMark[c] markers, the last one at
// last[c] cM; ends with the -999 record when closed is true.
QString genome(const QList<int>& nMark, const QList<double>& last, bool closed = true) {
  // Markers are spaced evenly from 0 to last[c]. For 16 markers ending at 150 cM, marker m lies at
  // 150*m/15, so the second is at 10 and the last at 150. A lone marker is placed at last[c],
  // which keeps the division away from zero. Each line holds a running number, the chromosome, a
  // name such as "2M3" and the position. The second arg fills both %2 placeholders.
  QString t;
  int no = 1;
  for (int c = 0; c < nMark.size(); ++c)
    for (int m = 0; m < nMark[c]; ++m)
      t += QStringLiteral("%1 %2 %2M%3 %4\n")
               .arg(no++)
               .arg(c + 1)
               .arg(m + 1)
               .arg(nMark[c] == 1 ? last[c] : last[c] * m / (nMark[c] - 1));
  // With closed false the end record is left out, so a test can check that reading stops at the
  // last marker.
  if (closed) t += QStringLiteral("\n -999\n");
  return t;
}

// An F2 cross with two families of 50 progeny each and four founder parents. The parent count
// becomes nPar and, with it, the opening allele number 4.
const char* kPedigree =
    "Type_of_inbred_cross          F2\n\n"
    "Number_Of_mapping_families    2\n"
    "Number_Of_founder_pParents    4\n\n"
    "Family__1_structures      50     0     1\n"
    "Family__2_structures      50     2     3\n";

// The example analysis parameter file (the tests' shared settings): Metropolis-Hastings,
// random effects, a Poisson-distributed number of QTL, a fixed number of alleles, two
// chromosomes with one QTL each.
const char* const kExample = testfixture::kAnalysisSettings.c_str();

// Enters QTL k (1-based) through the boxes and Confirm.
ParResult confirmQtl(ParState& s, const ParCtx& ctx, int k, int chr, double pos, int nAl,
                     double var) {
  // Confirm works only on values already taken into the state, so all five current-QTL boxes are
  // set first. The result is returned so that callers can pass its messages through done.
  s.curQtl = k;
  s.curChr = chr;
  s.curPos = pos;
  s.curNAl = nAl;
  s.curVar = var;
  return parConfirm(s, ctx);
}

}  // namespace

// The members live across all test functions, and init resets only the folder, rec, said and
// ctx.dir. s and e are not reset, so each test that uses them starts with parOpen or openExample.
class ParDlgTest : public QObject {
  Q_OBJECT

  QTemporaryDir tmp;
  // Set to the temporary folder in init and copied into ctx.dir there.
  QDir dir;
  RecordingPrompter rec;  // the questions and dialog messages of the test, cleared before each
  QStringList said;       // the messages the state functions returned, cleared before each
  // It starts on a default QDir until init points it at the temporary folder. The null parent
  // leaves the questions without an owner widget. The prompter is bound to rec by reference, so
  // reassigning rec keeps ctx on the same object with fresh contents.
  ParCtx ctx{QDir(), nullptr, rec};
  ParState s;
  ParEnable e;

  // Keeps r's messages in said; whether r's action went through.
  bool done(const ParResult& r) {
    // Messages are appended even for actions whose result a test ignores. A later comparison of
    // said therefore covers every message since the last clear.
    said << r.errors;
    return r.done;
  }

  // Opens the dialog's state on the example's files with the example's
  // two QTL confirmed.
  void openExample() {
    // The genome has 16 and 12 markers ending at 150 and 120 cM, matching the example's two
    // chromosomes. The QTL entered below are the ones the example file holds, so a following Ok
    // reproduces it exactly.
    writeFile(dir, "pedigree.txt", kPedigree);
    writeFile(dir, "genome.txt", genome({16, 12}, {150, 120}));
    // No analysis file is written here, so the state opens from built-in values unless the calling
    // test has already put a multAl_in.txt in the folder.
    done(parOpen(s, e, ctx));
    // The QTL table holds one record until the changed count is applied by parQtlCountChanged.
    s.nQtl = 2;
    parQtlCountChanged(s, e, ctx);
    QVERIFY(done(confirmQtl(s, ctx, 1, 1, 50, 4, 0.2)));
    QVERIFY(done(confirmQtl(s, ctx, 2, 2, 75.5, 4, 0.1)));
    // Neither the opening nor either confirm left a message. The total variance of 0.2 plus 0.1
    // stays under 1, so no warning is raised either.
    QCOMPARE(said, QStringList());
  }

 private slots:
  // Runs before each test function. The temporary folder is shared by the whole fixture, so files
  // left by the previous test are deleted; subfolders are not touched.
  void init() {
    QVERIFY(tmp.isValid());
    dir = QDir(tmp.path());
    for (const QString& f : dir.entryList(QDir::Files)) dir.remove(f);
    rec = RecordingPrompter();
    said.clear();
    ctx.dir = dir;
  }

  // Without an analysis file, opening leaves the chromosome table unread (nChr 0), even though no
  // genome file exists. Record 1 takes position 50 and variance 0.5 from ParState's initial
  // values, and its allele number comes from the four founder parents.
  void openingReadsPedigreeAndSetsOpeningValues() {
    writeFile(dir, "pedigree.txt", kPedigree);
    done(parOpen(s, e, ctx));
    QCOMPARE(s.progenyType, QString("F2"));
    QCOMPARE(s.nPar, 4);
    QCOMPARE(s.curNAl, 4);
    QCOMPARE(s.qtl[0].nAllele(), 4);
    QCOMPARE(s.qtl[0].position(), 50.0);
    QCOMPARE(s.qtl[0].variance(), 0.5);
    QCOMPARE(s.nChr, 0);
    // The file boxes show names without ".txt". The seed and maximum checked here are the built-in
    // values.
    const auto f = parShowFields(s);
    QCOMPARE(f["genomeFile"], QString("genome"));
    QCOMPARE(f["seed"], QString("289186"));
    QCOMPARE(f["maxMean"], QString("20"));

    // Opening again without a pedigree clears the progeny type and sets the allele number to 0,
    // rather than keeping what the previous opening read.
    dir.remove("pedigree.txt");
    done(parOpen(s, e, ctx));
    QCOMPARE(s.progenyType, QString());
    QCOMPARE(s.curNAl, 0);
  }

  // A byte-for-byte match with the shared fixture, so any change in the writer's order or spacing
  // fails here.
  void okWritesTheExampleByteForByte() {
    openExample();
    QVERIFY(done(parOk(s, ctx)));
    QCOMPARE(said, QStringList());
    QCOMPARE(readFile(dir, "multAl_in.txt"), QString(kExample));
  }

  // Extension entries survive an Ok: taken from
  // the folder's analysis file when the dialog opens, written back as they were.
  void okKeepsTheExtensionEntriesOfTheFolder() {
    // The covariate file must hold one row per progeny of the pedigree, 2 x 50 = 100 rows, after
    // its header "blk". The levels alternate between a and b.
    formats::AnalysisExtensions ext;
    ext.secondarySeed = 17;
    ext.covariateFile = "cov.txt";
    // Ok holds the covariate file against the pedigree's 2 x 50 progeny.
    QString cov = QStringLiteral("blk\n");
    for (int i = 0; i < 100; ++i) cov += i % 2 ? QStringLiteral("b\n") : QStringLiteral("a\n");
    writeFile(dir, "cov.txt", cov);
    // The entries' text comes from the formats library's own writer, so this test does not depend
    // on their layout.
    const QString entries = QString::fromStdString(formats::settingsExtensionsText(ext));
    QVERIFY(entries.contains(QStringLiteral("Secondary_seed")));
    // Written before openExample, so parOpen takes these entries. The confirms that follow match
    // the example, so Ok writes back the same text.
    writeFile(dir, "multAl_in.txt", QString(kExample) + entries);
    openExample();
    QVERIFY(done(parOk(s, ctx)));
    QCOMPARE(readFile(dir, "multAl_in.txt"), QString(kExample) + entries);
    // A file that does not read cleanly gives no entries; the dialog says so
    // when it opens, asks before Ok replaces the file and keeps it.
    const QString bad = QString(kExample) + QStringLiteral("Unknown_label 3\n");
    // An unknown label stops the file from reading cleanly, so its settings and its extension
    // entries are not taken.
    writeFile(dir, "multAl_in.txt", bad);
    // The recorders are cleared so that the counts below cover only this second opening.
    rec = RecordingPrompter();
    said.clear();
    done(parOpen(s, e, ctx));
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].startsWith("The file multAl_in.txt in the working folder cannot be "
                                "used (Error in file multAl_in.txt"),
             qPrintable(said[0]));
    // The damaged file gave no QTL, so both are entered again.
    s.nQtl = 2;
    parQtlCountChanged(s, e, ctx);
    QVERIFY(done(confirmQtl(s, ctx, 1, 1, 50, 4, 0.2)));
    QVERIFY(done(confirmQtl(s, ctx, 2, 2, 75.5, 4, 0.1)));
    QVERIFY(done(parOk(s, ctx)));
    // Ok asks once, because the file on disk is neither the new text nor one the dialog opened
    // from. With no answers queued, the recorder's reply lets the replacement go through.
    QCOMPARE(rec.questions.size(), 1);
    QCOMPARE(readFile(dir, "multAl_in.txt"), QString(kExample));
    // The replaced file differs from the new text, so it is kept as the backup.
    QCOMPARE(readFile(dir, "multAl_in.txt.bak"), bad);
  }

  // The analysis file names a genome file that is never written here. The two chromosomes
  // therefore come from the chromosome table of the analysis file itself.
  void dialogOpensFromTheFolderAndAsksBeforeReplacingAnotherFile() {
    QString example = QString(kExample);
    example.replace("genome.txt", "genome_of_my_cross_2024.txt");
    writeFile(dir, "pedigree.txt", kPedigree);
    writeFile(dir, "multAl_in.txt", example);
    done(parOpen(s, e, ctx));
    QCOMPARE(said, QStringList());
    QCOMPARE(s.set.genomeFile, std::string("genome_of_my_cross_2024.txt"));
    QCOMPARE(s.nChr, 2);
    QCOMPARE(s.nQtl, 2);
    QCOMPARE(s.qtl[1].position(), 75.5);
    QCOMPARE(s.progenyType, QStringLiteral("F2"));
    // Two QTL were loaded, so the navigation buttons are enabled.
    QVERIFY(e.nav);
    // Unchanged, Ok writes the same file back and keeps no backup.
    QVERIFY(done(parOk(s, ctx)));
    QCOMPARE(readFile(dir, "multAl_in.txt"), example);
    QVERIFY(!QFileInfo::exists(dir.filePath("multAl_in.txt.bak")));
    // A change replaces the file the dialog opened without a question; the
    // previous one is the backup.
    s.set.nMeta = 3;
    QVERIFY(done(parOk(s, ctx)));
    QCOMPARE(rec.questions, QStringList());
    QCOMPARE(readFile(dir, "multAl_in.txt.bak"), example);
    // A file changed by someone else meanwhile is replaced only when the user says so.
    writeFile(dir, "multAl_in.txt", example);
    s.set.nMeta = 4;
    // The queued "no" refuses the replacement: Ok is not done and the file stays as it was.
    rec.answers = {false};
    QVERIFY(!done(parOk(s, ctx)));
    QCOMPARE(rec.questions.size(), 1);
    QCOMPARE(readFile(dir, "multAl_in.txt"), example);
    // A second Ok with no answer queued goes through. The backup is again the text it replaced.
    QVERIFY(done(parOk(s, ctx)));
    QVERIFY(
        readFile(dir, "multAl_in.txt").contains("Number_of_meta_iterations                4\n"));
    QCOMPARE(readFile(dir, "multAl_in.txt.bak"), example);
  }

  // The dialog is shown first so that its layout is active when the minimum size hint is read.
  void dialogFitsA1024WideScreen() {
    CParDlg dlg(rec, nullptr, dir);
    dlg.show();
    QVERIFY2(dlg.minimumSizeHint().width() <= 1000,
             qPrintable(QString::number(dlg.minimumSizeHint().width())));
    QVERIFY2(dlg.minimumSizeHint().height() <= 700,
             qPrintable(QString::number(dlg.minimumSizeHint().height())));
  }

  // The widget opens from the example file with two QTL, so ">>" is enabled at once. The typed
  // position and variance are never confirmed. Moving away stores them through parKeepCurrent, and
  // coming back shows them again.
  void typedQtlPriorsAreKeptWhenMovingToAnotherQtl() {
    writeFile(dir, "pedigree.txt", kPedigree);
    writeFile(dir, "genome.txt", genome({16, 12}, {150, 120}));
    writeFile(dir, "multAl_in.txt", kExample);
    CParDlg dlg(rec, nullptr, dir);
    QVERIFY(dlg.button(">>")->isEnabled());
    dlg.box("curPos")->setText("33");
    dlg.box("curVar")->setText("0.05");
    dlg.button(">>")->click();
    QCOMPARE(dlg.state().curQtl, 2);
    dlg.button("<<")->click();
    QCOMPARE(dlg.box("curPos")->text(), QStringLiteral("33"));
    QCOMPARE(dlg.box("curVar")->text(), QStringLiteral("0.05"));
    // A value Confirm refuses keeps the QTL in view with Confirm's message.
    dlg.box("curPos")->setText("151");
    dlg.button(">>")->click();
    QCOMPARE(dlg.state().curQtl, 1);
    QCOMPARE(rec.messages, QStringList{"QTL POSITION EXCEEDED RANGE, RE-ENTER QTL POSITION!"});
    QCOMPARE(rec.captions, QStringList{"Error Message"});
  }

  // Each row sets the four choices and both prior types, then lists the entry labels that must and
  // must not be written. The labels are the Metropolis-Hastings allele radius, the random-effects
  // QTL variance bound, and the prior type and Poisson mean.
  void optionsLeaveOutTheirEntries_data() {
    QTest::addColumn<int>("sampler");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("qtlNum");
    QTest::addColumn<QString>("qtlType");
    QTest::addColumn<int>("alNum");
    QTest::addColumn<QString>("alType");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QString mh = "__if'1'_Chng_rad_of_allele_values";
    const QString qv = "__if'random'_Maximum_QTL_Variance";
    const QString prior = "__if'y'_Prior_type_(p=Pois/u=Unif)";
    const QString mean = "__if'Poisson'_Give_Poisson_mean";
    // The allele number is fixed in every row, so its own prior lines are absent. The prior and
    // mean labels checked therefore come only from the QTL-number prior.
    QTest::newRow("gibbs random") << 1 << 0 << 0 << "POISSON" << 1 << "POISSON"
                                  << QStringList{prior, mean} << QStringList{mh, qv};
    QTest::newRow("mh fixed effects")
        << 0 << 1 << 0 << "POISSON" << 1 << "POISSON" << QStringList{mh} << QStringList{qv};
    QTest::newRow("uniform qtl prior") << 0 << 0 << 0 << "UNIFORM" << 1 << "POISSON"
                                       << QStringList{prior, qv} << QStringList{mean};
    QTest::newRow("fixed qtl number")
        << 0 << 0 << 1 << "POISSON" << 1 << "POISSON" << QStringList{} << QStringList{prior, mean};
  }
  void optionsLeaveOutTheirEntries() {
    QFETCH(int, sampler);
    QFETCH(int, effect);
    QFETCH(int, qtlNum);
    QFETCH(QString, qtlType);
    QFETCH(int, alNum);
    QFETCH(QString, alType);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    openExample();
    // The choices are set directly in the settings, not through the parChoose functions, so the
    // enabling rules are not involved here.
    setChoices(s, sampler, effect, qtlNum, alNum);
    s.set.qtlNumPrior = qtlType == "POISSON" ? 'p' : 'u';
    s.set.alNumPrior = alType == "POISSON" ? 'p' : 'u';
    QVERIFY(done(parOk(s, ctx)));
    const QString text = readFile(dir, "multAl_in.txt");
    for (const QString& label : present) QVERIFY2(text.contains(label), qPrintable(label));
    for (const QString& label : absent) QVERIFY2(!text.contains(label), qPrintable(label));
    // Every group still ends with its empty line.
    QVERIFY(text.contains(QString("QTL_model_(r/f:_random_Vs_fixed)         ")));
    QVERIFY(text.contains(effect == 0 ? "random_Vs_fixed)         r\n"
                                      : "random_Vs_fixed)         f\n\n"));
    // The file ends with the seed line followed by an empty line.
    QVERIFY(text.endsWith("289186\n\n"));
  }

  // Choosing a variable allele number fixes the QTL number. Its line thus reads n, followed by the
  // allele prior with type p and the mean 3.
  void variableAlleleNumberWritesItsPrior() {
    openExample();
    parChooseVariableAlNum(s, e);
    s.set.alNumMean = 3;
    QVERIFY(done(parOk(s, ctx)));
    QVERIFY(readFile(dir, "multAl_in.txt")
                .contains("Variable_QTL_number_(y/n)                n\n\n"
                          "Variable_Allele_number_(y/n)             y\n"
                          "__if'y'_Prior_type_(p=Pois/u=Unif)       p\n"
                          "__if'Poisson'_Give_Poisson_mean          3\n\n"));
  }

  // The QTL are entered out of order: chromosome 2 at 20, then chromosome 1 at 123.45 and at 10.
  // They are written by chromosome and then position (10, 123.45, 20), with per-chromosome counts
  // 2 and 1. A value filling its whole field, such as 123.45 or 0.1234, is still set off from its
  // neighbour by a blank.
  void qtlAreWrittenByChromosomeAndPositionWithWideElementsApart() {
    writeFile(dir, "pedigree.txt", kPedigree);
    writeFile(dir, "genome.txt", genome({5, 5}, {300, 200}));
    done(parOpen(s, e, ctx));
    s.nQtl = 3;
    parQtlCountChanged(s, e, ctx);
    QVERIFY(done(confirmQtl(s, ctx, 1, 2, 20, 3, 0.1)));
    QVERIFY(done(confirmQtl(s, ctx, 2, 1, 123.45, 4, 0.1234)));
    QVERIFY(done(confirmQtl(s, ctx, 3, 1, 10, 2, 0.1)));
    QVERIFY(done(parOk(s, ctx)));
    const QString text = readFile(dir, "multAl_in.txt");
    QVERIFY(text.contains("__Putative_QTLs_on_each_chr              2     1\n"));
    QVERIFY(text.contains("__Priors_for_QTL_Position               10 123.45    20\n"));
    QVERIFY(text.contains("__Priors_for_allele_number               2     4     3\n"));
    QVERIFY(text.contains("__Priors_for_Additive_variance         0.1 0.1234   0.1\n"));
    QVERIFY(text.contains("__Length_of__Chromosomes               300   200\n"));
  }

  void setAsDefaultThenUseDefaultRestoresSettings_data() {
    QTest::addColumn<int>("sampler");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("qtlNum");
    QTest::addColumn<int>("alNum");
    QTest::newRow("mh random, variable qtl") << 0 << 0 << 0 << 1;
    QTest::newRow("mh fixed, variable alleles") << 0 << 1 << 1 << 0;
    QTest::newRow("gibbs, fixed numbers") << 1 << 0 << 1 << 1;
  }
  void setAsDefaultThenUseDefaultRestoresSettings() {
    QFETCH(int, sampler);
    QFETCH(int, effect);
    QFETCH(int, qtlNum);
    QFETCH(int, alNum);
    writeFile(dir, "pedigree.txt", kPedigree);
    // Three chromosomes, so the QTL can lie on chromosome 3 and the sorting by chromosome can be
    // seen.
    writeFile(dir, "genome.txt", genome({16, 12, 8}, {150, 120, 80}));
    done(parOpen(s, e, ctx));
    s.nQtl = 3;
    parQtlCountChanged(s, e, ctx);
    // Entered unsorted: chromosome 3 at 40.5, then chromosome 1 at 12 and at 99. Loading brings
    // them back as 12 and 99 on chromosome 1 and 40.5 on chromosome 3.
    QVERIFY(done(confirmQtl(s, ctx, 1, 3, 40.5, 2, 0.15)));
    QVERIFY(done(confirmQtl(s, ctx, 2, 1, 12, 3, 0.05)));
    QVERIFY(done(confirmQtl(s, ctx, 3, 1, 99, 4, 0.25)));
    setChoices(s, sampler, effect, qtlNum, alNum);
    // Each setting is moved off its built-in value, so the reload below shows that it was written
    // and read back rather than left at the default.
    s.set.qtlNumPrior = 'u';
    s.set.alNumMean = 7;
    s.set.radAlVal = 0.2, s.set.maxFamMean = 30, s.set.radFamMean = 0.7, s.set.maxFamVar = 3,
    s.set.radFamVar = 0.3;
    s.set.maxQtlVar = 1.5, s.set.radQtlVar = 0.05;
    s.set.missingMarkers = 'y', s.set.overdisperse = 'n', s.set.singleVar = 'n';
    s.set.aTypeOn[formats::kNoQtl] = 1, s.set.saveMix = 'n';
    s.set.nMeta = 3, s.set.burnIn = 500, s.set.nIter = 20000, s.set.thin = 20, s.set.radQPos = 50,
    s.set.binRes = 1, s.set.seed = 123457;
    QVERIFY(done(parSetDefault(s, ctx)));
    // A copy of the state, used to compare the rewritten default file's text with the first one.
    const ParState saved = s;

    done(parOpen(s, e, ctx));
    // Use default holds the default file's chromosome count against the genome box's file (see the
    // "other genome" row). The box therefore names the three-chromosome genome.
    s.set.genomeFile = "genome.txt";
    QVERIFY(done(parUseDefault(s, e, ctx)));
    QCOMPARE(said, QStringList());
    // Gibbs sampling implies the random model, so randomModel holds whenever the sampler is Gibbs,
    // whatever the effect choice.
    QCOMPARE(s.set.gibbs(), sampler == 1);
    QCOMPARE(s.set.randomModel(), sampler == 1 || effect == 0);
    QCOMPARE(s.set.variableQtlNum(), qtlNum == 0);
    QCOMPARE(s.set.variableAlNum(), alNum == 0);
    // Each check applies only where the file writes that entry: the priors only for a variable
    // number, the radii only under Metropolis-Hastings, and the QTL variance bounds only with
    // random effects as well.
    if (qtlNum == 0) QCOMPARE(s.set.qtlNumPrior, 'u');
    if (alNum == 0) QCOMPARE(s.set.alNumMean, 7.0);
    if (sampler == 0) {
      QCOMPARE(s.set.radAlVal, 0.2);
      QCOMPARE(s.set.maxFamMean, 30.0);
      QCOMPARE(s.set.radFamMean, 0.7);
      QCOMPARE(s.set.maxFamVar, 3.0);
      QCOMPARE(s.set.radFamVar, 0.3);
    }
    if (sampler == 0 && effect == 0) {
      QCOMPARE(s.set.maxQtlVar, 1.5);
      QCOMPARE(s.set.radQtlVar, 0.05);
    }
    QCOMPARE(s.set.missingMarkers, 'y');
    QCOMPARE(s.set.overdisperse, 'n');
    QCOMPARE(s.set.singleVar, 'n');
    QCOMPARE(s.set.aTypeOn[formats::kNoQtl], 1);
    QCOMPARE(s.set.saveMix, 'n');
    QCOMPARE(s.set.nMeta, 3);
    QCOMPARE(s.set.burnIn, 500);
    QCOMPARE(s.set.nIter, 20000);
    QCOMPARE(s.set.thin, 20);
    QCOMPARE(s.set.radQPos, 50.0);
    QCOMPARE(s.set.binRes, 1);
    QCOMPARE(s.set.seed, 123457);
    QCOMPARE(s.progenyType, QString("F2"));
    // The QTL come back sorted by chromosome and position.
    QCOMPARE(s.nQtl, 3);
    const int chr[] = {1, 1, 3};
    const double pos[] = {12, 99, 40.5};
    const int nAl[] = {3, 4, 2};
    const double var[] = {0.05, 0.25, 0.15};
    for (int k = 0; k < 3; ++k) {
      QCOMPARE(s.qtl[k].number(), k + 1);
      QCOMPARE(s.qtl[k].chr(), chr[k]);
      QCOMPARE(s.qtl[k].position(), pos[k]);
      QCOMPARE(s.qtl[k].nAllele(), nAl[k]);
      QCOMPARE(s.qtl[k].variance(), var[k]);
    }
    // Chromosome 1 holds two of the QTL and chromosome 3 holds one.
    QCOMPARE(s.chr[0].nQtl(), 2);
    QCOMPARE(s.chr[2].nQtl(), 1);
    // After loading, the current-QTL boxes show record 1, the first in sorted order.
    QCOMPARE(s.curQtl, 1);
    QCOMPARE(s.curChr, 1);
    QCOMPARE(s.curPos, 12.0);
    // Written again, the default file is the same.
    QVERIFY(done(parSetDefault(s, ctx)));
    // The texts are compared, not the states, since the loaded state has its QTL in a different
    // order from saved.
    QCOMPARE(parFileText(s, true), parFileText(saved, true));
    // Enabling follows the loaded choices.
    QCOMPARE(e.nav, true);
    QCOMPARE(e.radMax, sampler == 0);
    QCOMPARE(e.qVar, sampler == 0 && effect == 0);
    QCOMPARE(e.alPrior, alNum == 0);
    QCOMPARE(e.qtlVariable, alNum == 1);
    QCOMPARE(e.alVariable, qtlNum == 1);
  }

  // The default file is edited by hand so that both numbers are variable. Loading keeps the QTL
  // number variable and makes the allele number fixed, though its mean 5 is still taken. The
  // allele Variable choice stays disabled, and Ok writes y and n.
  void defaultFileWithBothNumbersVariableKeepsTheQtlNumberVariable() {
    openExample();
    QVERIFY(done(parSetDefault(s, ctx)));
    QString def = readFile(dir, "multAl_in.def");
    def.replace("Variable_Allele_number_(y/n)             n\n",
                "Variable_Allele_number_(y/n)             y\n"
                "__if'y'_Prior_type_(p=Pois/u=Unif)       p\n"
                "__if'Poisson'_Give_Poisson_mean          5\n");
    writeFile(dir, "multAl_in.def", def);
    done(parOpen(s, e, ctx));
    QVERIFY(done(parUseDefault(s, e, ctx)));
    QVERIFY(s.set.variableQtlNum());
    QVERIFY(!s.set.variableAlNum());
    QCOMPARE(s.set.alNumMean, 5.0);
    QCOMPARE(e.alVariable, false);
    QVERIFY(done(parOk(s, ctx)));
    const QString text = readFile(dir, "multAl_in.txt");
    QVERIFY(text.contains("Variable_QTL_number_(y/n)                y\n"));
    QVERIFY(text.contains("Variable_Allele_number_(y/n)             n\n"));
  }

  // The default file keeps what the dialog held, even values the engine
  // would refuse in the analysis file; they load back unchanged.
  void defaultFileLoadsValuesTheEngineWouldRefuse() {
    // A radius of 1e9 is above what Ok accepts (see "wide radius"), and 1000000 meta runs lies
    // outside the box's 1..100. Set as default writes both anyway.
    openExample();
    s.set.radFamMean = 1e9;
    s.set.nMeta = 1000000;
    QVERIFY(done(parSetDefault(s, ctx)));
    done(parOpen(s, e, ctx));
    QVERIFY(done(parUseDefault(s, e, ctx)));
    QCOMPARE(said, QStringList());
    QCOMPARE(s.set.radFamMean, 1e9);
    QCOMPARE(s.set.nMeta, 1000000);
  }

  // The default file is cut off before its Overdisperse entry. Use default refuses it with a
  // format message, and nMeta, set after the file was written, keeps 42.
  void damagedDefaultFileChangesNothing() {
    openExample();
    QVERIFY(done(parSetDefault(s, ctx)));
    QString def = readFile(dir, "multAl_in.def");
    def.truncate(def.indexOf("Overdisperse"));
    writeFile(dir, "multAl_in.def", def);
    s.set.nMeta = 42;
    QVERIFY(!done(parUseDefault(s, e, ctx)));
    QCOMPARE(said.size(), 1);
    QVERIFY(said[0].contains("not in correct format"));
    QCOMPARE(s.set.nMeta, 42);
  }

  // Each row writes a genome text, confirms QTL 1 with the given chromosome, position and allele
  // number, and lists the messages expected in order and whether the QTL is stored. Whenever the
  // genome cannot be read, the table stays empty, and the chromosome-range message follows the
  // genome message.
  void confirmAndQtlBoxMessages_data() {
    QTest::addColumn<QString>("genomeText");
    QTest::addColumn<int>("chr");
    QTest::addColumn<double>("pos");
    QTest::addColumn<int>("nAl");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("stored");
    const QString g = genome({16}, {150});
    QTest::newRow("no genome") << QString() << 1 << 50.0 << 4
                               << QStringList{"The genome file is not found!",
                                              "NO of QTL EXCEEDED RANGE, PLEASE RE-ENTER!"}
                               << false;
    // The engine reads a genome file to its last marker; so does the dialog.
    QTest::newRow("genome without its end record")
        << genome({16, 3}, {150, 20}, false) << 2 << 20.0 << 4 << QStringList{} << true;
    // A file the engine refuses gives its message and no chromosome.
    const QString noChr = "NO of QTL EXCEEDED RANGE, PLEASE RE-ENTER!";
    // The common start of the format messages, to which each row adds the engine reader's
    // line-numbered reason.
    const QString bad = "The genome file is not in correct format!\nError in file genome.txt, ";
    QTest::newRow("genome with a bad position")
        << QString("1 1 a 0\n2 1 b x\n -999\n") << 1 << 0.0 << 4
        << QStringList{bad + "line 2: the position of marker line 2 must be a number, found \"x\"",
                       noChr}
        << false;
    QTest::newRow("genome out of order")
        << QString("1 1 a 5\n2 1 b 4\n -999\n") << 1 << 0.0 << 4
        << QStringList{bad +
                           "line 2: marker b lies before the marker above it; markers must be "
                           "ordered by position",
                       noChr}
        << false;
    QTest::newRow("genome of split chromosome")
        << QString("1 1 a 0\n2 2 b 0\n3 1 c 9\n") << 1 << 0.0 << 4
        << QStringList{bad +
                           "line 3: chromosome 1 appears again after other chromosomes; its "
                           "markers must be contiguous",
                       noChr}
        << false;
    QTest::newRow("genome without markers")
        << QString(" -999\n") << 1 << 0.0 << 4
        << QStringList{"The genome file is not in correct format!\nError in file genome.txt: the "
                       "file holds no marker line",
                       noChr}
        << false;
    // 101 one-marker chromosomes, one more than the table holds.
    QTest::newRow("genome of 101 chromosomes")
        << genome(QList<int>(101, 1), QList<double>(101, 10.0)) << 1 << 0.0 << 4
        << QStringList{"The genome file holds more than 100 chromosomes!", noChr} << false;
    // Chromosome numbers must lie within 1..nChr; here nChr is 1, so both 0 and 2 are refused.
    QTest::newRow("chromosome 0") << g << 0 << 50.0 << 4
                                  << QStringList{"NO of QTL EXCEEDED RANGE, PLEASE RE-ENTER!"}
                                  << false;
    QTest::newRow("chromosome 2 of 1")
        << g << 2 << 50.0 << 4 << QStringList{"NO of QTL EXCEEDED RANGE, PLEASE RE-ENTER!"}
        << false;
    QTest::newRow("no alleles")
        << g << 1 << 50.0 << 0
        << QStringList{"INVALID ENTRY OF QTL ALLELE NUMBER, PLEASE RE-ENTER!"} << false;
    // 150.5 lies beyond the 150 cM chromosome, while 150 itself is accepted: the position range
    // includes both ends, 0 and the length.
    QTest::newRow("beyond the end")
        << g << 1 << 150.5 << 4
        << QStringList{"QTL POSITION EXCEEDED RANGE, RE-ENTER QTL POSITION!"} << false;
    QTest::newRow("at the end") << g << 1 << 150.0 << 4 << QStringList{} << true;
    // The engine refuses a position before the chromosome's start, so the dialog does too.
    QTest::newRow("before the start")
        << g << 1 << -0.5 << 4 << QStringList{"QTL POSITION EXCEEDED RANGE, RE-ENTER QTL POSITION!"}
        << false;
  }
  // A refused QTL keeps the opening variance 0.5 in record 1, while a stored one has 0.3.
  void confirmAndQtlBoxMessages() {
    QFETCH(QString, genomeText);
    QFETCH(int, chr);
    QFETCH(double, pos);
    QFETCH(int, nAl);
    QFETCH(QStringList, messages);
    QFETCH(bool, stored);
    writeFile(dir, "pedigree.txt", kPedigree);
    // An empty genome text means no genome file is written at all.
    if (!genomeText.isEmpty()) writeFile(dir, "genome.txt", genomeText);
    done(parOpen(s, e, ctx));
    QCOMPARE(done(confirmQtl(s, ctx, 1, chr, pos, nAl, 0.3)), stored);
    QCOMPARE(said, messages);
    QCOMPARE(s.qtl[0].variance(), stored ? 0.3 : 0.5);
  }

  // Lengths are the last marker's position rounded: 150.4 becomes 150 and 119.5 becomes 120. The
  // single-marker third chromosome keeps its number 3 and one marker.
  void genomeTableTakesCountsAndRoundedLengths() {
    writeFile(dir, "genome.txt", genome({16, 12, 1}, {150.4, 119.5, 0}));
    done(parOpen(s, e, ctx));
    QCOMPARE(parReadChrTable(s, ctx), QString());
    QCOMPARE(said, QStringList());
    QCOMPARE(s.nChr, 3);
    QCOMPARE(s.chr[0].nMark(), 16);
    QCOMPARE(s.chr[0].length(), 150.0);
    QCOMPARE(s.chr[1].nMark(), 12);
    QCOMPARE(s.chr[1].length(), 120.0);
    QCOMPARE(s.chr[2].nMark(), 1);
    QCOMPARE(s.chr[2].number(), 3);
  }

  // QTL 2's 0.9 plus QTL 1's 0.2 gives 1.1, above 1. Confirm warns, stores the value and still
  // counts as done.
  void varianceSumAboveOneWarnsButStores() {
    openExample();
    QVERIFY(done(confirmQtl(s, ctx, 2, 2, 10, 4, 0.9)));
    QCOMPARE(said, QStringList{"Total QTL variance EXCEEDED 1!"});
    QCOMPARE(s.qtl[1].variance(), 0.9);
  }

  // Raising the count from 2 to 3 adds record 3 on chromosome 1 at position 0 with variance 0 and
  // the four-allele number of the founder parents.
  void qtlCountAndCurrentBox() {
    openExample();
    s.nQtl = 3;
    parQtlCountChanged(s, e, ctx);
    QVERIFY(e.nav && e.curQtl);
    QCOMPARE(s.qtl[2].chr(), 1);
    QCOMPARE(s.qtl[2].position(), 0.0);
    QCOMPARE(s.qtl[2].variance(), 0.0);
    QCOMPARE(s.qtl[2].nAllele(), 4);
    // QTL 4 of 3 is refused. The navigation functions then stay within 1..3: next from the last
    // QTL and previous from the first do not move.
    s.curQtl = 4;
    QVERIFY(!done(parShowCurrent(s)));
    QCOMPARE(said, QStringList{"QTL NO EXCEEDED RANGE, PLEASE RE-ENTER!"});
    parLast(s);
    QCOMPARE(s.curQtl, 3);
    parNext(s);
    QCOMPARE(s.curQtl, 3);
    parFirst(s);
    parPrev(s);
    QCOMPARE(s.curQtl, 1);
    // Back to one QTL, the navigation and the current-QTL box are disabled, and the chromosome box
    // shows 0.
    s.nQtl = 1;
    parQtlCountChanged(s, e, ctx);
    QCOMPARE(s.curChr, 0);
    QVERIFY(!e.nav && !e.curQtl);
    // Out of range: the table is left alone.
    s.nQtl = 101;
    s.qtl[0].setVariance(0.25);
    parQtlCountChanged(s, e, ctx);
    QCOMPARE(s.qtl[0].variance(), 0.25);
  }

  void fileActionMessages_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    // Each row names the action, the setup that makes it fail, and the single message it must
    // return. Ok and Set as default word the chromosome message each in their own way.
    QTest::newRow("ok without pedigree") << "ok"
                                         << "no pedigree"
                                         << "The pedigree file is not found!";
    QTest::newRow("ok unconfirmed") << "ok"
                                    << "unconfirmed"
                                    << "Prior information of QTL are not confirmed!";
    QTest::newRow("default unconfirmed") << "default"
                                         << "unconfirmed"
                                         << "Prior information of QTL are not confirmed!";
    QTest::newRow("ok wrong chromosome") << "ok"
                                         << "wrong chromosome"
                                         << "One or more QTL are givnen a wrong chromsome no!";
    QTest::newRow("default wrong chromosome")
        << "default"
        << "wrong chromosome"
        << "One or more QTL were givnen a wrong chromsome no!";
    QTest::newRow("ok no alleles") << "ok"
                                   << "no alleles"
                                   << "Prior for allele number shoudl be greater than zero!";
    // The box accepts up to 100 QTL, but Ok refuses more than kEngineMaxQtl.
    QTest::newRow("ok 31 qtl") << "ok"
                               << "31 qtl"
                               << "The engine accepts at most 30 QTL!";
    // What the engine refuses, Ok refuses with the engine's words.
    QTest::newRow("ok thinning above iterations")
        << "ok"
        << "thinning"
        << "Error in file multAl_in.txt: the total iterations (1000) must be at least the "
           "iterations per save (100000)";
    // 2001 is above 100 times the family-mean bound of 20, that is 2000.
    QTest::newRow("ok wide radius")
        << "ok"
        << "wide radius"
        << "Error in file multAl_in.txt: \"__if'1'_Chng_rad_of_family_means\" must be above 0 "
           "and at most 2000 (100 times \"__if'1'_Max_bound_of_family_means\"), found 2001";
    // A bin width of 0 breaks two rules. Both appear in one message, separated by a newline.
    QTest::newRow("ok bin width 0")
        << "ok"
        << "bin width"
        << "Error in file multAl_in.txt: \"Map_resolution_(bin_in_cM)\" must be at least 1, "
           "found 0\nError in file multAl_in.txt: the bin width times the total iterations "
           "must be at least 100, found 0";
    // Family 1's fifty values of 5 give a mean of 5, inside (0, 20]. Family 2's fifty values of -1
    // give -1, outside that range.
    QTest::newRow("ok family mean below 0")
        << "ok"
        << "negative mean"
        << "Error in file pheno.txt: the observed trait mean of Family_2 is -1, outside the "
           "family means' range (0, 20] (__if'1'_Max_bound_of_family_means); shift or rescale "
           "the trait";
    QTest::newRow("use without pedigree") << "use"
                                          << "no pedigree"
                                          << "The pedigree file is not found!";
    QTest::newRow("use without file")
        << "use"
        << "no default"
        << "The file of default parameters is not found: multAl_in.def!";
    // The default file was written against two chromosomes, while the genome now holds one.
    QTest::newRow("use other genome")
        << "use"
        << "other genome"
        << "Incorrect number of chromosomes in the default file: multAl_in.def!";
  }
  // The default file is written first, so that the "use" rows find one. The target's text before
  // the action must equal its text after it: a refused action writes nothing.
  void fileActionMessages() {
    QFETCH(QString, action);
    QFETCH(QString, setup);
    QFETCH(QString, message);
    openExample();
    QVERIFY(done(parSetDefault(s, ctx)));
    if (setup == "no pedigree") dir.remove("pedigree.txt");
    // nChr 0 marks a chromosome table that has not been read since opening, which Ok and Set as
    // default report as unconfirmed QTL.
    if (setup == "unconfirmed") s.nChr = 0;
    if (setup == "wrong chromosome") s.qtl[1].setChr(3);
    if (setup == "no alleles") s.qtl[1].setNAllele(0);
    if (setup == "31 qtl") {
      s.nQtl = 31;
      parQtlCountChanged(s, e, ctx);
    }
    if (setup == "thinning") {
      s.set.nIter = 1000;
      s.set.thin = 100000;
    }
    if (setup == "wide radius") s.set.radFamMean = 2001;
    if (setup == "bin width") s.set.binRes = 0;
    if (setup == "negative mean")
      writeFile(dir, "pheno.txt", QString("5 ").repeated(50) + QString("-1 ").repeated(50));
    if (setup == "no default") dir.remove("multAl_in.def");
    if (setup == "other genome") writeFile(dir, "genome.txt", genome({16}, {150}));
    const QString target = action == "default" ? "multAl_in.def" : "multAl_in.txt";
    const QString before = readFile(dir, target);
    bool went = false;
    if (action == "ok") went = done(parOk(s, ctx));
    if (action == "default") went = done(parSetDefault(s, ctx));
    if (action == "use") went = done(parUseDefault(s, e, ctx));
    QVERIFY(!went);
    QCOMPARE(said, QStringList{message});
    QCOMPARE(readFile(dir, target), before);
    // Both refused defaults leave nChr at -1.
    if (setup == "no default" || setup == "other genome") QCOMPARE(s.nChr, -1);
  }

  // Each row gives an event and the fields it changes from the opening enabling, as name=1 or
  // name=0.
  void enablingRules_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("expect");
    // expect lists the fields that differ from the opening enabling, with
    // their new value.
    QTest::newRow("opening") << ""
                             << "";
    QTest::newRow("metropolis") << "mh"
                                << "qVar=1";
    // Gibbs disables the radius fields and the "Fixed" effect choice.
    QTest::newRow("gibbs") << "gibbs"
                           << "radMax=0 effectFixed=0";
    QTest::newRow("random") << "random"
                            << "qVar=1";
    QTest::newRow("fixed effect") << "fixedEffect"
                                  << "";
    QTest::newRow("variable qtl number") << "varQtl"
                                         << "";
    QTest::newRow("fixed qtl number") << "fixedQtl"
                                      << "alVariable=1 qtlPrior=0";
    // A variable allele number enables its prior group and Poisson mean, and disables the QTL
    // number's "Variable" choice and prior group.
    QTest::newRow("variable alleles") << "varAl"
                                      << "alPrior=1 alPoisMean=1 qtlVariable=0 qtlPrior=0";
    QTest::newRow("fixed alleles") << "fixedAl"
                                   << "";
    QTest::newRow("allele type uniform") << "uniform"
                                         << "";
    QTest::newRow("allele type poisson") << "poisson"
                                         << "alPoisMean=1";
  }
  void enablingRules() {
    QFETCH(QString, event);
    QFETCH(QString, expect);
    done(parOpen(s, e, ctx));
    ParEnable want = e;
    // An unknown field name fails the test, so a misspelt row cannot pass silently.
    for (const QString& item : expect.split(' ', Qt::SkipEmptyParts)) {
      const QString name = item.section('=', 0, 0);
      const bool on = item.section('=', 1) == "1";
      if (name == "qVar")
        want.qVar = on;
      else if (name == "radMax")
        want.radMax = on;
      else if (name == "effectFixed")
        want.effectFixed = on;
      else if (name == "alVariable")
        want.alVariable = on;
      else if (name == "qtlPrior")
        want.qtlPrior = on;
      else if (name == "alPrior")
        want.alPrior = on;
      else if (name == "alPoisMean")
        want.alPoisMean = on;
      else if (name == "qtlVariable")
        want.qtlVariable = on;
      else
        QFAIL(qPrintable(name));
    }
    if (event == "mh") parChooseMH(s, e);
    if (event == "gibbs") parChooseGibbs(s, e);
    if (event == "random") parChooseRandom(s, e);
    if (event == "fixedEffect") parChooseFixedEffect(s, e);
    if (event == "varQtl") parChooseVariableQtlNum(s, e);
    if (event == "fixedQtl") parChooseFixedQtlNum(s, e);
    if (event == "varAl") parChooseVariableAlNum(s, e);
    if (event == "fixedAl") parChooseFixedAlNum(s, e);
    if (event == "uniform" || event == "poisson") {
      s.set.alNumPrior = event == "uniform" ? 'u' : 'p';
      parAlTypeChanged(s, e);
    }
    // The defaulted == compares every field, so a change to a field the row does not list also
    // fails.
    QVERIFY(e == want);
  }

  // Each check box writes its own entry: the line it turns from its opening
  // value to the other, and that line back after a reopening.
  void switchesWriteTheirEntries_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("line");
    QTest::newRow("missing markers") << "updMissing"
                                     << "Missing_markers_gtypes_(y/n)             y\n";
    QTest::newRow("overdisperse") << "overdisperse"
                                  << "Overdisperse_starting_MCMC(y/n)          n\n";
    QTest::newRow("single variance") << "singleVar"
                                     << "Single_family_variance_(y/n)             n\n";
    QTest::newRow("run without QTL") << "runNoQtl"
                                     << "Type_of_analysis_(e_g___1_1_0)           1  1  0\n";
    QTest::newRow("save chain") << "saveChain"
                                << "Save_Markov_chain_values->MixFile(y/n)   n\n";
    QTest::newRow("better mixing") << "betterMixing"
                                   << "Better_mixing_(y/n)                      y\n";
  }
  void switchesWriteTheirEntries() {
    QFETCH(QString, key);
    QFETCH(QString, line);
    openExample();
    // Each switch is turned away from its opening value, which makes its row's line appear in the
    // file.
    const bool was = parShowSwitches(s).value(key);
    QVERIFY(!parFileText(s, false).contains(line));
    // Only this key is given, so every other switch keeps its value.
    parTakeSwitches(s, {{key, !was}});
    QVERIFY(done(parOk(s, ctx)));
    QVERIFY(readFile(dir, "multAl_in.txt").contains(line));
    // A fresh state opened from the written file must show every switch as written, and this one
    // as toggled.
    ParState reopened;
    done(parOpen(reopened, e, ctx));
    QCOMPARE(parShowSwitches(reopened), parShowSwitches(s));
    QCOMPARE(parShowSwitches(reopened).value(key), !was);
  }

  void choicesSetTheOtherNumber() {
    done(parOpen(s, e, ctx));
    // Choosing Gibbs also makes the model random.
    parChooseGibbs(s, e);
    QVERIFY(s.set.gibbs());
    QVERIFY(s.set.randomModel());
    // A variable allele number fixes the QTL number.
    parChooseVariableAlNum(s, e);
    QVERIFY(!s.set.variableQtlNum());
    // Going back to a fixed allele number makes the QTL number variable again. Every QTL's allele
    // number and the current box are reset to nPar, so record 2's 2 becomes 6.
    s.nPar = 6;
    s.nQtl = 2;
    s.qtl[1].setNAllele(2);
    parChooseFixedAlNum(s, e);
    QVERIFY(s.set.variableQtlNum());
    QCOMPARE(s.qtl[1].nAllele(), 6);
    QCOMPARE(s.curNAl, 6);
  }

  void takingValuesChecksRanges_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Each row replaces one field's text and gives the message expected when the fields are taken,
    // or empty when the text is accepted.
    QTest::newRow("meta runs") << "nMeta"
                               << "101"
                               << "Please enter an integer between 1 and 100.";
    QTest::newRow("seed") << "seed"
                          << "99"
                          << "Please enter an integer between 100000 and 999999.";
    QTest::newRow("not an integer") << "burnIn"
                                    << "1.5"
                                    << "Please enter an integer.";
    QTest::newRow("allele effect radius") << "radAlVal"
                                          << "101"
                                          << "Please enter a number between 0 and 100.";
    QTest::newRow("not a number") << "curPos"
                                  << "abc"
                                  << "Please enter a number.";
    QTest::newRow("long name") << "genomeFile"
                               << "genome_of_my_cross_2024"
                               << "";
    QTest::newRow("name with a blank") << "genomeFile"
                                       << "my genome"
                                       << "Please enter a file name without spaces.";
    // An empty file name gets the same message as a name with a blank.
    QTest::newRow("no name") << "pedFile"
                             << ""
                             << "Please enter a file name without spaces.";
    // The covariate box has its own message, which quotes the name.
    QTest::newRow("covariate file with a blank")
        << "covFile"
        << "my cov.txt"
        << "The covariate file name must not contain blanks: my cov.txt";
    QTest::newRow("in range") << "nIter"
                              << "1000"
                              << "";
  }
  void takingValuesChecksRanges() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, message);
    done(parOpen(s, e, ctx));
    QMap<QString, QString> texts = parShowFields(s);
    // Every field the taking side knows is shown.
    QCOMPARE(texts.keys().size(), parFieldKeys().size());
    texts[key] = text;
    QCOMPARE(parTakeFields(s, texts), message);
    // A value out of range is still taken; one that does not parse is not.
    if (key == "nMeta") QCOMPARE(s.set.nMeta, 101);
    if (key == "burnIn") QCOMPARE(s.set.burnIn, 100);
  }

  void browsedFileNamesAreKeptWholeOrRefused_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("message");
    // Each row picks a file in the working folder. The box must keep its whole name without
    // ".txt", with no message. The picked files are never written, so the box takes the name
    // alone.
    QTest::newRow("fits") << "ped_bc.txt"
                          << "ped_bc"
                          << "";
    QTest::newRow("eight") << "pedBC1_2.txt"
                           << "pedBC1_2"
                           << "";
    // Names of any length are kept whole, never cut to another file's name.
    QTest::newRow("long") << "pedigree_bc.txt"
                          << "pedigree_bc"
                          << "";
    QTest::newRow("long, dated") << "pedBC1_2024.txt"
                                 << "pedBC1_2024"
                                 << "";
  }
  void browsedFileNamesAreKeptWholeOrRefused() {
    QFETCH(QString, picked);
    QFETCH(QString, kept);
    QFETCH(QString, message);
    writeFile(dir, "pedigree.txt", kPedigree);
    writeFile(dir, "genome.txt", genome({16, 12}, {150, 120}));
    CParDlg dlg(rec, nullptr, dir);
    // The queued path is what the file dialog returns when the browse button opens it.
    rec.fileAnswers << dir.filePath(picked);
    dlg.button("browse:pedFile")->click();
    QCOMPARE(dlg.box("pedFile")->text(), kept);
    QCOMPARE(rec.messages, message.isEmpty() ? QStringList() : QStringList{message});
  }

  void dialogWidgetWritesTheFileOnOk_data() {
    QTest::addColumn<bool>("comma");
    QTest::newRow("C locale") << false;
    QTest::newRow("decimal comma locale") << true;
  }

  // Under a desktop locale with a decimal comma the dialog still takes
  // "75.5" and writes the very same file.
  void dialogWidgetWritesTheFileOnOk() {
    QFETCH(bool, comma);
    // The decimal-comma locale is active while the optional holds it. The test is skipped where
    // that locale is not available.
    std::optional<numerics::CommaLocale> locale;
    if (comma) {
      locale.emplace();
      if (!locale->active()) QSKIP(numerics::CommaLocale::kMissing);
    }
    writeFile(dir, "pedigree.txt", kPedigree);
    writeFile(dir, "genome.txt", genome({16, 12}, {150, 120}));
    CParDlg dlg(rec, nullptr, dir);
    QCOMPARE(dlg.box("curNAl")->text(), QString("4"));
    QCOMPARE(dlg.box("progenyType")->text(), QString("F2"));
    QVERIFY(!dlg.button("|<<")->isEnabled());
    dlg.box("nQtl")->setText("2");
    // setText does not emit textEdited, so the signal is emitted by hand to run the count-change
    // handler as typing would.
    emit dlg.box("nQtl")->textEdited("2");
    QVERIFY(dlg.button("|<<")->isEnabled());
    const struct {
      const char* chr;
      const char* pos;
      const char* var;
    } qtl[] = {{"1", "50", "0.2"}, {"2", "75.5", "0.1"}};
    for (const auto& q : qtl) {
      dlg.box("curChr")->setText(q.chr);
      dlg.box("curPos")->setText(q.pos);
      dlg.box("curVar")->setText(q.var);
      dlg.button("Confirm")->click();
      dlg.button(">>")->click();
    }
    QCOMPARE(dlg.box("curQtl")->text(), QString("2"));
    QCOMPARE(rec.messages, QStringList());
    dlg.button("Ok")->click();
    QCOMPARE(rec.messages, QStringList());
    // Accepted means Ok wrote the file and closed the dialog.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(readFile(dir, "multAl_in.txt"), QString(kExample));
  }
};

// QTEST_MAIN creates the application object that the widget tests need.
QTEST_MAIN(ParDlgTest)
#include "ParDlg_test.moc"
