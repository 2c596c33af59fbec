// Every message box, file choice and question of the front end goes through a
// Prompter. The program makes one that shows real dialogs and hands it to the
// main window, which hands it to every dialog and window it opens; tests hand
// a RecordingPrompter to what they drive, so no test needs a screen or a timer.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// A figure's size on paper and its resolution.
struct FigureSize {
  double widthMm = 180;   // width in millimetres
  double heightMm = 120;  // height in millimetres
  int dpi = 300;          // dots per inch
};

// Modal prompts shown to the user. The default implementation shows Qt's
// standard message box and file dialog.
struct Prompter {
  virtual ~Prompter() = default;
  // A message box with an OK button.
  virtual void message(QWidget* parent, const QString& caption, const QString& text);
  // The file-open dialog (no filter, read-only box hidden, overwrite prompt
  // on); returns the chosen path, or an empty string when cancelled.
  virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir);
  // A yes/no question; true for yes.
  virtual bool question(QWidget* parent, const QString& caption, const QString& text);
  // The file-save dialog with a filter such as "PNG image (*.png)"; returns
  // the chosen path, or an empty string when cancelled. selectedFilter, when
  // given, receives the filter the user chose.
  virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter, QString* selectedFilter = nullptr);
  // Asks for a figure's width, height and resolution, starting from chosen;
  // false when cancelled. screen is the plot's size in the window.
  virtual bool figureSize(QWidget* parent, QSize screen, FigureSize& chosen);
  // The folder dialog; returns the chosen folder, or an empty string when
  // cancelled.
  virtual QString folderName(QWidget* parent, const QString& caption, const QString& dir);
};

// The caption of every input error message of the dialogs.
inline const QString kErrorCaption = QStringLiteral("Error Message");

// Shows text in a message box captioned "Error Message".
void errorMessage(Prompter& prompter, QWidget* parent, const QString& text);

// Lets the user pick a file; returns its title (the name without folder and
// extension), or an empty string when cancelled. With maxLen above 0, a title
// longer than that is refused with the range message ("Please enter no more
// than 8 characters.") and an empty string is returned, so the field keeps
// its old value rather than a cut name that may be another file.
QString pickFileTitle(Prompter& prompter, QWidget* parent, const QString& dir = QString(),
                      int maxLen = 0);

// The title of a path: its file name without folder and extension.
QString fileTitle(const QString& path);

// A prompter for tests: records every message and answers file choices and
// questions from queues set up beforehand.
struct RecordingPrompter : Prompter {
  void message(QWidget* parent, const QString& caption, const QString& text) override;
  QString openFileName(QWidget* parent, const QString& caption, const QString& dir) override;
  bool question(QWidget* parent, const QString& caption, const QString& text) override;
  // Answered from fileAnswers, like openFileName; the chosen filter comes
  // from filterAnswers (front first; the first filter when empty).
  QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter, QString* selectedFilter = nullptr) override;
  // Answered from figureAnswers (front first); when empty, the plot's size in
  // the window at 96 dots per inch.
  bool figureSize(QWidget* parent, QSize screen, FigureSize& chosen) override;
  // Answered from fileAnswers, like openFileName.
  QString folderName(QWidget* parent, const QString& caption, const QString& dir) override;
  QList<FigureSize> figureAnswers;  // sizes chosen for figures, front first

  QStringList captions;       // caption of every message, in order
  QStringList messages;       // text of every message, in order
  QStringList questions;      // text of every question, in order
  QStringList fileAnswers;    // paths returned by the file dialogs, front first; empty = cancel
  QList<bool> answers;        // answers to questions, front first; default yes
  QStringList filterAnswers;  // filters chosen in save dialogs, front first
  QStringList fileDirs;       // the folder or path each file dialog started from
  int fileRequests = 0;       // how many file dialogs were asked for
};
