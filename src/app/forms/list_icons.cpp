/*
 * Draws the list screens' icons with QPainter and builds two self-painted buttons from them.
 * paintListIcon does the drawing, scaled to the shorter side of its rectangle and leaving the
 * painter as it found it. listIcon renders it into a QIcon, while ListIconButton and
 * FloatingAddButton call it from paintEvent. The buttons keep no pixmap, so a new icon or disc
 * needs only a stored value and an update().
 */
#include "app/forms/list_icons.h"

#include "app/forms/icons.h"

#include <QHBoxLayout>
#include <QPainterPath>
#include <algorithm>

namespace lumora::app {

void paintListIcon(QPainter& p, ListIcon kind, const QRectF& r, QColor color) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  // The default for outlined icons: a stroke of a tenth of s, never thinner than 1.6, and no fill.
  // Solid shapes such as the handset switch to brush only.
  QPen pen(color, std::max(1.6, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (kind) {
    case ListIcon::search: {
      const double rad = s * 0.26;
      const QPointF lens = c + QPointF(-s * 0.07, -s * 0.07);
      p.drawEllipse(lens, rad, rad);
      // The handle starts at 0.72 of the radius along both axes, just past cos 45 = 0.707, so it
      // meets the ring without entering it.
      p.drawLine(lens + QPointF(rad * 0.72, rad * 0.72), c + QPointF(s * 0.34, s * 0.34));
      break;
    }
    case ListIcon::sync: {
      const QRectF ring(c.x() - s * 0.3, c.y() - s * 0.3, s * 0.6, s * 0.6);
      // drawArc counts sixteenths of a degree, counter-clockwise. The arcs run from 30 to 180 and
      // from 210 to 360, which leaves two gaps of 30 degrees and ends them at the far left and far
      // right. Travel is downwards at the left end and upwards at the right, so the heads below
      // point that way.
      p.drawArc(ring, 30 * 16, 150 * 16);
      p.drawArc(ring, 210 * 16, 150 * 16);
      // Two arrow heads, one at the end of each arc.
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      const double a = s * 0.13;
      QPointF e1(ring.left(), c.y()), e2(ring.right(), c.y());
      p.drawPolygon(QPolygonF({e1 + QPointF(-a, -a * 0.2), e1 + QPointF(a, -a * 0.2), e1 + QPointF(0, a)}));
      p.drawPolygon(QPolygonF({e2 + QPointF(-a, a * 0.2), e2 + QPointF(a, a * 0.2), e2 + QPointF(0, -a)}));
      break;
    }
    case ListIcon::upload: {
      // A cloud with an arrow rising into it.
      const QRectF b(c.x() - s * 0.34, c.y() - s * 0.3, s * 0.68, s * 0.6);
      const double w = b.width(), h = b.height();
      QPainterPath cloud;
      cloud.moveTo(b.left() + w * 0.2, b.bottom() - h * 0.15);
      // Three lobes, each swept clockwise by a negative angle: the left from its bottom (270)
      // round to its top (90), the middle over the top from 180 to 20, the right from top to
      // bottom. arcTo joins each lobe to the next with a line, and closing the path draws the flat
      // base.
      cloud.arcTo(QRectF(b.left(), b.top() + h * 0.35, w * 0.4, h * 0.5), 270, -180);
      cloud.arcTo(QRectF(b.left() + w * 0.2, b.top() + h * 0.1, w * 0.55, h * 0.55), 180, -160);
      cloud.arcTo(QRectF(b.right() - w * 0.4, b.top() + h * 0.35, w * 0.4, h * 0.5), 90, -180);
      cloud.closeSubpath();
      p.drawPath(cloud);
      const QPointF tip(c.x(), b.top() + h * 0.45);
      p.drawLine(QPointF(c.x(), b.bottom() - h * 0.22), tip);
      p.drawLine(tip, tip + QPointF(-w * 0.12, h * 0.12));
      p.drawLine(tip, tip + QPointF(w * 0.12, h * 0.12));
      break;
    }
    case ListIcon::clear:
      // Shares the form controls' cross, which sets its own pen, slightly thinner than the one
      // above.
      paintFormIcon(p, FormIcon::clear, r, color);
      break;
    case ListIcon::arrowDown:
    case ListIcon::arrowUp: {
      // dir flips the chevron: with 1 the middle point lies below the ends, with -1 above them.
      const double d = s * 0.22, dir = kind == ListIcon::arrowDown ? 1 : -1;
      p.drawPolyline(QPolygonF({c + QPointF(-d, -d * 0.5 * dir), c + QPointF(0, d * 0.5 * dir),
                                c + QPointF(d, -d * 0.5 * dir)}));
      break;
    }
    case ListIcon::add: {
      const double d = s * 0.3;
      p.drawLine(c + QPointF(-d, 0), c + QPointF(d, 0));
      p.drawLine(c + QPointF(0, -d), c + QPointF(0, d));
      break;
    }
    case ListIcon::edit: {
      // A pencil lying from lower left to upper right, with a line under it.
      QPainterPath body;
      const double w = s * 0.1;
      const QPointF a = c + QPointF(-s * 0.28, s * 0.22), b = c + QPointF(s * 0.2, -s * 0.26);
      body.moveTo(a + QPointF(0, -w * 1.2));
      body.lineTo(b + QPointF(-w, -w));
      body.lineTo(b + QPointF(w, w));
      body.lineTo(a + QPointF(w * 1.2, 0));
      body.closeSubpath();
      p.drawPath(body);
      p.drawLine(c + QPointF(-s * 0.34, s * 0.36), c + QPointF(s * 0.34, s * 0.36));
      break;
    }
    case ListIcon::remove: {
      const QRectF bin(c.x() - s * 0.2, c.y() - s * 0.18, s * 0.4, s * 0.5);
      p.drawRoundedRect(bin, s * 0.05, s * 0.05);
      p.drawLine(QPointF(c.x() - s * 0.3, bin.top()), QPointF(c.x() + s * 0.3, bin.top()));
      p.drawLine(QPointF(c.x() - s * 0.08, bin.top() - s * 0.1), QPointF(c.x() + s * 0.08, bin.top() - s * 0.1));
      p.drawLine(QPointF(c.x() - s * 0.07, bin.top() + s * 0.12), QPointF(c.x() - s * 0.07, bin.bottom() - s * 0.1));
      p.drawLine(QPointF(c.x() + s * 0.07, bin.top() + s * 0.12), QPointF(c.x() + s * 0.07, bin.bottom() - s * 0.1));
      break;
    }
    case ListIcon::call: {
      // A telephone handset.
      QPainterPath h;
      // The outline is given on a grid of 24 by 24. k scales it and o centres the square in r, so
      // at s = 48 the grid point (12, 12) lands 24 from each edge of that square, at the centre of
      // r.
      const double k = s / 24.0;
      const QPointF o(r.left() + (r.width() - s) / 2, r.top() + (r.height() - s) / 2);
      auto at = [&](double x, double y) { return o + QPointF(x * k, y * k); };
      h.moveTo(at(6.6, 10.8));
      h.cubicTo(at(8.0, 13.6), at(10.4, 16.0), at(13.2, 17.4));
      h.lineTo(at(15.4, 15.2));
      h.cubicTo(at(15.7, 14.9), at(16.1, 14.8), at(16.4, 14.9));
      h.cubicTo(at(17.5, 15.3), at(18.7, 15.5), at(20.0, 15.5));
      h.cubicTo(at(20.6, 15.5), at(21.0, 15.9), at(21.0, 16.5));
      h.lineTo(at(21.0, 20.0));
      h.cubicTo(at(21.0, 20.6), at(20.6, 21.0), at(20.0, 21.0));
      h.cubicTo(at(10.6, 21.0), at(3.0, 13.4), at(3.0, 4.0));
      h.cubicTo(at(3.0, 3.4), at(3.4, 3.0), at(4.0, 3.0));
      h.lineTo(at(7.5, 3.0));
      h.cubicTo(at(8.1, 3.0), at(8.5, 3.4), at(8.5, 4.0));
      h.cubicTo(at(8.5, 5.3), at(8.7, 6.5), at(9.1, 7.6));
      h.cubicTo(at(9.2, 7.9), at(9.1, 8.3), at(8.9, 8.6));
      h.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawPath(h);
      break;
    }
  }
  p.restore();
}

QIcon listIcon(ListIcon kind, QColor color, int size) {
  return paintedIcon(size, [&](QPainter& p, const QRectF& r) { paintListIcon(p, kind, r, color); });
}

ListIconButton::ListIconButton(ListIcon icon, const QString& tooltip, int side, int glyph, QColor color,
                               QWidget* parent)
    : PaintedButton(parent), icon_(icon), glyph_(glyph), color_(color) {
  setToolTip(tooltip);
  // The button shows no text, so the tooltip also serves as its name for screen readers.
  setAccessibleName(tooltip);
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void ListIconButton::setIcon(ListIcon icon) {
  icon_ = icon;
  update();
}

// An invalid QColor takes the disc away again.
void ListIconButton::setDisc(QColor disc) {
  disc_ = disc;
  update();
}

void ListIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  // A valid disc is painted at all times. Without one, a white veil appears only under the mouse
  // (alpha 40) or with focus (alpha 70, which wins when both hold).
  if (disc_.isValid() || underMouse() || hasFocus()) {
    p.setPen(Qt::NoPen);
    p.setBrush(disc_.isValid() ? disc_ : QColor(255, 255, 255, hasFocus() ? 70 : 40));
    p.drawEllipse(box);
  }
  const QPointF half(glyph_ / 2.0, glyph_ / 2.0);
  paintListIcon(p, icon_, QRectF(box.center() - half, box.center() + half), color_);
}

FloatingAddButton::FloatingAddButton(QColor color, int size, const QString& name, QWidget* parent)
    : PaintedButton(parent), color_(color) {
  setObjectName(name);
  setToolTip("Tambah Data");
  setFixedSize(size, size);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void FloatingAddButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset makes room for the shadow, which is drawn first and 2 lower: at size 56 the face
  // spans 2 to 54 and the shadow 4 to 56, right to the widget's edge.
  QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawRoundedRect(r.translated(0, 2), 16, 16);
  p.setBrush(underMouse() ? color_.lighter(112) : color_);
  p.drawRoundedRect(r, 16, 16);
  if (hasFocus()) {
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    // Inset by 3 with the corner radius cut from 16 to 13, so the ring stays parallel to the
    // button's edge.
    p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 13, 13);
  }
  const double icon = r.width() * 0.5;
  paintListIcon(p, ListIcon::add, QRectF(r.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)), Qt::white);
}

// The stretch in front takes the spare width and pushes the button to the right. The row has no
// parent yet; the caller adds it to a layout, which then owns it.
QHBoxLayout* addButtonRow(QWidget* add) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(16, 6, 24, 12);
  row->addStretch(1);
  row->addWidget(add);
  return row;
}

}  // namespace lumora::app
