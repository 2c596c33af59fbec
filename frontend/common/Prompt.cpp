/*
 * The Prompter's default methods pass straight to QMessageBox and QFileDialog. RecordingPrompter
 * overrides each one to record what was asked and to answer from queues filled beforehand, taking
 * answers from the front. errorMessage and pickFileTitle reach the user only through a Prompter,
 * so tests can drive them with a recorder.
 */
#include "Prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMessageBox>
#include <QSpinBox>

void Prompter::message(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox::warning(parent, caption, text, QMessageBox::Ok);
}

QString Prompter::openFileName(QWidget* parent, const QString& caption, const QString& dir) {
  // QFileDialog::ReadOnly is passed as the dialog option.
  return QFileDialog::getOpenFileName(parent, caption, dir, QString(), nullptr,
                                      QFileDialog::ReadOnly);
}

bool Prompter::question(QWidget* parent, const QString& caption, const QString& text) {
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

QString Prompter::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter, QString* selectedFilter) {
  return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

QString Prompter::folderName(QWidget* parent, const QString& caption, const QString& dir) {
  return QFileDialog::getExistingDirectory(parent, caption, dir);
}

void errorMessage(Prompter& prompter, QWidget* parent, const QString& text) {
  prompter.message(parent, kErrorCaption, text);
}

QString fileTitle(const QString& path) {
  if (path.isEmpty()) return QString();
  // completeBaseName drops only the last suffix, so "a.b.txt" gives "a.b".
  return QFileInfo(path).completeBaseName();
}

// A cancelled dialog gives an empty path and so an empty title. With maxLen 8, a title such as
// "mix_00M0_long" (13 characters) is refused with a message and an empty string is returned.
QString pickFileTitle(Prompter& prompter, QWidget* parent, const QString& dir, int maxLen) {
  const QString title = fileTitle(prompter.openFileName(parent, QStringLiteral("Open"), dir));
  if (maxLen > 0 && title.size() > maxLen) {
    errorMessage(prompter, parent,
                 QStringLiteral("Please enter no more than %1 characters.").arg(maxLen));
    return QString();
  }
  return title;
}

void RecordingPrompter::message(QWidget*, const QString& caption, const QString& text) {
  captions << caption;
  messages << text;
}

QString RecordingPrompter::openFileName(QWidget*, const QString&, const QString& dir) {
  ++fileRequests;
  fileDirs << dir;
  // An empty queue answers as a cancelled dialog.
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

bool RecordingPrompter::question(QWidget*, const QString&, const QString& text) {
  questions << text;
  // An empty queue answers yes.
  return answers.isEmpty() ? true : answers.takeFirst();
}

QString RecordingPrompter::saveFileName(QWidget*, const QString&, const QString& dir,
                                        const QString& filter, QString* selectedFilter) {
  ++fileRequests;
  fileDirs << dir;
  if (selectedFilter)
    *selectedFilter = filterAnswers.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0)
                                              : filterAnswers.takeFirst();
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingPrompter::folderName(QWidget*, const QString&, const QString& dir) {
  ++fileRequests;
  fileDirs << dir;
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

// The screen size is not used here. The spin boxes and layout are children of the stack dialog, so
// they are deleted with it.
bool Prompter::figureSize(QWidget* parent, QSize, FigureSize& chosen) {
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Figure size"));
  auto* form = new QFormLayout(&dlg);
  auto* width = new QDoubleSpinBox(&dlg);
  auto* height = new QDoubleSpinBox(&dlg);
  for (QDoubleSpinBox* b : {width, height}) {
    b->setRange(20, 1000);
    b->setDecimals(0);
    b->setSuffix(QStringLiteral(" mm"));
  }
  // setValue clamps the starting sizes into the 20..1000 mm range, and 0 decimals shows whole
  // millimetres.
  width->setValue(chosen.widthMm);
  height->setValue(chosen.heightMm);
  auto* dpi = new QSpinBox(&dlg);
  dpi->setRange(72, 1200);
  dpi->setSuffix(QStringLiteral(" dpi"));
  dpi->setValue(chosen.dpi);
  form->addRow(QStringLiteral("Width:"), width);
  form->addRow(QStringLiteral("Height:"), height);
  form->addRow(QStringLiteral("Resolution:"), dpi);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  form->addRow(buttons);
  if (dlg.exec() != QDialog::Accepted) return false;
  // chosen is changed only when the dialog is accepted.
  chosen = FigureSize{width->value(), height->value(), dpi->value()};
  return true;
}

bool RecordingPrompter::figureSize(QWidget*, QSize screen, FigureSize& chosen) {
  if (!figureAnswers.isEmpty()) {
    chosen = figureAnswers.takeFirst();
    return true;
  }
  // Pixels become millimetres at 96 dpi with 25.4 mm to the inch, so a 600-pixel width gives
  // 158.75 mm.
  chosen = FigureSize{screen.width() * 25.4 / 96, screen.height() * 25.4 / 96, 96};
  return true;
}
