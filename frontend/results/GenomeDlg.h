// The genome-wide view "Genome-wide posterior": every chromosome side by
// side on one y scale, for the QTL intensity or the QTL variance, one
// replication or the average of all. The drawing is in GenomeView.h.
#pragma once

#include <QDialog>
#include <QDir>

#include "GenomeView.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

struct Prompter;

class CGenomeDlg : public QDialog {
  Q_OBJECT
 public:
  // Reads "multAl_in.txt" and the result files from dir (the working folder
  // when none is given).
  explicit CGenomeDlg(Prompter& prompter, QWidget* parent = nullptr,
                      const QDir& dir = QDir::current());

  GenomePlot* plot() const { return plotWidget; }
  const GenomeCurves& curves() const { return data; }
  // The lines over the plot that say what is missing.
  QString noticeText() const;
  int replications() const { return data.nRep; }

  // Control actions, also used by tests.
  void chooseVariance(bool variance);
  void chooseRep(int rep);
  void setAverage(bool on);
  void saveImage();
  // Reads everything again (after a run).
  void refresh();

 private:
  void redraw();

  Prompter& prompter;  // shows the messages and file dialogs
  QDir workDir;
  bool haveSummary = false;
  formats::AnalysisSettings summary;
  GenomeCurves data;
  bool variance = false;  // QTL variance, else intensity
  int rep = 1;            // chosen replication, from 1
  bool average = false;   // the average of all replications
  bool showing = false;

  GenomePlot* plotWidget = nullptr;
  QLabel* notice = nullptr;
  QRadioButton *intensityButton = nullptr, *varianceButton = nullptr;
  QSpinBox* repBox = nullptr;
  QCheckBox* avgBox = nullptr;
};
