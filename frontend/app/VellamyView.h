// The view: a plain-text editor that wraps long lines instead of scrolling
// sideways, and prints its text.
#pragma once

#include <QPlainTextEdit>

class QMimeData;

// Whether the clipboard holds text that Paste can insert. An empty clipboard
// may have no data at all, not even an empty set of formats.
bool clipboardHasText();

class CVellamyView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CVellamyView(QWidget* parent = nullptr);

 protected:
  // Every paste (menu, toolbar, keys, middle button, drop) ends here: with no
  // data, or data without text, nothing is inserted.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};
