// The folders the front end remembers between sessions: the last working
// folder and the folder into which the last image was exported. Kept in the
// front end's settings store beside the recent-file list.
#pragma once

#include <QString>

// The remembered working folder; empty when none was kept or it is gone.
QString rememberedWorkFolder();
void rememberWorkFolder(const QString& path);

// The folder to offer for the next exported image: the remembered one while
// it exists, else the working folder.
QString exportFolder();
void rememberExportFolder(const QString& path);
