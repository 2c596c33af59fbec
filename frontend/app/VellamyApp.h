// The application: start-up, the main window and the command line.
#pragma once

#include <QApplication>
#include <memory>

#include "Prompt.h"

class CMainFrame;

class CVellamyApp : public QApplication {
  Q_OBJECT
 public:
  CVellamyApp(int& argc, char** argv);
  ~CVellamyApp() override;

  // Creates and shows the main window. Each argument that names a folder
  // becomes the working folder; one that names a file opens in the view.
  bool initInstance();

  CMainFrame* mainFrame() const { return frame.get(); }

 private:
  Prompter prompter;                  // shows the real dialogs; handed to the main window
  std::unique_ptr<CMainFrame> frame;  // the one main window
};

// Applies the command-line arguments (without the program name) to frame.
void applyArguments(CMainFrame& frame, const QStringList& args);
