// The analysis parameter file as the dialog writes it, read back by the one
// reader the engine uses, for every combination of its optional entries; the
// posterior views' summary of the file agrees with the engine's reading.
#include <QtTest>
#include <cmath>
#include <sstream>

#include "AnalysisSummary.h"
#include "ParDlgState.h"
#include "formats/analysis_settings.h"

namespace {

// One combination of the file's conditional entries.
struct Options {
  bool gibbs;    // Type_of_MCMC 2 (else 1, Metropolis-Hastings)
  bool random;   // QTL model r (else f)
  bool varQtl;   // Variable_QTL_number y
  bool qtlPois;  // its prior p (else u)
  bool varAl;    // Variable_Allele_number y
  bool alPois;   // its prior p (else u)
};

// A dialog state of two chromosomes and three QTL with every value apart
// from its default, so that a value read from the wrong entry shows.
ParState stateWith(const Options& o) {
  ParState s;
  s.set.mcmcType = o.gibbs ? formats::McmcType::gibbs : formats::McmcType::metropolisHastings;
  s.set.qtlModel = o.random ? 'r' : 'f';
  s.set.varQtlNum = o.varQtl ? 'y' : 'n';
  s.set.qtlNumPrior = o.qtlPois ? 'p' : 'u';
  s.set.varAlNum = o.varAl ? 'y' : 'n';
  s.set.alNumPrior = o.alPois ? 'p' : 'u';
  s.progenyType = QStringLiteral("BC2");
  s.set.radAlVal = 0.25;
  s.set.maxFamMean = 30;
  s.set.radFamMean = 0.75;
  s.set.maxFamVar = 3;
  s.set.radFamVar = 0.2;
  s.set.maxQtlVar = 5;
  s.set.radQtlVar = 0.3;
  s.set.qtlNumMean = 3.5;
  s.set.alNumMean = 5;
  s.nChr = 2;
  s.chr[0].setLength(150);
  s.chr[0].setNMark(16);
  s.chr[0].setNQtl(1);
  s.chr[1].setLength(120.5);
  s.chr[1].setNMark(12);
  s.chr[1].setNQtl(2);
  s.nQtl = 3;
  const double pos[] = {50, 10, 75.5}, var[] = {0.2, 0.1, 0.4};
  const int chr[] = {1, 2, 2}, nAl[] = {4, 3, 2};
  for (int k = 0; k < 3; ++k) {
    s.qtl[k].setNumber(k + 1);
    s.qtl[k].setChr(chr[k]);
    s.qtl[k].setPosition(pos[k]);
    s.qtl[k].setNAllele(nAl[k]);
    s.qtl[k].setVariance(var[k]);
  }
  s.set.missingMarkers = 'y';
  s.set.overdisperse = 'n';
  s.set.singleVar = 'n';
  s.set.aTypeOn[formats::kNoQtl] = 1;
  s.set.saveMix = 'n';
  s.set.nMeta = 3;
  s.set.burnIn = 200;
  s.set.nIter = 5000;
  s.set.thin = 5;
  s.set.radQPos = 40;
  s.set.binRes = 3;
  s.set.seed = 123457;
  return s;
}

QString describe(const Options& o) {
  return QStringLiteral("MCMC %1, model %2, QTL number %3%4, allele number %5%6")
      .arg(o.gibbs ? 2 : 1)
      .arg(o.random ? 'r' : 'f')
      .arg(o.varQtl ? 'y' : 'n')
      .arg(o.varQtl ? (o.qtlPois ? " p" : " u") : "")
      .arg(o.varAl ? 'y' : 'n')
      .arg(o.varAl ? (o.alPois ? " p" : " u") : "");
}

// Every combination; a prior letter is written only under its switch.
std::vector<Options> allOptions() {
  std::vector<Options> all;
  for (bool gibbs : {false, true})
    for (bool random : {false, true})
      for (int qtl : {0, 1, 2})     // n, y with p, y with u
        for (int al : {0, 1, 2}) {  // the same for the allele number
          all.push_back({gibbs, random, qtl > 0, qtl == 1, al > 0, al == 1});
        }
  return all;
}

}  // namespace

class AnalysisFileTest : public QObject {
  Q_OBJECT

 private slots:
  void writerTextReadsBackForEveryCombination() {
    const formats::AnalysisSettings defaults;
    for (const Options& o : allOptions()) {
      const QString name = describe(o);
      const QByteArray text = parFileText(stateWith(o), false).toLocal8Bit();
      formats::TokenReader tok(formats::kSettingsFile, text.toStdString());
      formats::AnalysisSettings set;
      std::ostringstream console;
      QVERIFY2(formats::readSettingsHead(tok, set, console).ok() &&
                   formats::readSettingsBody(tok, set).ok() && formats::readSeed(tok, set).ok(),
               qPrintable(name + ": " + QString::fromStdString(tok.error())));
      std::string_view rest;
      QVERIFY2(!tok.next(rest), qPrintable(name + ": text after the seed"));

      QCOMPARE(set.genomeFile, std::string("genome.txt"));
      QCOMPARE(set.pedigreeFile, std::string("pedigree.txt"));
      QVERIFY(set.crossType == formats::CrossType::BC2);
      QVERIFY(set.gibbs() == o.gibbs);
      // Entries that are not written keep their defaults.
      const bool mh = !o.gibbs;
      QCOMPARE(set.radAlVal, mh ? 0.25 : defaults.radAlVal);
      QCOMPARE(set.maxFamMean, mh ? 30.0 : defaults.maxFamMean);
      QCOMPARE(set.radFamMean, mh ? 0.75 : defaults.radFamMean);
      QCOMPARE(set.maxFamVar, mh ? 3.0 : defaults.maxFamVar);
      QCOMPARE(set.radFamVar, mh ? 0.2 : defaults.radFamVar);
      QCOMPARE(set.qtlModel, o.random ? 'r' : 'f');
      QCOMPARE(set.maxQtlVar, o.random && mh ? 5.0 : defaults.maxQtlVar);
      QCOMPARE(set.radQtlVar, o.random && mh ? 0.3 : defaults.radQtlVar);
      QCOMPARE(set.varQtlNum, o.varQtl ? 'y' : 'n');
      QCOMPARE(set.qtlNumPrior, o.varQtl && !o.qtlPois ? 'u' : 'p');
      QCOMPARE(set.qtlNumMean, o.varQtl && o.qtlPois ? 3.5 : defaults.qtlNumMean);
      // Both numbers variable: the prior lines are read, then the allele number is fixed.
      QCOMPARE(set.varAlNum, o.varAl && !o.varQtl ? 'y' : 'n');
      QCOMPARE(console.str().empty(), !(o.varAl && o.varQtl));
      QCOMPARE(set.alNumPrior, o.varAl && !o.alPois ? 'u' : 'p');
      QCOMPARE(set.alNumMean, o.varAl && o.alPois ? 5.0 : defaults.alNumMean);

      QCOMPARE(set.nChr, 2);
      QCOMPARE(set.chrLen, (std::vector<double>{150, 120.5}));
      QCOMPARE(set.nMarkPerChr, (std::vector<int>{16, 12}));
      QCOMPARE(set.nQtlPerChr, (std::vector<int>{1, 2}));
      QCOMPARE(set.qDist, (std::vector<double>{50, 10, 75.5}));
      QCOMPARE(set.nAl, (std::vector<double>{4, 3, 2}));
      QCOMPARE(set.sigQ, (std::vector<double>{std::sqrt(0.2), std::sqrt(0.1), std::sqrt(0.4)}));
      QCOMPARE(set.overdisperse, 'n');
      QCOMPARE(set.singleVar, 'n');
      QCOMPARE(set.missingMarkers, 'y');
      QCOMPARE(set.saveMix, 'n');
      QCOMPARE(set.saveMCerr, 'n');
      QCOMPARE(set.aTypeOn, (std::array<int, 3>{1, 1, 0}));
      QCOMPARE(set.nMeta, 3);
      QCOMPARE(set.burnIn, 200);
      QCOMPARE(set.nIter, 5000);
      QCOMPARE(set.thin, 5);
      QCOMPARE(set.radQPos, 40.0);
      QCOMPARE(set.binRes, 3);
      QCOMPARE(set.seed, 123457);

      // The posterior views read the same file the same way.
      std::istringstream in(text.toStdString());
      formats::AnalysisSettings summary;
      QVERIFY2(readAnalysisSummary(in, summary).isEmpty(), qPrintable(name));
      QCOMPARE(summary.nChr, set.nChr);
      QCOMPARE(summary.chrLen, set.chrLen);
      QCOMPARE(summary.nQTL, set.nQTL);
      QCOMPARE(summary.qtlModel, set.qtlModel);
      QCOMPARE(summary.varAlNum, set.varAlNum);
      QCOMPARE(summary.nMeta, set.nMeta);
      QCOMPARE(summary.binRes, set.binRes);
    }
  }

  // Both "Variable" switches on, each followed by its prior lines, as a user
  // may write the file by hand: the summary once lost its place here.
  void betterMixingIsWrittenOnlyWhenSwitchedOn() {
    ParState s = stateWith({false, true, true, true, true, true});
    const QByteArray off = parFileText(s, false).toLocal8Bit();
    QVERIFY(!off.contains("Better_mixing"));
    s.set.ext.betterMixing = true;
    const QByteArray on = parFileText(s, false).toLocal8Bit();
    formats::TokenReader tok(formats::kSettingsFile, on.toStdString());
    formats::AnalysisSettings set;
    std::ostringstream console;
    QVERIFY(formats::readSettingsHead(tok, set, console).ok() &&
            formats::readSettingsBody(tok, set).ok() && formats::readSeed(tok, set).ok() &&
            formats::readSettingsExtensions(tok, set).ok());
    QVERIFY(set.ext.betterMixing);
  }

  void summaryReadsBothVariableNumbersWithTheirPriors() {
    const QByteArray text =
        parFileText(stateWith({false, true, true, true, true, true}), false).toLocal8Bit();
    QVERIFY(
        text.contains("Variable_Allele_number_(y/n)             y\n"
                      "__if'y'_Prior_type_(p=Pois/u=Unif)       p\n"
                      "__if'Poisson'_Give_Poisson_mean          5\n"));
    std::istringstream in(text.toStdString());
    formats::AnalysisSettings summary;
    QCOMPARE(readAnalysisSummary(in, summary), QString());
    QCOMPARE(summary.nQTL, 3);
    QCOMPARE(summary.nMeta, 3);
    QCOMPARE(summary.binRes, 3);
    QCOMPARE(summary.varAlNum, 'n');
  }
};

QTEST_MAIN(AnalysisFileTest)
#include "AnalysisFile_test.moc"
