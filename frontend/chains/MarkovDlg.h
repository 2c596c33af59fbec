// The Markov chain viewer "Display Markov chains for model parameters": plots
// one chain of one model parameter from an engine chain file against the
// saved-sample index, with its running mean. The widget maps its controls to
// a MarkovState (MarkovState.h); the drawing is in ChainPlot.h.
#pragma once

#include <QDialog>
#include <QDir>

#include "MarkovState.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ChainPlot;

struct Prompter;

class CMarkovDlg : public QDialog {
  Q_OBJECT
 public:
  // Reads "multAl_in.txt" from dir (the working folder when none is given)
  // and the default chain file, if present.
  explicit CMarkovDlg(Prompter& prompter, QWidget* parent = nullptr,
                      const QDir& dir = QDir::current());

  const MarkovState& state() const { return st; }
  ChainPlot* plot() const { return plotWidget; }
  QLineEdit* fileNameBox() const { return fileBox; }
  // Whether the choice of a parameter is enabled, and whether chain navigation is.
  bool paramEnabled(ChainParam p) const;
  bool navEnabled() const;

  // Control actions, also used by tests.
  void setFileName(const QString& baseName);  // the box's text, then load
  void chooseParam(ChainParam p);
  void navigateChain(Nav nav);
  void chooseChain(int chain);
  void browse();
  void saveImage();
  // Reads "multAl_in.txt" and the chain file again (after a run).
  void refresh();

 private:
  void build();
  void showValues();
  void load();
  void redraw();

  Prompter& prompter;  // shows the messages and file dialogs
  QDir workDir;
  MarkovState st;
  bool showing = false;

  ChainPlot* plotWidget = nullptr;
  QLineEdit* fileBox = nullptr;
  QLabel* chainCaption = nullptr;
  QLabel* caption = nullptr;
  QSpinBox* chainBox = nullptr;
  QList<QPushButton*> nav;
  QList<QRadioButton*> params;  // in ChainParam order
};
