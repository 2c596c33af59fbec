// The main window: menus, toolbar and status bar around the text view, the
// file commands of the document, the dialogs' commands and the launching of
// the engine and the simulator.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QPrinter>

#include "VellamyDoc.h"

class CConsoleWnd;
class CVellamyView;
class QDialog;
class QLabel;
class QDragEnterEvent;
class QDropEvent;
struct Prompter;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  // The most files the recent-file list keeps.
  static constexpr int kRecentFiles = 4;

  // Every message box, question and file dialog of the window, and of the
  // dialogs and windows it opens, goes through prompter.
  explicit CMainFrame(Prompter& prompter, QWidget* parent = nullptr);

  CVellamyView* view() const { return textView; }
  CVellamyDoc& document() { return doc; }

  // The action whose menu text is text ("&Set parameters" of the analysis
  // menu is found as "QTL analysis/&Set parameters"), or null.
  QAction* action(const QString& menuAndText) const;

  // File commands; false when the user's file could not be read or written.
  void newDocument();
  bool openDocument(const QString& path);
  bool saveDocument(const QString& path);

  // Makes path the working folder and shows it in the status bar; false
  // (with a message) when it is not a folder that can be entered.
  bool setWorkingFolder(const QString& path);

  // Starts program in the working folder in a console window of its own and
  // returns the window at once. For the engine it first warns when results of
  // an earlier analysis would be replaced; null when the user declines.
  // resume: the engine goes on from the working folder's checkpoint.
  CConsoleWnd* launch(const QString& program, bool resume = false);

  // Runs that are still going on.
  int runningPrograms() const;
  // The run line of the status bar: progress while a program runs, then how
  // the last one ended.
  QString runStatus() const;

 signals:
  // A program started from the menus ended; graphs shown then read their
  // files again.
  void runEnded(bool ok);

 public:
  // The recent-file list, most recent first.
  QStringList recentFiles() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A text file dropped onto the window opens in the view.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void createMenus();
  void createToolBar();
  void createStatusBar();
  void updateTitle();
  void updateRecentMenu();
  void addRecentFile(const QString& path);
  bool maybeSave();
  bool onSave();
  bool onSaveAs();
  void onOpen();
  void onPrint();
  void onPrintPreview();
  void onPrintSetup();
  void onWorkingFolder();
  void onAbout();
  void onParDlg();
  void updateBusy();
  // Enables the commands that need files in the working folder: the graphs
  // and the chain viewer need results, Resume a stopped analysis.
  void updateFolderCommands();
  // The status bar's idle text: "Ready", or which programs are running.
  QString idleMessage() const;
  template <class Dlg>
  void showTool(QPointer<QDialog>& dlg);

  Prompter& prompter;                  // shows the messages, questions and file dialogs
  CVellamyDoc doc;                     // the document shown in the view
  CVellamyView* textView = nullptr;    // the edit view (child of this window)
  QToolBar* toolBar = nullptr;         // New, Open, Save | Cut, Copy, Paste | Print | About
  QLabel* folderLabel = nullptr;       // the working folder in the status bar
  QLabel* runLabel = nullptr;          // progress or end of the latest run
  QList<QAction*> busyActions;         // commands disabled while a program runs
  QAction* graphsAction = nullptr;     // "Posterior graphs": needs intensity files
  QAction* chainsAction = nullptr;     // "Markov chains": needs chain files
  QAction* resumeAction = nullptr;     // "Resume MCMC analysis": needs a checkpoint
  QPointer<QDialog> graphsDlg;         // the posterior graphs, when open
  QPointer<QDialog> chainsDlg;         // the chain viewer, when open
  QAction* recentSeparator = nullptr;  // separator after the recent files
  QList<QAction*> recentActions;       // the recent-file entries, kRecentFiles of them
  QPrinter printer;                    // printer settings kept between print commands
};
