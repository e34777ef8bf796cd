/*
 * Draws small vector icons and stars onto a QPainter, in proportion to the rectangle given.
 * paintFormIcon takes the shorter side as its unit and either draws the shape itself or hands it
 * to a helper such as pin or turnArrow. formIcon turns the result into a QIcon through
 * paintedIcon, and roundIconButton sets that icon in white on a styled button. The helpers leave
 * pen and brush changed; paintStar and paintFormIcon wrap the work in save and restore, so the
 * caller's painter comes back as it was.
 */
#include "app/forms/icons.h"

#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace lumora::app {
namespace {

QPainterPath starPath(const QRectF& r) {
  QPainterPath path;
  const QPointF c = r.center();
  const double outer = std::min(r.width(), r.height()) / 2.0;
  const double inner = outer * 0.42;
  for (int i = 0; i < 10; ++i) {
    double radius = i % 2 ? inner : outer;
    double angle = -M_PI / 2 + i * M_PI / 5;
    QPointF pt(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle) + outer * 0.06);
    if (i == 0) path.moveTo(pt);
    else path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

void pin(QPainter& p, const QRectF& r, QColor color) {
  QPainterPath path;
  const double w = r.width() * 0.56, top = r.top() + r.height() * 0.08;
  const QPointF c(r.center().x(), top + w / 2);
  path.moveTo(r.center().x(), r.bottom() - r.height() * 0.06);
  // Qt angles run counter-clockwise from three o'clock, so the arc goes from the lower right (-60)
  // over the top to the lower left. arcTo first joins the bottom tip to the arc's start with a
  // line, and closeSubpath draws the other flank back to the tip.
  path.arcTo(QRectF(c.x() - w / 2, top, w, w), -60, 300);
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

// A camera body with its lens cut out of it, in r.
void cameraBody(QPainter& p, const QRectF& r, QColor color, double s) {
  QPainterPath body;
  QRectF box(r.left() + s * 0.12, r.top() + s * 0.3, s * 0.76, s * 0.52);
  body.addRoundedRect(box, s * 0.08, s * 0.08);
  QPainterPath top;
  top.addRoundedRect(QRectF(box.left() + s * 0.2, r.top() + s * 0.2, s * 0.3, s * 0.14), s * 0.03, s * 0.03);
  body = body.united(top);
  QPainterPath ring;
  ring.addEllipse(box.center(), s * 0.17, s * 0.17);
  QPainterPath lens;
  lens.addEllipse(box.center(), s * 0.1, s * 0.1);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // The ring is taken out and the smaller lens put back: at s = 100 a clear band 7 wide is left.
  // As one path it is filled once, so overlaps do not darken in a translucent colour.
  p.drawPath(body.subtracted(ring).united(lens));
}

// A quarter-circle arrow turning the given way about the centre of r.
void turnArrow(QPainter& p, const QRectF& r, QColor color, double s, bool clockwise) {
  QPen pen(color, std::max(1.5, s / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QRectF arc(r.center().x() - s * 0.28, r.center().y() - s * 0.22, s * 0.56, s * 0.56);
  // From the left (or right) side over the top, the arrow head at the far end.
  p.drawArc(arc, clockwise ? 180 * 16 : 0, clockwise ? -200 * 16 : 200 * 16);
  // The angle where the arc ended: 180 - 200 = -20 clockwise, 0 + 200 = 200 the other way. It must
  // follow any change to the sweep above, or the head leaves the arc. The sine is subtracted
  // because arc angles count upwards while y grows downwards.
  const double a = (clockwise ? -20.0 : 200.0) * M_PI / 180;
  QPointF tip(arc.center().x() + arc.width() / 2 * std::cos(a), arc.center().y() - arc.height() / 2 * std::sin(a));
  const double d = s * 0.13, dir = clockwise ? 1 : -1;
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(QPolygonF{tip + QPointF(-d, -d * 0.2), tip + QPointF(d, -d * 0.2), tip + QPointF(dir * d * 0.1, d * 1.1)});
  // The turned picture: a small box inside the arc.
  p.setPen(QPen(color, std::max(1.2, s / 14)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(r.center().x() - s * 0.1, r.center().y() + s * 0.02, s * 0.2, s * 0.14));
}

}  // namespace

void paintStar(QPainter& p, const QRectF& r, StarFill fill, QColor color) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path = starPath(r.adjusted(1, 1, -1, -1));
  if (fill == StarFill::full) {
    p.fillPath(path, color);
  } else {
    if (fill == StarFill::half) {
      // The clip has its own save and restore because it must be gone before the outline below,
      // which runs round the whole star.
      p.save();
      p.setClipRect(QRectF(r.left(), r.top(), r.width() / 2, r.height()));
      p.fillPath(path, color);
      p.restore();
    }
    p.setPen(QPen(color, std::max(1.5, r.width() / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  p.restore();
}

void paintFormIcon(QPainter& p, FormIcon kind, const QRectF& r, QColor color) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Offsets below are fractions of s, some from the top left of r and others from its centre; the
  // two agree only when r is square, as it is from paintedIcon.
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  QPen pen(color, std::max(1.5, s / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (kind) {
    case FormIcon::clear: {
      p.setPen(pen);
      double d = s * 0.28;
      p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
      p.drawLine(c + QPointF(d, -d), c + QPointF(-d, d));
      break;
    }
    case FormIcon::barcode: {
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      const double widths[] = {2, 1, 1, 3, 1, 2, 1, 1, 2, 1};
      // Widths are in units, bar and gap by turns, and each bar adds 0.6 unit to the gap after it.
      // The last bar starts at 12 + 4 * 0.6 = 14.4 units and ends at 16.4, inside the 17 that
      // share 0.72 of s; the final gap only moves x.
      double x = r.left() + s * 0.14, unit = s * 0.72 / 17;
      bool bar = true;
      for (double w : widths) {
        if (bar) p.drawRect(QRectF(x, r.top() + s * 0.2, w * unit, s * 0.6));
        x += w * unit + (bar ? unit * 0.6 : 0);
        bar = !bar;
      }
      break;
    }
    case FormIcon::myLocation: {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(c, s * 0.28, s * 0.28);
      p.setBrush(color);
      p.drawEllipse(c, s * 0.1, s * 0.1);
      for (QPointF d : {QPointF(0, -1), QPointF(0, 1), QPointF(-1, 0), QPointF(1, 0)})
        p.drawLine(c + d * s * 0.3, c + d * s * 0.44);
      break;
    }
    case FormIcon::addLocation: {
      pin(p, r, color);
      QPen white(Qt::white, std::max(1.2, s / 13), Qt::SolidLine, Qt::RoundCap);
      p.setPen(white);
      // In a square r this is the middle of the pin's head: 0.08 + 0.56 / 2 = 0.36.
      QPointF m(c.x(), r.top() + s * 0.36);
      p.drawLine(m + QPointF(-s * 0.12, 0), m + QPointF(s * 0.12, 0));
      p.drawLine(m + QPointF(0, -s * 0.12), m + QPointF(0, s * 0.12));
      break;
    }
    case FormIcon::dropDown: {
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      double d = s * 0.22;
      p.drawPolygon(QPolygonF{c + QPointF(-d, -d / 2), c + QPointF(d, -d / 2), c + QPointF(0, d / 2)});
      break;
    }
    case FormIcon::calendar: {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      QRectF box(r.left() + s * 0.16, r.top() + s * 0.22, s * 0.68, s * 0.6);
      p.drawRoundedRect(box, s * 0.06, s * 0.06);
      p.drawLine(QPointF(box.left(), box.top() + s * 0.16), QPointF(box.right(), box.top() + s * 0.16));
      p.drawLine(QPointF(box.left() + s * 0.18, r.top() + s * 0.14), QPointF(box.left() + s * 0.18, box.top() + s * 0.06));
      p.drawLine(QPointF(box.right() - s * 0.18, r.top() + s * 0.14), QPointF(box.right() - s * 0.18, box.top() + s * 0.06));
      break;
    }
    case FormIcon::addPhoto: {
      // Shrunk and moved to the lower left to free the corner: in a square r the body's right edge
      // lies at 0.88 * 0.88 - 0.06 = 0.71 of s, and the plus begins at 0.72.
      cameraBody(p, r.translated(-s * 0.06, s * 0.04), color, s * 0.88);
      p.setPen(QPen(color, std::max(1.5, s / 10), Qt::SolidLine, Qt::RoundCap));
      QPointF plus(r.right() - s * 0.16, r.top() + s * 0.16);
      p.drawLine(plus + QPointF(-s * 0.12, 0), plus + QPointF(s * 0.12, 0));
      p.drawLine(plus + QPointF(0, -s * 0.12), plus + QPointF(0, s * 0.12));
      break;
    }
    case FormIcon::camera:
      cameraBody(p, r, color, s);
      break;
    case FormIcon::check: {
      p.setPen(QPen(color, std::max(2.0, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF{c + QPointF(-s * 0.28, 0), c + QPointF(-s * 0.08, s * 0.2), c + QPointF(s * 0.3, -s * 0.2)});
      break;
    }
    case FormIcon::aspectRatio: {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      QRectF box(r.left() + s * 0.12, r.top() + s * 0.24, s * 0.76, s * 0.52);
      p.drawRoundedRect(box, s * 0.05, s * 0.05);
      const double d = s * 0.14;
      p.drawPolyline(QPolygonF{box.topLeft() + QPointF(s * 0.1, s * 0.1 + d), box.topLeft() + QPointF(s * 0.1, s * 0.1),
                               box.topLeft() + QPointF(s * 0.1 + d, s * 0.1)});
      p.drawPolyline(QPolygonF{box.bottomRight() - QPointF(s * 0.1, s * 0.1 + d),
                               box.bottomRight() - QPointF(s * 0.1, s * 0.1),
                               box.bottomRight() - QPointF(s * 0.1 + d, s * 0.1)});
      break;
    }
    case FormIcon::crop: {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      const double a = s * 0.26, b = s * 0.74;
      p.drawPolyline(QPolygonF{r.topLeft() + QPointF(a, s * 0.1), r.topLeft() + QPointF(a, b),
                               r.topLeft() + QPointF(s * 0.9, b)});
      p.drawPolyline(QPolygonF{r.topLeft() + QPointF(s * 0.1, a), r.topLeft() + QPointF(b, a),
                               r.topLeft() + QPointF(b, s * 0.9)});
      break;
    }
    case FormIcon::rotateLeft:
    case FormIcon::rotateRight:
      turnArrow(p, r, color, s, kind == FormIcon::rotateRight);
      break;
  }
  p.restore();
}

QIcon paintedIcon(int size, const std::function<void(QPainter&, const QRectF&)>& paint) {
  // The ratio is set before the painter opens, so paint works in logical units: size 24 gives 48
  // by 48 pixels but a rectangle of 24 by 24. A new pixmap's content is undefined, hence the
  // transparent fill.
  QPixmap pm(size * 2, size * 2);
  pm.setDevicePixelRatio(2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  paint(p, QRectF(0, 0, size, size));
  p.end();
  return QIcon(pm);
}

QIcon formIcon(FormIcon kind, QColor color, int size) {
  return paintedIcon(size, [&](QPainter& p, const QRectF& r) { paintFormIcon(p, kind, r, color); });
}

}  // namespace lumora::app

#include <QToolButton>

namespace lumora::app {

QToolButton* roundIconButton(FormIcon kind, QColor ground, int diameter, const QString& tooltip, const QString& name) {
  // Made without a parent: the caller owns it until a layout or parent takes it.
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setToolTip(tooltip);
  b->setCursor(Qt::PointingHandCursor);
  b->setFixedSize(diameter, diameter);
  const int icon = diameter * 11 / 20;
  b->setIcon(formIcon(kind, Qt::white, icon));
  b->setIconSize(QSize(icon, icon));
  // The border is present but transparent at rest, so focus only recolours it and nothing shifts.
  // Of equally specific rules the later wins, so the disabled rule stands last to override hover.
  // name() gives #rrggbb, which drops any alpha in ground.
  b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 2px solid transparent; border-radius: %2px; }"
                                  "QToolButton:hover { background: %3; }"
                                  "QToolButton:focus { border-color: rgba(255,255,255,200); }"
                                  "QToolButton:disabled { background: #b0bec5; }")
                       .arg(ground.name())
                       .arg(diameter / 2)
                       .arg(ground.darker(115).name()));
  return b;
}

}  // namespace lumora::app
