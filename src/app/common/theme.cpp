/*
 * Turns the settings in Context into colours, fonts and the application's stylesheet, and fills
 * rectangles with gradients at little cost. The settings are read at each call, so a change shows
 * only in what is asked for afterwards; fonts and sheets already handed out keep the old values.
 */
#include "app/common/theme.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "common/context.h"

namespace lumora::app {

QColor themeColor(const Context& ctx) { return QColor::fromRgba(ctx.setting.color); }
QColor themeBackgroundColor(const Context& ctx) { return QColor::fromRgba(ctx.setting.color_background); }

QFont sizedFont(double size, bool bold) {
  QFont f = QApplication::font();
  // Rounds to whole pixels, 13.6 to 14, and keeps at least 1, since Qt refuses a pixel size of 0
  // or less.
  f.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  f.setBold(bold);
  return f;
}

void fillAcross(QPainter& p, const QRect& rect, const QLinearGradient& gradient) {
  // Copying one row is right only if all rows are alike and the stretching doesn't blend pixels,
  // so anything else takes the ordinary fill.
  const bool acrossOnly = gradient.start().y() == gradient.finalStop().y() &&
                          gradient.coordinateMode() == QGradient::LogicalMode && p.transform().isIdentity() &&
                          !p.testRenderHint(QPainter::SmoothPixmapTransform) && rect.height() > 1;
  if (!acrossOnly || rect.isEmpty()) {
    p.fillRect(rect, gradient);
    return;
  }
  // The row at the rect's top, in the painter's own coordinates; drawn stretched, each row is that row.
  QImage row(rect.width(), 1, QImage::Format_ARGB32_Premultiplied);
  row.fill(Qt::transparent);
  {
    QPainter r(&row);
    // Moves the rect's corner to the image's origin: with left at 30, the gradient's colour at x =
    // 30 lands in pixel 0.
    r.translate(-rect.left(), -rect.top());
    r.fillRect(rect, gradient);
  }
  p.drawImage(rect, row);
}

QLabel* textLabel(const QString& text, double size, bool bold, const QColor& color, const QString& name) {
  auto* l = new QLabel(text);
  if (!name.isEmpty()) l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setFont(sizedFont(size, bold));
  l->setStyleSheet("color: " + color.name() + "; background: transparent;");
  return l;
}

QString appStyleSheet(const Context& ctx) {
  QString main = themeColor(ctx).name();
  // No font rule here: a stylesheet font would override every font a screen sets on purpose.
  return QStringLiteral(
             "QPushButton#primaryButton { background: %1; color: white; border: none; border-radius: 6px;"
             " padding: 6px 16px; font-weight: bold; }"
             "QPushButton#primaryButton:pressed { background: %2; }"
             "QLabel#toastText { color: white; }")
      .arg(main, themeColor(ctx).darker(120).name());
}

QFont appFont(const Context& ctx) { return sizedFont(ctx.setting_size.font_sedang); }

}  // namespace lumora::app
