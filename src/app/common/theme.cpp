#include "app/common/theme.h"

#include <QApplication>

#include "common/context.h"

namespace lumora::app {

QColor themeColor(const Context& ctx) { return QColor::fromRgba(ctx.setting.color); }
QColor themeBackgroundColor(const Context& ctx) { return QColor::fromRgba(ctx.setting.color_background); }

QFont sizedFont(double size, bool bold) {
  QFont f = QApplication::font();
  f.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  f.setBold(bold);
  return f;
}

QString appStyleSheet(const Context& ctx) {
  const auto& s = ctx.setting_size;
  QString main = themeColor(ctx).name();
  return QStringLiteral(
             "QWidget { font-size: %1px; }"
             "QPushButton#primaryButton { background: %2; color: white; border: none; border-radius: 6px;"
             " padding: 6px 16px; font-weight: bold; }"
             "QPushButton#primaryButton:pressed { background: %3; }"
             "QLabel#toastText { color: white; }")
      .arg(static_cast<int>(s.font_sedang + 0.5))
      .arg(main, themeColor(ctx).darker(120).name());
}

}  // namespace lumora::app
