/*
 * Paints an eye with a line through it when crossed. setCrossed only stores the state, sets the
 * tooltip and asks for a repaint; paintEvent then draws from that state, the hover and the focus.
 * Later shapes cover earlier ones, so the hover disc comes first and the cross last.
 */
#include "app/common/eye_button.h"

#include <QPainter>
#include <QPainterPath>

namespace lumora::app {

EyeButton::EyeButton(QWidget* parent) : PaintedButton(parent) {
  setObjectName("visibilityButton");
  setCursor(Qt::PointingHandCursor);
  // A click leaves the focus where it is, such as in the field being typed in.
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(36, 36);
}

void EyeButton::setCrossed(bool crossed) {
  crossed_ = crossed;
  setToolTip(crossed ? "Sembunyikan Password" : "Tampilkan Password");
  update();
}

void EyeButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (underMouse()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 18));
    p.drawEllipse(rect().adjusted(2, 2, -2, -2));
  }
  QPointF c = QRectF(rect()).center();
  const double w = 10, h = 6.5;
  QPainterPath eye;
  eye.moveTo(c.x() - w, c.y());
  // A quadratic curve rises half as far as its control point: 13 up gives a lid 6.5 high.
  eye.quadTo(c.x(), c.y() - 2 * h, c.x() + w, c.y());
  eye.quadTo(c.x(), c.y() + 2 * h, c.x() - w, c.y());
  p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(eye);
  p.setBrush(Qt::black);
  p.drawEllipse(c, 2.8, 2.8);
  if (hasFocus()) {
    // The keyboard's mark: a ring in the focus colour of the fields.
    p.setPen(QPen(QColor(0x21, 0x96, 0xf3), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
  }
  if (crossed_) {
    // The wider white line clears 1.35 on each side of the black one.
    p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-9, -9), c + QPointF(9, 9));
    p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-9, -9), c + QPointF(9, 9));
  }
}

}  // namespace lumora::app
