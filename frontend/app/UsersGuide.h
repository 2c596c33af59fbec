// The users' guide: a short walk through the whole road from a pedigree to a
// posterior graph, shipped as docs/users-guide.md and shown read-only.
#pragma once

#include <QString>

class QTextBrowser;
class QWidget;

// The guide's text (Markdown), the same as docs/users-guide.md.
QString usersGuideText();

// A browser showing the guide, whose links to the file-format and results
// documents open them (they are compiled in beside the guide).
QTextBrowser* usersGuideBrowser(QWidget* parent);

// Shows the guide in a modal read-only window with a Back button.
void showUsersGuide(QWidget* parent);
