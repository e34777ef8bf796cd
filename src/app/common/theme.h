#pragma once
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QLinearGradient;
class QPainter;
class QRect;

namespace lumora {
class Context;
}

namespace lumora::app {

QColor themeColor(const Context& ctx);            // setting.color
QColor themeBackgroundColor(const Context& ctx);  // setting.color_background
// A font at one of the shared sizes (points as the system counts them, drawn as pixels).
QFont sizedFont(double size, bool bold = false);
// A label of plain text (record texts never read as markup) in a shared size, its colour on a clear ground.
QLabel* textLabel(const QString& text, double size, bool bold, const QColor& color, const QString& name = {});
// The one stylesheet every screen is styled by, made from the theme colours and shared sizes.
QString appStyleSheet(const Context& ctx);
// The body text font the root window hands down to every screen (setting_size.font_sedang).
QFont appFont(const Context& ctx);
// p.fillRect(rect, gradient) for a gradient that changes only from left to right (its start and stop on
// one row): the colours of one row are worked out once and copied down the others, rather than worked
// out again for every pixel of a whole window. Any other gradient or painter is filled as it is.
void fillAcross(QPainter& p, const QRect& rect, const QLinearGradient& gradient);

}  // namespace lumora::app
