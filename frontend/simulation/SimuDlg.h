// The simulation parameter dialog "Set parameters for simulation". The widget
// only maps its controls to a SimuState and back; the checks and the file
// actions are in SimuState.h and SimuFiles.h.
#pragma once

#include <QDialog>
#include <QDir>
#include <QMap>

#include "SimuState.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

struct Prompter;

class CSimuDlg : public QDialog {
  Q_OBJECT
 public:
  // The dialog works in dir (the working folder when none is given).
  explicit CSimuDlg(Prompter& prompter, QWidget* parent = nullptr,
                    const QDir& dir = QDir::current());

  const SimuState& state() const { return st; }

  // Controls by key, for tests and screenshots. Text boxes: genomeFile, f1File,
  // markerFile, traitFile, pedigreeFile, nChr, nQtl, h2, seed, alValFile,
  // alConfFile, curChr, chrLen, chrMarkers, curQtl, qtlChr, qtlPos, qtlNAl,
  // qtlVar. Buttons: "Ok", "Cancel", "Use default", "Set as default",
  // confirmChr, confirmQtl, chr|<<, chr<<, chr>>, chr>>|, the same with qtl,
  // and "..." buttons as browse+box key. Check boxes: randomAlleles,
  // alValFromFile, alConfFromFile, saveLogs.
  QLineEdit* box(const QString& key) const { return boxes.value(key); }
  QPushButton* button(const QString& key) const { return buttons.value(key); }
  QCheckBox* check(const QString& key) const { return checks.value(key); }
  QComboBox* progenyBox() const { return progeny; }

  // Copies every control into the state; false after a range message.
  bool takeValues(bool quiet = false);
  // Copies the state into every control and applies the enabling.
  void showValues();

 private:
  void build();
  QLineEdit* addBox(const QString& key, int maxLen = 0);
  QPushButton* addButton(const QString& key, const QString& caption);
  void wire();
  void browse(const QString& key);

  void onOk();
  void onSetDefault();
  void onUseDefault();

  Prompter& prompter;  // shows the messages and file dialogs
  QDir workDir;
  SimuState st;
  QMap<QString, QLineEdit*> boxes;
  QMap<QString, QPushButton*> buttons;
  QMap<QString, QCheckBox*> checks;
  QComboBox* progeny = nullptr;
  QList<QWidget*> chrNavWidgets, qtlNavWidgets, alValWidgets, alConfWidgets;
};
