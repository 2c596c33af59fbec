// The view: a plain-text editor that wraps long lines instead of scrolling
// sideways, and prints its text.
#pragma once

#include <QPlainTextEdit>

class CVellamyView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CVellamyView(QWidget* parent = nullptr);
};
