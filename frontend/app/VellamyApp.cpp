/*
 * Names the application, builds the main window around the application's prompter, applies the
 * command-line arguments and shows the window.
 */
#include "VellamyApp.h"

#include <QFileInfo>

#include "Folders.h"
#include "MainFrm.h"

CVellamyApp::CVellamyApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Vellamy"));
  setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
  setApplicationVersion(QStringLiteral("1.10"));
}

CVellamyApp::~CVellamyApp() = default;

bool CVellamyApp::initInstance() {
  frame = std::make_unique<CMainFrame>(prompter);
  // mid(1) drops the program's own path.
  applyArguments(*frame, arguments().mid(1));
  frame->show();
  return true;
}

void applyArguments(CMainFrame& frame, const QStringList& args) {
  bool folderGiven = false;
  for (const QString& arg : args)
    if (QFileInfo(arg).isDir()) folderGiven = true;
  // Without a folder on the command line the last session's folder is used.
  if (!folderGiven && !rememberedWorkFolder().isEmpty())
    frame.setWorkingFolder(rememberedWorkFolder());
  // Taken in order, so a relative file given after a folder opens from inside it, and of several
  // folders the last stays current.
  for (const QString& arg : args) {
    if (QFileInfo(arg).isDir())
      frame.setWorkingFolder(arg);
    else
      frame.openDocument(arg);
  }
}
