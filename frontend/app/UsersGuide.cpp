#include "UsersGuide.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

QString usersGuideText() {
  QFile f(QStringLiteral(":/docs/users-guide.md"));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

void showUsersGuide(QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Users' Guide"));
  auto* layout = new QVBoxLayout(&dlg);
  auto* text = new QTextBrowser(&dlg);
  text->setReadOnly(true);
  text->setOpenLinks(false);
  text->setMarkdown(usersGuideText());
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(buttons);
  dlg.resize(720, 640);
  dlg.exec();
}
