// The users' guide: a short walk through the whole road from a pedigree to a
// posterior graph, shipped as docs/users-guide.md and shown read-only.
#pragma once

#include <QString>

class QWidget;

// The guide's text (Markdown), the same as docs/users-guide.md.
QString usersGuideText();

// Shows the guide in a modal read-only window.
void showUsersGuide(QWidget* parent);
