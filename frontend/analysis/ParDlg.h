// The analysis parameter dialog "Set parameters for MCMC analysis". The
// widget only maps its controls to a ParState and back; every action runs
// through the functions of ParDlgState.h.
#pragma once

#include <QDialog>
#include <QMap>

#include "ParDlgState.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

struct Prompter;

class CParDlg : public QDialog {
  Q_OBJECT
 public:
  // The dialog works in dir (the working folder when none is given).
  explicit CParDlg(Prompter& prompter, QWidget* parent = nullptr,
                   const QDir& dir = QDir::current());

  const ParState& state() const { return st; }
  const ParEnable& enabling() const { return en; }

  // Control by name, for tests and screenshots: the text boxes by their
  // field keys (ParDlgState.h), buttons by caption.
  QLineEdit* box(const QString& key) const { return boxes.value(key); }
  QPushButton* button(const QString& caption) const;

  // Copies every control into the state; false after a range message.
  bool takeValues();
  // Copies the state into every control and applies the enabling.
  void showValues();

 private:
  QLineEdit* addBox(const QString& key, int maxLen = 0);
  QPushButton* addButton(const QString& caption);
  void build();
  void wire();
  void applyEnabling();
  ParCtx ctx();

  Prompter& prompter;                   // shows the messages and file dialogs
  QDir workDir;                         // where the dialog's files are
  ParState st;                          // the controls' values and the tables
  ParEnable en;                         // which controls are enabled
  QMap<QString, QLineEdit*> boxes;      // text boxes by field key
  QMap<QString, QPushButton*> buttons;  // buttons by caption (navigation and "..." by key)
  QRadioButton *mh, *gibbs, *qtlVar, *qtlFixed, *effRandom, *effFixed, *alVar, *alFixed;
  QMap<QString, QCheckBox*> checks;  // switches by key (ParSwitch::key)
  QComboBox *qtlType, *alType;
  QList<QWidget*> radMaxWidgets, qVarWidgets, qtlPriorWidgets, alPriorWidgets, alPoisWidgets,
      navWidgets, curQtlWidgets, chrWidgets, alNumWidgets, addVarWidgets;
  bool showing = false;  // set while showValues fills the controls
};
