/*
 * Keeps two folder paths between sessions in the application's QSettings store: the working folder
 * and the image-export folder. Each path is stored as an absolute path and synced at once. A
 * stored path is returned only while it still names an existing directory.
 */
#include "Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kOrg = QStringLiteral("Local AppWizard-Generated Applications");
const QString kApp = QStringLiteral("Vellamy");

// An unset key, or a key whose folder has since been removed or replaced by a file, gives an empty
// string.
QString existingFolder(const QString& key) {
  const QString path = QSettings(kOrg, kApp).value(key).toString();
  return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

void keep(const QString& key, const QString& path) {
  QSettings settings(kOrg, kApp);
  settings.setValue(key, QFileInfo(path).absoluteFilePath());
  settings.sync();
}

}  // namespace

QString rememberedWorkFolder() {
  return existingFolder(QStringLiteral("Folders/Working"));
}

void rememberWorkFolder(const QString& path) {
  keep(QStringLiteral("Folders/Working"), path);
}

QString exportFolder() {
  const QString kept = existingFolder(QStringLiteral("Folders/Export"));
  // Falls back to the process's current directory, which the main window sets as the working
  // folder.
  return kept.isEmpty() ? QDir::currentPath() : kept;
}

void rememberExportFolder(const QString& path) {
  keep(QStringLiteral("Folders/Export"), path);
}
