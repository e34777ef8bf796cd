/*
 * Draws a clickable rounded row and turns a mouse release or a confirming key into one and the
 * same signal.
 */
#include "app/common/tap_row.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumora::app {

TapRow::TapRow(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_TranslucentBackground);
}

void TapRow::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  // The row keeps receiving the mouse until the release, so a press dragged off it and let go
  // outside is dropped here.
  if (rect().contains(e->position().toPoint())) emit tapped();
}

void TapRow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
    emit tapped();
    return;
  }
  // The base class ignores other keys, which passes them on to the parent.
  QWidget::keyPressEvent(e);
}

void TapRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  p.fillPath(path, underMouse() ? QColor(0xf4, 0xf8, 0xff) : Qt::white);
  if (hasFocus()) {
    p.setPen(QPen(QColor(0x0f, 0x2e, 0x48), 2));
    p.drawPath(path);
  }
}

}  // namespace lumora::app
