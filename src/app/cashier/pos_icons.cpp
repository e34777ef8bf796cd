/*
 * Draws the cashier's icons with QPainter and wraps them for use in widgets. Control runs one way:
 * posIconButton calls posIcon, which calls posImage, which opens a painter on a transparent image
 * and hands it to drawIcon. Shapes are given on a grid of 24 by 24 units and scaled to the asked
 * size, so one drawing serves every size. Nothing is cached: each call draws the icon anew.
 */
#include "app/cashier/pos_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace lumora::app {
namespace {

// Draws one icon into a square of side s at the painter's origin. Coordinates and line width scale
// together: at s = 48 the grid point (12, 12) lands on (24, 24) and the pen, two grid units wide,
// is 4. The brush starts empty, so shapes are outlines unless a case sets one. There is no default
// case: a new PosIcon without its own case gives a blank image.
void drawIcon(QPainter& p, PosIcon icon, QColor color, double s) {
  QPen pen(color, s / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  auto pt = [s](double x, double y) { return QPointF(x * s / 24, y * s / 24); };
  auto rect = [s](double x, double y, double w, double h) { return QRectF(x * s / 24, y * s / 24, w * s / 24, h * s / 24); };
  switch (icon) {
    case PosIcon::back:
      p.drawLine(pt(20, 12), pt(5, 12));
      p.drawPolyline(QPolygonF({pt(11, 5), pt(4, 12), pt(11, 19)}));
      break;
    case PosIcon::print:
      p.drawRect(rect(7, 3, 10, 5));
      p.drawRoundedRect(rect(3, 8, 18, 9), s / 24, s / 24);
      // The sheet is filled so that it covers the printer's lower edge at y = 17, which would
      // otherwise run across it.
      p.setBrush(Qt::white);
      p.drawRect(rect(7, 14, 10, 7));
      break;
    case PosIcon::barcode:
      for (double x : {3.0, 6.0, 8.0, 11.0, 14.0, 16.0, 19.0, 21.0}) p.drawLine(pt(x, 5), pt(x, 19));
      break;
    case PosIcon::save:
      p.drawRoundedRect(rect(4, 4, 16, 16), s / 24, s / 24);
      p.drawRect(rect(8, 4, 8, 5));
      p.drawEllipse(pt(12, 15), s / 9, s / 9);
      break;
    case PosIcon::menu:
      for (double y : {6.0, 12.0, 18.0}) p.drawLine(pt(4, y), pt(20, y));
      break;
    case PosIcon::plus:
      p.drawLine(pt(12, 5), pt(12, 19));
      p.drawLine(pt(5, 12), pt(19, 12));
      break;
    case PosIcon::minus:
      p.drawLine(pt(5, 12), pt(19, 12));
      break;
    case PosIcon::remove:
      p.drawLine(pt(4, 6), pt(20, 6));
      p.drawLine(pt(9, 6), pt(10, 3));
      p.drawLine(pt(10, 3), pt(14, 3));
      p.drawLine(pt(14, 3), pt(15, 6));
      p.drawPolygon(QPolygonF({pt(6, 6), pt(7, 21), pt(17, 21), pt(18, 6)}));
      p.drawLine(pt(10, 10), pt(10, 17));
      p.drawLine(pt(14, 10), pt(14, 17));
      break;
    case PosIcon::more:
      p.setBrush(color);
      p.drawEllipse(rect(2, 2, 20, 20));
      p.setPen(QPen(Qt::white, s / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({pt(7, 10), pt(12, 15), pt(17, 10)}));
      break;
    case PosIcon::arrowDown:
      p.drawPolyline(QPolygonF({pt(6, 9), pt(12, 15), pt(18, 9)}));
      break;
    case PosIcon::listKinds:
      for (double y : {6.0, 12.0, 18.0}) {
        // With a round-capped pen a single point comes out as a dot of the pen's width.
        p.drawPoint(pt(5, y));
        p.drawLine(pt(9, y), pt(20, y));
      }
      break;
    case PosIcon::clear:
      p.drawLine(pt(6, 6), pt(18, 18));
      p.drawLine(pt(6, 18), pt(18, 6));
      break;
    case PosIcon::moneyOff:
    case PosIcon::money:
      p.drawRoundedRect(rect(2, 6, 20, 12), s / 24, s / 24);
      p.drawEllipse(pt(12, 12), s / 8, s / 8);
      if (icon == PosIcon::moneyOff) p.drawLine(pt(3, 3), pt(21, 21));
      break;
    case PosIcon::dollar: {
      QFont f = p.font();
      f.setPixelSize(static_cast<int>(s * 0.85));
      f.setBold(true);
      p.setFont(f);
      p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, "$");
      break;
    }
    case PosIcon::percent:
      p.drawLine(pt(18, 5), pt(6, 19));
      p.drawEllipse(pt(7.5, 7.5), s / 10, s / 10);
      p.drawEllipse(pt(16.5, 16.5), s / 10, s / 10);
      break;
    case PosIcon::truck:
      p.drawRect(rect(2, 6, 12, 10));
      p.drawPolyline(QPolygonF({pt(14, 9), pt(19, 9), pt(22, 13), pt(22, 16), pt(14, 16)}));
      // Filled wheels hide the part of the body's bottom line at y = 16 that they overlap: their
      // tops reach y = 15.6.
      p.setBrush(Qt::white);
      p.drawEllipse(pt(6.5, 18), s / 10, s / 10);
      p.drawEllipse(pt(17.5, 18), s / 10, s / 10);
      break;
    case PosIcon::bookmark:
      p.drawPolygon(QPolygonF({pt(6, 3), pt(18, 3), pt(18, 21), pt(12, 16), pt(6, 21)}));
      break;
    case PosIcon::person:
      p.drawEllipse(pt(12, 8), s / 6, s / 6);
      // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. Only the upper
      // half of the ellipse is drawn, y 14 to 21; the lower half would leave the grid.
      p.drawArc(rect(4, 14, 16, 14), 0, 180 * 16);
      break;
    case PosIcon::folderOpen:
      p.drawPolyline(QPolygonF({pt(3, 19), pt(3, 5), pt(9, 5), pt(11, 7), pt(19, 7), pt(19, 10)}));
      p.drawPolygon(QPolygonF({pt(3, 19), pt(6, 10), pt(22, 10), pt(19, 19)}));
      break;
    case PosIcon::cloudDownload: {
      QPainterPath cloud;
      cloud.moveTo(pt(7, 17));
      cloud.cubicTo(pt(1, 17), pt(2, 9), pt(7, 10));
      cloud.cubicTo(pt(8, 4), pt(16, 4), pt(17, 9));
      cloud.cubicTo(pt(23, 9), pt(23, 17), pt(17, 17));
      p.drawPath(cloud);
      p.drawLine(pt(12, 11), pt(12, 21));
      p.drawPolyline(QPolygonF({pt(9, 18), pt(12, 21), pt(15, 18)}));
      break;
    }
    case PosIcon::edit:
      p.drawPolygon(QPolygonF({pt(4, 20), pt(5, 15), pt(16, 4), pt(20, 8), pt(9, 19)}));
      break;
    case PosIcon::produk:
      p.drawPolygon(QPolygonF({pt(3, 7), pt(12, 3), pt(21, 7), pt(21, 17), pt(12, 21), pt(3, 17)}));
      p.drawPolyline(QPolygonF({pt(3, 7), pt(12, 11), pt(21, 7)}));
      p.drawLine(pt(12, 11), pt(12, 21));
      break;
    case PosIcon::cafe:
      p.drawPolygon(QPolygonF({pt(4, 8), pt(17, 8), pt(16, 19), pt(5, 19)}));
      // From six o'clock half a turn counter-clockwise: the right half, as the cup's handle. The
      // small arcs above the cup start at twelve o'clock and so give left halves.
      p.drawArc(rect(14, 10, 7, 6), -90 * 16, 180 * 16);
      p.drawLine(pt(3, 21), pt(18, 21));
      for (double x : {8.0, 11.0, 14.0}) p.drawArc(rect(x - 1, 2, 2, 4), 90 * 16, 180 * 16);
      break;
    case PosIcon::klinik:
      p.drawRoundedRect(rect(3, 3, 18, 18), s / 8, s / 8);
      p.setBrush(color);
      p.drawRect(rect(10, 6, 4, 12));
      p.drawRect(rect(6, 10, 12, 4));
      break;
  }
}

}  // namespace

QImage posImage(PosIcon icon, QColor color, int size) {
  const double dpr = 2;
  QImage img(QSize(size, size) * dpr, QImage::Format_ARGB32_Premultiplied);
  // The image holds twice the pixels each way, 48 by 48 for size 24, yet the painter works in
  // logical units of size by size. The ratio must be set before the painter is opened.
  img.setDevicePixelRatio(dpr);
  // A new QImage holds undefined pixels.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  drawIcon(p, icon, color, size);
  return img;
}

QIcon posIcon(PosIcon icon, QColor color, int size) { return QIcon(QPixmap::fromImage(posImage(icon, color, size))); }

QToolButton* posIconButton(PosIcon icon, QColor color, int size, const QString& tooltip, const QString& objectName) {
  auto* b = new QToolButton;
  b->setObjectName(objectName);
  b->setToolTip(tooltip);
  b->setAccessibleName(tooltip);
  b->setIcon(posIcon(icon, color, size));
  // The same size as the drawing, since QIcon does not enlarge a pixmap beyond its own size.
  b->setIconSize(QSize(size, size));
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet("QToolButton { border: none; background: transparent; padding: 4px; border-radius: 6px; }"
                   "QToolButton:hover { background: rgba(255,255,255,40); }");
  return b;
}

}  // namespace lumora::app
