/*
 * Holds the clipboard check used before Paste and the text view. The view wraps at the widget's
 * width, has no horizontal scroll bar and uses a typewriter-style monospace font. It lets only
 * text data be inserted.
 */
#include "VellamyView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool clipboardHasText() {
  const QClipboard* clip = QGuiApplication::clipboard();
  if (clip == nullptr) return false;
  const QMimeData* data = clip->mimeData();
  // Data that claims text but whose text is empty counts as nothing to paste.
  return data != nullptr && data->hasText() && !data->text().isEmpty();
}

CVellamyView::CVellamyView(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  setFont(mono);
}

bool CVellamyView::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void CVellamyView::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  QPlainTextEdit::insertFromMimeData(source);
}
