// The posterior graphs dialog "Graph for Location-wise Posterior QTL
// Intensity, QTL variance, and allele number": one chromosome at a time, one
// replication, all of them or their average, from the engine's
// per-chromosome result files. The widget maps its controls to a GraphState;
// the rules live in GraphState.h and the drawing in PosteriorPlot.h.
#pragma once

#include <QDialog>
#include <QDir>
#include <QPointer>

#include "GenomeDlg.h"
#include "GraphState.h"
#include "PosteriorData.h"
#include "ResultsDlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class PosteriorPlot;

struct Prompter;

class CQTLIntDlg : public QDialog {
  Q_OBJECT
 public:
  // Reads "multAl_in.txt" from dir (the working folder when none is given)
  // and loads the first chromosome's intensity file.
  explicit CQTLIntDlg(Prompter& prompter, QWidget* parent = nullptr,
                      const QDir& dir = QDir::current());

  const GraphState& state() const { return st; }
  GraphEnabling enabling() const { return graphEnabling(st); }
  // The loaded curves; null when the posterior file could not be read.
  const PosteriorCurves* curves() const { return loaded ? &data : nullptr; }
  PosteriorPlot* plot() const { return plotWidget; }
  // The read-only x-axis end and y-axis top fields.
  QString xAxisEnd() const;
  QString yAxisTop() const;

  // Control actions, also used by tests.
  void navChr(Nav nav);
  void navRep(Nav nav);
  void chooseChr(int chr);
  void chooseRep(int rep);
  void chooseKind(GraphKind kind);
  void setShowAll(bool on);
  void setShowAverage(bool on);
  // "Save Image...": asks for a file and writes the current graph to it.
  void saveImage();
  // Reads "multAl_in.txt" and the posterior file again (after a run).
  void refresh();
  // Opens (or raises) the results view of the same folder.
  CResultsDlg* showResults();
  // Opens (or raises) the genome-wide view of the same folder.
  CGenomeDlg* showGenome();
  // The line over the plot that says what is missing.
  QString noticeText() const;

 private:
  void build();
  void readSummary(bool report);
  void showValues();
  void reload();
  void redraw();

  Prompter& prompter;  // shows the messages and file dialogs
  QDir workDir;
  GraphState st;
  PosteriorCurves data;
  bool loaded = false;
  QString lastFailed;  // file whose failure was last reported; cleared by a good load
  bool showing = false;

  PosteriorPlot* plotWidget = nullptr;
  QSpinBox *chrBox = nullptr, *repBox = nullptr;
  QLabel *chrLabel = nullptr, *repLabel = nullptr;
  QList<QPushButton*> chrNav, repNav;
  QRadioButton *kindIntensity = nullptr, *kindVariance = nullptr, *kindAllele = nullptr;
  QCheckBox *allBox = nullptr, *avgBox = nullptr;
  QLineEdit *xEnd = nullptr, *yTop = nullptr;
  QLabel* notice = nullptr;  // what the graph cannot show
  QPointer<CGenomeDlg> genomeDlg;
  QPointer<CResultsDlg> resultsDlg;  // the results view, when open
};
