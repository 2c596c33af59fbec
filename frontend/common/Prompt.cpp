#include "Prompt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

Prompter defaultPrompter;
Prompter* current = nullptr;

}  // namespace

void Prompter::message(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox::warning(parent, caption, text, QMessageBox::Ok);
}

QString Prompter::openFileName(QWidget* parent, const QString& caption, const QString& dir) {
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

Prompter& prompter() {
  return current ? *current : defaultPrompter;
}

void setPrompter(Prompter* p) {
  current = p;
}

void errorMessage(QWidget* parent, const QString& text) {
  prompter().message(parent, kErrorCaption, text);
}

QString fileTitle(const QString& path) {
  if (path.isEmpty()) return QString();
  return QFileInfo(path).completeBaseName();
}

QString pickFileTitle(QWidget* parent, const QString& dir, int maxLen) {
  const QString title = fileTitle(prompter().openFileName(parent, QStringLiteral("Open"), dir));
  if (maxLen > 0 && title.size() > maxLen) {
    errorMessage(parent, QStringLiteral("Please enter no more than %1 characters.").arg(maxLen));
    return QString();
  }
  return title;
}

RecordingPrompter::RecordingPrompter() {
  setPrompter(this);
}

RecordingPrompter::~RecordingPrompter() {
  if (current == this) setPrompter(nullptr);
}

void RecordingPrompter::message(QWidget*, const QString& caption, const QString& text) {
  captions << caption;
  messages << text;
}

QString RecordingPrompter::openFileName(QWidget*, const QString&, const QString& dir) {
  ++fileRequests;
  fileDirs << dir;
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

bool RecordingPrompter::question(QWidget*, const QString&, const QString& text) {
  questions << text;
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
