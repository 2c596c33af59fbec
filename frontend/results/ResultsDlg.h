// The results view "Results of the QTL analysis": what the report library
// makes of the working folder's result files (the QTL regions with their
// intervals, probabilities and Bayes factors; the posterior of the number of
// QTL against its prior; founder effects and founder sharing per region; the
// covariate effects when the run had covariates; the convergence verdict). "Save report" writes the
// report folder.
#pragma once

#include <QDialog>
#include <QDir>
#include <QWidget>

#include "report/report.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The founder-sharing heat map of one region: cell (a, b) shaded by the
// posterior probability that founders a and b carry the same allele.
class SharingMap : public QWidget {
  Q_OBJECT
 public:
  explicit SharingMap(QWidget* parent = nullptr);
  void setRegion(int nPar, const std::vector<report::PairSharing>& pairs);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int nPar = 0;
  std::vector<double> pSame;  // nPar x nPar, row by row; 1 on the diagonal
};

struct Prompter;

class CResultsDlg : public QDialog {
  Q_OBJECT
 public:
  // Builds the report of dir (the working folder when none is given).
  explicit CResultsDlg(Prompter& prompter, QWidget* parent = nullptr,
                       const QDir& dir = QDir::current());

  // The report shown; valid only when message() is empty.
  const report::Report& shownReport() const { return rep; }
  // Why there is no report, or empty.
  QString message() const { return error; }
  QTableWidget* regionTable() const { return regions; }
  QTableWidget* numberTable() const { return numbers; }
  QTableWidget* founderTable() const { return founders; }
  // The covariate effects: one row per effect (covariate, level, posterior
  // mean, sd, interval at the report's level, P(> 0)); its box is hidden when
  // the chains hold no effects.
  QTableWidget* covariateTable() const { return covariates; }
  bool covariatesShown() const;
  QString verdictText() const;

  // Shows the founders of region row (0-based).
  void chooseRegion(int row);
  // Asks for a folder and writes the report files there.
  void saveReport();
  // Builds the report again (after a run).
  void refresh();

 private:
  Prompter& prompter;  // shows the messages and file dialogs
  QDir workDir;
  report::Report rep;
  QString error;
  QLabel* verdict = nullptr;
  QLabel* notes = nullptr;
  QTableWidget* regions = nullptr;
  QTableWidget* numbers = nullptr;
  QTableWidget* founders = nullptr;
  QTableWidget* covariates = nullptr;
  QWidget* covariateBox = nullptr;
  SharingMap* sharing = nullptr;
  QPushButton* save = nullptr;
};
