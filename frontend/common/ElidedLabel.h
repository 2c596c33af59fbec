// A one-line label for bars that share their width: it asks for no more room
// than a few characters, shows its text cut with an ellipsis where the room
// runs out, and offers the whole text as its tool tip.
#pragma once

#include <QFrame>
#include <QString>

class CElidedLabel : public QFrame {
  Q_OBJECT
 public:
  // mode says where the text is cut: Qt::ElideMiddle keeps both ends of a
  // path, Qt::ElideRight the start of a message.
  explicit CElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return full; }
  void clear() { setText(QString()); }
  // The text as drawn at the label's present width.
  QString shownText() const;

  // Keeps the label at most share (0 .. 1) of host's width, so that what
  // shares the bar with it keeps room at any width.
  void limitToShareOf(QWidget* host, double share);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString full;             // the whole text, also the tool tip
  Qt::TextElideMode mode;   // where the text is cut
  QWidget* host = nullptr;  // the widget whose width limits the label, or null
  double share = 1;         // the largest part of host's width the label takes
};
