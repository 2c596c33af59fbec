#include "ElidedLabel.h"

#include <QPainter>

CElidedLabel::CElidedLabel(Qt::TextElideMode m, QWidget* parent) : QFrame(parent), mode(m) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CElidedLabel::setText(const QString& text) {
  if (text == full) return;
  full = text;
  setToolTip(text);
  updateGeometry();
  update();
}

QString CElidedLabel::shownText() const {
  return fontMetrics().elidedText(full, mode, contentsRect().width());
}

QSize CElidedLabel::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  return {fm.horizontalAdvance(full) + 8, fm.height()};
}

QSize CElidedLabel::minimumSizeHint() const {
  const QFontMetrics fm = fontMetrics();
  return {std::min(sizeHint().width(), fm.horizontalAdvance(QStringLiteral("M")) * 6), fm.height()};
}

void CElidedLabel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
