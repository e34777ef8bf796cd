/*
 * Paints a push button straight from a fixed set of colours and sizes: ground, then border, then
 * label. QPushButton still keeps the pressed and focus states, and each repaint reads them afresh.
 */
#include "app/common/sheetless_button.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace lumora::app {

SheetlessButton::SheetlessButton(const QString& text, const Look& look, QWidget* parent)
    : QPushButton(text, parent), look_(look) {}

void SheetlessButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = rect();
  const qreal radius = std::min({look_.radius, box.width() / 2, box.height() / 2});
  // Held down outranks the mouse over it, as the later rule of a sheet does.
  const QColor ground = isDown() ? look_.pressed : underMouse() ? look_.hover : look_.ground;
  if (ground.alpha() > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(box, radius, radius);
  }
  const QColor border = hasFocus() ? look_.focusBorder : look_.border;
  if (look_.borderWidth > 0 && border.alpha() > 0) {
    // A pen straddles its path, so the path runs half the border's width inside the edge: width 2
    // and radius 8 give an inset of 1 and a radius of 7.
    const qreal half = look_.borderWidth / 2.0;
    p.setPen(QPen(border, look_.borderWidth));
    p.setBrush(Qt::NoBrush);
    const qreal inner = std::max<qreal>(0, radius - half);
    p.drawRoundedRect(box.adjusted(half, half, -half, -half), inner, inner);
  }
  p.setPen(look_.text);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

}  // namespace lumora::app
