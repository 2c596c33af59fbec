// Vellamy: the desktop front end. Usage: Vellamy [working-folder] [text-file]
#include "VellamyApp.h"

int main(int argc, char** argv) {
  CVellamyApp app(argc, argv);
  if (!app.initInstance()) return 1;
  return app.exec();
}
