/*
 * Serves the Markdown guide compiled in as a Qt resource, either as raw text or as a QTextBrowser
 * that renders it and follows its links. A modal dialog adds Close and Back around that browser.
 */
#include "UsersGuide.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QString usersGuideText() {
  QFile f(QStringLiteral(":/docs/users-guide.md"));
  // An empty string if the resource cannot be opened.
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

QTextBrowser* usersGuideBrowser(QWidget* parent) {
  auto* text = new QTextBrowser(parent);
  text->setReadOnly(true);
  // Links to the other documents open them in place; web links open in the
  // browser of the desktop.
  text->setOpenLinks(true);
  text->setOpenExternalLinks(true);
  // Loaded by qrc URL as Markdown, so relative links such as file-formats.md resolve beside the
  // guide.
  text->setSource(QUrl(QStringLiteral("qrc:/docs/users-guide.md")),
                  QTextDocument::MarkdownResource);
  return text;
}

void showUsersGuide(QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Users' Guide"));
  auto* layout = new QVBoxLayout(&dlg);
  QTextBrowser* text = usersGuideBrowser(&dlg);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dlg);
  QPushButton* back = buttons->addButton(QStringLiteral("Back"), QDialogButtonBox::ActionRole);
  // Back mirrors the browser's history: off until a link is followed, then driven by
  // backwardAvailable.
  back->setEnabled(false);
  QObject::connect(text, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  QObject::connect(back, &QPushButton::clicked, text, &QTextBrowser::backward);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(buttons);
  dlg.resize(720, 640);
  dlg.exec();
}
