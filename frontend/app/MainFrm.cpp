/*
 * Runs the main window: a plain-text document in the centre, menus, a toolbar, and a status bar
 * that shows the working folder and the latest run's progress. The process's current directory is
 * the working folder, and every folder check, launch and dialog reads it from there. Each external
 * program runs in a console window that is a child of this window, so the count of running
 * programs is always recomputed from findChildren. When a run finishes, the busy commands are
 * re-enabled and runEnded is emitted, which refreshes any open graph windows. The toolbar and
 * status bar find their actions by menu text, so the menus must be built first.
 */
#include "MainFrm.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "AboutDlg.h"
#include "AnalysisSummary.h"
#include "ConsoleWnd.h"
#include "ElidedLabel.h"
#include "Folders.h"
#include "MarkovDlg.h"
#include "ParDlg.h"
#include "Prompt.h"
#include "QTLIntDlg.h"
#include "SimuDlg.h"
#include "UsersGuide.h"
#include "VellamyView.h"
#include "formats/resultnames.h"

namespace {

const QString kSettingsOrg = QStringLiteral("Local AppWizard-Generated Applications");
const QString kSettingsApp = QStringLiteral("Vellamy");
// When this file is present in the working folder, the Resume command is enabled.
const QString kTamsellCheckpoint = QString::fromLatin1(formats::kCheckpointFile);
const QString kRecentGroup = QStringLiteral("Recent File List");

// Keyboard shortcuts are set only when some are given, so an item added without any keeps no
// shortcut.
QAction* addItem(QMenu* menu, const QString& text, const QString& tip,
                 const QList<QKeySequence>& keys = {}) {
  QAction* a = menu->addAction(text);
  a->setStatusTip(tip);
  if (!keys.isEmpty()) a->setShortcuts(keys);
  return a;
}

// The dialog lives on the stack and exec() blocks until it closes, so every opening starts from a
// freshly constructed dialog.
template <class Dlg>
void showModal(Prompter& prompter, QWidget* parent) {
  Dlg dlg(prompter, parent);
  dlg.exec();
}

}  // namespace

// The graph windows stay open beside the main window (one of each), so they
// can be refreshed when a run ends.
template <class Dlg>
void CMainFrame::showTool(QPointer<QDialog>& dlg) {
  // The QPointer turns null once the dialog deletes itself on close, so the next call builds a new
  // dialog and connects it to runEnded again.
  if (!dlg) {
    auto* d = new Dlg(prompter, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(false);
    connect(this, &CMainFrame::runEnded, d, &Dlg::refresh);
    dlg = d;
  }
  dlg->show();
  dlg->raise();
  dlg->activateWindow();
}

// The order matters: the status bar needs the actions created by the menus, and the title update
// needs the text view.
CMainFrame::CMainFrame(Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), prompter(prompter) {
  textView = new CVellamyView(this);
  setCentralWidget(textView);
  createMenus();
  createToolBar();
  createStatusBar();
  connect(textView->document(), &QTextDocument::modificationChanged, this,
          [this] { updateTitle(); });
  resize(900, 640);
  // Drops go to the main window instead of the editor, so a dropped file is opened as the document
  // rather than pasted into the text.
  textView->setAcceptDrops(false);
  setAcceptDrops(true);
  newDocument();
}

void CMainFrame::createMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  connect(addItem(file, QStringLiteral("&New"), QStringLiteral("Create a new document"),
                  {QKeySequence(Qt::CTRL | Qt::Key_N)}),
          &QAction::triggered, this, [this] {
            if (maybeSave()) newDocument();
          });
  connect(addItem(file, QStringLiteral("&Open..."), QStringLiteral("Open an existing document"),
                  {QKeySequence(Qt::CTRL | Qt::Key_O)}),
          &QAction::triggered, this, &CMainFrame::onOpen);
  connect(addItem(file, QStringLiteral("&Save"), QStringLiteral("Save the active document"),
                  {QKeySequence(Qt::CTRL | Qt::Key_S)}),
          &QAction::triggered, this, &CMainFrame::onSave);
  connect(addItem(file, QStringLiteral("Save &As..."),
                  QStringLiteral("Save the active document with a new name")),
          &QAction::triggered, this, &CMainFrame::onSaveAs);
  file->addSeparator();
  connect(addItem(file, QStringLiteral("Working &Folder..."),
                  QStringLiteral("Choose the folder in which the programs read and write their "
                                 "files")),
          &QAction::triggered, this, &CMainFrame::onWorkingFolder);
  file->addSeparator();
  connect(addItem(file, QStringLiteral("&Print..."), QStringLiteral("Print the active document"),
                  {QKeySequence(Qt::CTRL | Qt::Key_P)}),
          &QAction::triggered, this, &CMainFrame::onPrint);
  connect(addItem(file, QStringLiteral("Print Pre&view"), QStringLiteral("Display full pages")),
          &QAction::triggered, this, &CMainFrame::onPrintPreview);
  connect(addItem(file, QStringLiteral("P&rint Setup..."),
                  QStringLiteral("Change the printer and printing options")),
          &QAction::triggered, this, &CMainFrame::onPrintSetup);
  file->addSeparator();
  // A fixed pool of hidden actions. updateRecentMenu shows and labels as many as there are
  // remembered files, and each action opens the path stored in its data.
  for (int i = 0; i < kRecentFiles; ++i) {
    QAction* a = addItem(file, QString(), QStringLiteral("Open this document"));
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, a] {
      if (maybeSave()) openDocument(a->data().toString());
    });
    recentActions << a;
  }
  // Kept as a member so it can be hidden whenever the recent list is empty.
  recentSeparator = file->addSeparator();
  connect(addItem(file, QStringLiteral("E&xit"),
                  QStringLiteral("Quit the application; prompts to save documents")),
          &QAction::triggered, this, &QWidget::close);
  updateRecentMenu();

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  QAction* undo =
      addItem(edit, QStringLiteral("&Undo"), QStringLiteral("Undo the last action"),
              {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
  edit->addSeparator();
  QAction* cut = addItem(
      edit, QStringLiteral("Cu&t"), QStringLiteral("Cut the selection and put it on the Clipboard"),
      {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
  QAction* copy =
      addItem(edit, QStringLiteral("&Copy"),
              QStringLiteral("Copy the selection and put it on the Clipboard"),
              {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  QAction* paste =
      addItem(edit, QStringLiteral("&Paste"), QStringLiteral("Insert Clipboard contents"),
              {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
  connect(undo, &QAction::triggered, textView, &QPlainTextEdit::undo);
  connect(cut, &QAction::triggered, textView, &QPlainTextEdit::cut);
  connect(copy, &QAction::triggered, textView, &QPlainTextEdit::copy);
  // Paste is guarded again at trigger time, because a shortcut can fire after the clipboard has
  // changed.
  connect(paste, &QAction::triggered, textView, [this] {
    if (clipboardHasText()) textView->paste();
  });
  // These start disabled and are then driven by the view's undoAvailable and copyAvailable
  // signals.
  undo->setEnabled(false);
  cut->setEnabled(false);
  copy->setEnabled(false);
  connect(textView, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
  connect(textView, &QPlainTextEdit::copyAvailable, cut, &QAction::setEnabled);
  connect(textView, &QPlainTextEdit::copyAvailable, copy, &QAction::setEnabled);
  // Paste is offered only while the clipboard holds text.
  const auto updatePaste = [paste] { paste->setEnabled(clipboardHasText()); };
  updatePaste();
  // Paste is refreshed both when the clipboard changes and just before the Edit menu opens.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, paste, updatePaste);
  connect(edit, &QMenu::aboutToShow, paste, updatePaste);

  QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
  QAction* toolbarItem =
      addItem(viewMenu, QStringLiteral("&Toolbar"), QStringLiteral("Show or hide the toolbar"));
  QAction* statusItem = addItem(viewMenu, QStringLiteral("&Status Bar"),
                                QStringLiteral("Show or hide the status bar"));
  toolbarItem->setCheckable(true);
  toolbarItem->setChecked(true);
  statusItem->setCheckable(true);
  statusItem->setChecked(true);
  connect(toolbarItem, &QAction::toggled, this, [this](bool on) { toolBar->setVisible(on); });
  connect(statusItem, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

  QMenu* qtl = menuBar()->addMenu(tr("&QTL analysis"));
  connect(addItem(qtl, QStringLiteral("&Set parameters"),
                  QStringLiteral("Set parameters for QTL analysis using Markov chain Monte Carlo"),
                  {QKeySequence(Qt::Key_F4)}),
          &QAction::triggered, this, &CMainFrame::onParDlg);
  qtl->addSeparator();
  connect(addItem(qtl, QStringLiteral("&MCMC analysis"),
                  QStringLiteral("Excute QTL analysis with parameters set in the previous option "),
                  {QKeySequence(Qt::Key_F5)}),
          &QAction::triggered, this, [this] { launch(QStringLiteral("Tamsell")); });
  // Kept as a member so that updateFolderCommands can enable it only for a stopped analysis.
  QAction* resume = addItem(qtl, QStringLiteral("&Resume MCMC analysis"),
                            QStringLiteral("Go on with the analysis stopped in the working folder"),
                            {QKeySequence(Qt::SHIFT | Qt::Key_F5)});
  connect(resume, &QAction::triggered, this, [this] { launch(QStringLiteral("Tamsell"), true); });
  resumeAction = resume;
  // Opening the menu re-checks the folder, so files created or removed outside the program are
  // reflected.
  connect(qtl, &QMenu::aboutToShow, this, &CMainFrame::updateFolderCommands);
  qtl->addSeparator();
  graphsAction = addItem(qtl, QStringLiteral("Posterior &graphs"),
                         QStringLiteral("Display the posterior QTL intensity, variance share and "
                                        "allele number along each chromosome"),
                         {QKeySequence(Qt::CTRL | Qt::Key_G)});
  qtl->addSeparator();
  chainsAction = addItem(qtl, QStringLiteral("Markov chains"),
                         QStringLiteral("Display graphs of Markov chain values for model "
                                        "parameters "),
                         {QKeySequence(Qt::CTRL | Qt::Key_M)});
  // The window is opened or raised only while the folder holds intensity results.
  connect(graphsAction, &QAction::triggered, this, [this] {
    if (graphsAction->isEnabled()) showTool<CQTLIntDlg>(graphsDlg);
  });
  // The window is opened or raised only while the folder holds chain results.
  connect(chainsAction, &QAction::triggered, this, [this] {
    if (chainsAction->isEnabled()) showTool<CMarkovDlg>(chainsDlg);
  });

  QMenu* simu = menuBar()->addMenu(tr("&Simulation"));
  QAction* simuPar = addItem(simu, QStringLiteral("Set &parameters"),
                             QStringLiteral("Set simulation parameters for QTL effects and "
                                            "positions "),
                             {QKeySequence(Qt::Key_F7)});
  // Simulation parameters use a modal dialog, unlike the graph windows, which stay open.
  connect(simuPar, &QAction::triggered, this, [this] { showModal<CSimuDlg>(prompter, this); });
  simu->addSeparator();
  connect(addItem(simu, QStringLiteral("&Go Simulation"),
                  QStringLiteral("Simulation markers, QTL and trait values for all progeny"),
                  {QKeySequence(Qt::Key_F8)}),
          &QAction::triggered, this, [this] { launch(QStringLiteral("Brackwen")); });

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  connect(addItem(help, QStringLiteral("&About Vellamy..."),
                  QStringLiteral("Display program information, version number and copyright")),
          &QAction::triggered, this, &CMainFrame::onAbout);
  QAction* guide = addItem(help, QStringLiteral("&Users' Guide"),
                           QStringLiteral("Display users' guide for using this applicaiton"),
                           {QKeySequence(QKeySequence::HelpContents)});
  connect(guide, &QAction::triggered, this, [this] { showUsersGuide(this); });
}

void CMainFrame::createToolBar() {
  toolBar = addToolBar(tr("Toolbar"));
  toolBar->setObjectName(QStringLiteral("toolbar"));
  toolBar->setIconSize(QSize(16, 15));
  // Reuses the menu's own QAction, so the enabled state and the handler are shared with the menu
  // item. A name that matches no item is skipped. The theme icon is tried first, then the style's
  // standard icon.
  auto add = [this](const QString& menuAndText, QStyle::StandardPixmap icon,
                    const QString& themeIcon) {
    QAction* a = action(menuAndText);
    if (!a) return;
    QIcon i = QIcon::fromTheme(themeIcon);
    if (i.isNull()) i = style()->standardIcon(icon);
    a->setIcon(i);
    toolBar->addAction(a);
  };
  add(QStringLiteral("File/&New"), QStyle::SP_FileIcon, QStringLiteral("document-new"));
  add(QStringLiteral("File/&Open..."), QStyle::SP_DialogOpenButton,
      QStringLiteral("document-open"));
  add(QStringLiteral("File/&Save"), QStyle::SP_DialogSaveButton, QStringLiteral("document-save"));
  toolBar->addSeparator();
  add(QStringLiteral("Edit/Cu&t"), QStyle::SP_TrashIcon, QStringLiteral("edit-cut"));
  add(QStringLiteral("Edit/&Copy"), QStyle::SP_FileDialogDetailedView, QStringLiteral("edit-copy"));
  add(QStringLiteral("Edit/&Paste"), QStyle::SP_FileDialogContentsView,
      QStringLiteral("edit-paste"));
  toolBar->addSeparator();
  add(QStringLiteral("File/&Print..."), QStyle::SP_ComputerIcon, QStringLiteral("document-print"));
  toolBar->addSeparator();
  add(QStringLiteral("Help/&About Vellamy..."), QStyle::SP_MessageBoxQuestion,
      QStringLiteral("help-about"));
}

void CMainFrame::createStatusBar() {
  QStatusBar* bar = statusBar();
  // The folder and the run's line share the bar with the message at any
  // width: cut where the room runs out, whole in their tool tips.
  folderLabel = new CElidedLabel(Qt::ElideMiddle, this);
  folderLabel->setObjectName(QStringLiteral("workingFolder"));
  bar->addPermanentWidget(folderLabel);
  folderLabel->limitToShareOf(bar, 0.3);
  // The lock indicators are static, disabled labels; nothing here updates them.
  for (const char* lock : {"CAP", "NUM", "SCRL"}) {
    auto* l = new QLabel(QString::fromLatin1(lock), this);
    l->setEnabled(false);
    bar->addPermanentWidget(l);
  }
  // When a temporary message clears, the idle text takes its place, so the bar is never left
  // blank.
  connect(bar, &QStatusBar::messageChanged, this, [this, bar](const QString& m) {
    if (m.isEmpty()) bar->showMessage(idleMessage());
  });
  bar->showMessage(QStringLiteral("Ready"));
  runLabel = new CElidedLabel(Qt::ElideRight, this);
  runLabel->setObjectName(QStringLiteral("runStatus"));
  bar->addPermanentWidget(runLabel);
  runLabel->limitToShareOf(bar, 0.4);
  // These four commands are disabled while any program is running. Each lookup uses the item text
  // with its ampersand.
  for (const char* item : {"QTL analysis/&MCMC analysis", "Simulation/&Go Simulation",
                           "QTL analysis/&Set parameters", "Simulation/Set &parameters"})
    if (QAction* a = action(QString::fromLatin1(item))) busyActions << a;
  // Runs after the menus exist, because updateFolderCommands uses the graph, chain and resume
  // actions.
  folderLabel->setText(QDir::toNativeSeparators(QDir::currentPath()));
  updateFolderCommands();
}

// Splits the name at the first slash. The menu title is compared with its ampersands removed, but
// the item text must match exactly. For example, "QTL analysis/&MCMC analysis" looks for the menu
// "QTL analysis" and the item "&MCMC analysis". Returns null when nothing matches.
QAction* CMainFrame::action(const QString& menuAndText) const {
  const int slash = menuAndText.indexOf(QLatin1Char('/'));
  const QString menuName = menuAndText.left(slash);
  const QString text = menuAndText.mid(slash + 1);
  for (QAction* top : menuBar()->actions()) {
    if (!top->menu() || QString(top->text()).remove(QLatin1Char('&')) != menuName) continue;
    for (QAction* a : top->menu()->actions())
      if (a->text() == text) return a;
  }
  return nullptr;
}

void CMainFrame::updateTitle() {
  // The "[*]" placeholder is shown only while setWindowModified is true.
  setWindowTitle(doc.title() + QStringLiteral("[*] - ORMANDEL V1.10"));
  setWindowModified(textView->document()->isModified());
}

void CMainFrame::newDocument() {
  doc.reset();
  textView->setPlainText(CVellamyDoc::welcomeText());
  // The welcome text is not treated as an edit, so New never asks to save it.
  textView->document()->setModified(false);
  updateTitle();
}

bool CMainFrame::openDocument(const QString& path) {
  QString text;
  // If loading fails, the user is told and the current text and title stay as they were.
  if (!doc.load(path, &text)) {
    prompter.message(this, QStringLiteral("Vellamy"),
                     QStringLiteral("Cannot open the file %1.").arg(path));
    return false;
  }
  textView->setPlainText(text);
  textView->document()->setModified(false);
  // The absolute path is stored, so the same file opened by different relative paths fills only
  // one recent slot.
  addRecentFile(QFileInfo(path).absoluteFilePath());
  updateTitle();
  return true;
}

bool CMainFrame::saveDocument(const QString& path) {
  if (!doc.save(path, textView->toPlainText())) {
    prompter.message(this, QStringLiteral("Vellamy"),
                     QStringLiteral("Cannot save the file %1.").arg(path));
    return false;
  }
  textView->document()->setModified(false);
  addRecentFile(QFileInfo(path).absoluteFilePath());
  updateTitle();
  return true;
}

bool CMainFrame::onSave() {
  // An untitled document goes through Save As. The bool result lets maybeSave abort the caller
  // when saving fails.
  if (doc.path().isEmpty()) return onSaveAs();
  return saveDocument(doc.path());
}

bool CMainFrame::onSaveAs() {
  const QString path = prompter.saveFileName(this, tr("Save As"), QDir::currentPath(),
                                             tr("Vellamy Files (*.txt);;All Files (*)"));
  // An empty path means the user cancelled the file chooser.
  if (path.isEmpty()) return false;
  return saveDocument(path);
}

void CMainFrame::onOpen() {
  if (!maybeSave()) return;
  const QString path = prompter.openFileName(this, QStringLiteral("Open"), QDir::currentPath());
  if (!path.isEmpty()) openDocument(path);
}

// Returns false only when a save is attempted and fails or is cancelled. Answering no to the
// question discards the changes and lets the caller continue.
bool CMainFrame::maybeSave() {
  if (!textView->document()->isModified()) return true;
  if (!prompter.question(this, QStringLiteral("Vellamy"),
                         QStringLiteral("Save changes to %1?").arg(doc.title())))
    return true;
  return onSave();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Closing ends any running console programs, so the user confirms first; the unsaved-text check
  // comes only after that.
  const int running = runningPrograms();
  if (running > 0 &&
      !prompter.question(this, QStringLiteral("Vellamy"),
                         QStringLiteral("A program is still running in a console window and "
                                        "stops when Vellamy ends. Quit anyway?"))) {
    event->ignore();
    return;
  }
  if (maybeSave())
    event->accept();
  else
    event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Only the first URL is used, and only when it is a local file; other drops are left unaccepted.
void CMainFrame::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  if (maybeSave()) openDocument(urls.first().toLocalFile());
}

void CMainFrame::onPrint() {
  // The printer member is shared by print, preview and page setup, so choices made in one carry
  // over to the others.
  QPrintDialog dlg(&printer, this);
  if (dlg.exec() == QDialog::Accepted) textView->print(&printer);
}

void CMainFrame::onPrintPreview() {
  QPrintPreviewDialog dlg(&printer, this);
  connect(&dlg, &QPrintPreviewDialog::paintRequested, textView,
          [this](QPrinter* p) { textView->print(p); });
  dlg.exec();
}

void CMainFrame::onPrintSetup() {
  QPageSetupDialog dlg(&printer, this);
  dlg.exec();
}

// Changes the process's current directory. On failure the previous folder stays in effect and
// nothing else is updated.
bool CMainFrame::setWorkingFolder(const QString& path) {
  const QFileInfo info(path);
  if (!info.isDir() || !QDir::setCurrent(info.absoluteFilePath())) {
    prompter.message(this, QStringLiteral("Vellamy"),
                     QStringLiteral("Cannot work in the folder %1.").arg(path));
    return false;
  }
  folderLabel->setText(QDir::toNativeSeparators(QDir::currentPath()));
  rememberWorkFolder(QDir::currentPath());
  // What was said about the previous folder's runs does not hold here.
  if (runningPrograms() == 0) runLabel->clear();
  statusBar()->showMessage(idleMessage());
  updateFolderCommands();
  return true;
}

void CMainFrame::onWorkingFolder() {
  const QString dir = prompter.folderName(this, tr("Working Folder"), QDir::currentPath());
  if (!dir.isEmpty()) setWorkingFolder(dir);
}

CConsoleWnd* CMainFrame::launch(const QString& program, bool resume) {
  RunPlan plan;
  QStringList arguments;
  // Only the analysis engine gets these arguments and the checks on earlier results; other
  // programs start with none.
  if (program == QLatin1String("Tamsell")) {
    // The engine's own progress line follows every run to its end.
    arguments << QStringLiteral("--progress");
    // With checkpoints the run can be stopped and kept, and resumed.
    arguments << QStringLiteral("--checkpoint-every") << QStringLiteral("60s");
    if (resume) arguments << QStringLiteral("--resume");
    // A resume continues the run that is already in the folder, so existing results are not moved
    // aside.
    const QStringList old = resume ? QStringList() : existingResults(QDir::currentPath());
    if (!old.isEmpty()) {
      // At most three names are listed. For example, five results give "a, b, c and 2 more".
      const QString names = old.size() <= 3
                                ? old.join(QStringLiteral(", "))
                                : old.mid(0, 3).join(QStringLiteral(", ")) +
                                      QStringLiteral(" and %1 more").arg(old.size() - 3);
      if (!prompter.question(this, QStringLiteral("Vellamy"),
                             QStringLiteral("The working folder holds the results of an earlier "
                                            "analysis (%1). The new run replaces them; they are "
                                            "kept in the subfolder %2. Start the analysis "
                                            "anyway?")
                                 .arg(names, kPreviousResultsDir)))
        return nullptr;
      // Results are moved only after the user agrees. If the move fails, nothing is launched and
      // null is returned.
      const QString error = moveResultsAside(QDir::currentPath());
      if (!error.isEmpty()) {
        prompter.message(this, QStringLiteral("Vellamy"), error);
        return nullptr;
      }
    }
    formats::AnalysisSettings summary;
    // The run plan is filled only when the analysis summary reads without error; otherwise the
    // default plan is passed.
    if (readAnalysisSummaryFile(QDir::currentPath(), summary).isEmpty()) plan = runPlan(summary);
  }
  // Parented to this window, so runningPrograms and idleMessage find it through findChildren.
  auto* wnd = new CConsoleWnd(prompter, this);
  connect(wnd, &CConsoleWnd::progressChanged, this,
          [this](const QString& line) { runLabel->setText(line); });
  // On finish, the status line is updated, the busy commands are re-enabled, and the graph windows
  // are refreshed through runEnded.
  connect(wnd, &CConsoleWnd::finished, this, [this](bool ok, const QString& status) {
    runLabel->setText(status);
    updateBusy();
    emit runEnded(ok);
  });
  if (program == QLatin1String("Brackwen"))
    wnd->setHint(
        QStringLiteral("Brackwen numbers chromosomes from 0: its Chr__0 is chromosome 1 "
                       "in the graphs, the results and the result file names."));
  wnd->launch(program, QDir::currentPath(), QCoreApplication::applicationDirPath(), plan,
              arguments);
  // If the launch failed at once, the running status is not shown.
  if (wnd->running() || wnd->process()) runLabel->setText(program + QStringLiteral(" is running"));
  wnd->show();
  updateBusy();
  return wnd;
}

// Counts only windows whose program is still running; finished console windows that are still open
// are not counted.
int CMainFrame::runningPrograms() const {
  int n = 0;
  for (CConsoleWnd* w : findChildren<CConsoleWnd*>())
    if (w->running()) ++n;
  return n;
}

QString CMainFrame::runStatus() const {
  return runLabel->text();
}

// Called both at launch and at finish, so the commands and the idle message follow the live count
// of running programs.
void CMainFrame::updateBusy() {
  const bool busy = runningPrograms() > 0;
  for (QAction* a : busyActions) a->setEnabled(!busy);
  statusBar()->showMessage(idleMessage());
  updateFolderCommands();
}

void CMainFrame::updateFolderCommands() {
  const QString dir = QDir::currentPath();
  const FolderResults have = folderResults(dir);
  // The graphs and chains commands each depend on their own kind of result file in the working
  // folder.
  graphsAction->setEnabled(have.intensity);
  chainsAction->setEnabled(have.chains);
  // Offered only when the working folder holds a stopped analysis.
  resumeAction->setEnabled(runningPrograms() == 0 &&
                           QFileInfo::exists(QDir(dir).filePath(kTamsellCheckpoint)));
}

// For example, two running programs give "A, B running...".
QString CMainFrame::idleMessage() const {
  QStringList names;
  for (CConsoleWnd* w : findChildren<CConsoleWnd*>())
    if (w->running()) names << w->program();
  if (names.isEmpty()) return QStringLiteral("Ready");
  return names.join(QStringLiteral(", ")) + QStringLiteral(" running...");
}

void CMainFrame::onAbout() {
  CAboutDlg dlg(this);
  dlg.exec();
}

void CMainFrame::onParDlg() {
  showModal<CParDlg>(prompter, this);
}

// Reads the keys File1 to FileN in order and skips empty ones, so the returned list has no gaps.
QStringList CMainFrame::recentFiles() const {
  QSettings settings(kSettingsOrg, kSettingsApp);
  settings.beginGroup(kRecentGroup);
  QStringList files;
  for (int i = 1; i <= kRecentFiles; ++i) {
    const QString f = settings.value(QStringLiteral("File%1").arg(i)).toString();
    if (!f.isEmpty()) files << f;
  }
  return files;
}

// Moves the path to the front without duplicates, trims the list to the limit, then rewrites every
// key and removes the unused ones. For example, adding b to [a, b, c] gives [b, a, c].
void CMainFrame::addRecentFile(const QString& path) {
  QStringList files = recentFiles();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kRecentFiles) files.removeLast();
  QSettings settings(kSettingsOrg, kSettingsApp);
  settings.beginGroup(kRecentGroup);
  for (int i = 1; i <= kRecentFiles; ++i) {
    const QString key = QStringLiteral("File%1").arg(i);
    if (i <= files.size())
      settings.setValue(key, files[i - 1]);
    else
      settings.remove(key);
  }
  settings.endGroup();
  settings.sync();
  updateRecentMenu();
}

void CMainFrame::updateRecentMenu() {
  const QStringList files = recentFiles();
  for (int i = 0; i < kRecentFiles; ++i) {
    QAction* a = recentActions[i];
    if (i < files.size()) {
      // The leading "&1" makes the number a mnemonic; the raw path is kept in data for opening.
      a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])));
      a->setData(files[i]);
      a->setVisible(true);
    } else {
      a->setVisible(false);
    }
  }
  recentSeparator->setVisible(!files.isEmpty());
}
