/*
 * Keeps the whole text and elides it only when painting, to the width of the contents rectangle at
 * that moment. Its size hints ask for the full text but accept as little as six "M" widths. When
 * tied to a host widget, an event filter on the host resets the maximum width to a share of the
 * host's width at each resize.
 */
#include "ElidedLabel.h"

#include <QEvent>
#include <QPainter>

CElidedLabel::CElidedLabel(Qt::TextElideMode m, QWidget* parent) : QFrame(parent), mode(m) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CElidedLabel::setText(const QString& text) {
  // Setting the same text again skips the geometry and repaint updates.
  if (text == full) return;
  full = text;
  setToolTip(text);
  updateGeometry();
  update();
}

void CElidedLabel::limitToShareOf(QWidget* h, double s) {
  // The filter is removed from any earlier host, so only the latest host drives the width.
  if (host) host->removeEventFilter(this);
  host = h;
  share = s;
  host->installEventFilter(this);
  // The width is floored at 1 so that a narrow host or a share of 0 still leaves a positive
  // maximum.
  setMaximumWidth(std::max(1, static_cast<int>(host->width() * share)));
}

bool CElidedLabel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host && event->type() == QEvent::Resize)
    setMaximumWidth(std::max(1, static_cast<int>(host->width() * share)));
  return QFrame::eventFilter(watched, event);
}

QString CElidedLabel::shownText() const {
  return fontMetrics().elidedText(full, mode, contentsRect().width());
}

QSize CElidedLabel::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  // The hint is the full text's width plus 8 pixels of slack.
  return {fm.horizontalAdvance(full) + 8, fm.height()};
}

QSize CElidedLabel::minimumSizeHint() const {
  const QFontMetrics fm = fontMetrics();
  // The minimum width is the smaller of the full hint and six "M" widths.
  return {std::min(sizeHint().width(), fm.horizontalAdvance(QStringLiteral("M")) * 6), fm.height()};
}

void CElidedLabel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
