/*
 * Gives the shell's screens their shared clickable and painted pieces. TapArea turns a left click
 * or a key press into one stored callback and draws the focus ring. setShellIcon does the work for
 * shellIcon, and both depend on a one-time look for the icon font. FigureCard and GradientBox
 * paint themselves from values held as members, GradientBox through cornerPath. The free functions
 * at the end run a callback under the error guard and read text out of a menu entry.
 */
#include "app/shell/shell_support.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "app/common/guard.h"
#include "app/common/images.h"
#include "common/context.h"
#include "layout/layout_records.h"

namespace lumora::app {
namespace {

// The answer is taken at the first call and kept for the whole run, so the icon font must be
// registered with QFontDatabase before the first icon is made.
bool iconFontAvailable() {
  static const bool available = QFontDatabase::families().contains("Material Icons");
  return available;
}

}  // namespace

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

// Acts on the release, so dragging off the widget before letting go cancels the tap. An empty
// callback makes the area inert.
void TapArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
}

void TapArea::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && onTap_) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TapArea::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  if (!hasFocus()) return;
  // Where the keyboard is: a ring that shows on the dark sidebar and on light cards alike.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half of the 2 px pen falls outside the path, so an inset of 1.5 leaves the ring 0.5 px inside
  // the widget's edge, unclipped.
  const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  p.setBrush(QColor(255, 255, 255, 40));
  p.setPen(QPen(QColor(255, 255, 255, 230), 2));
  p.drawRoundedRect(r, 8, 8);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x02, 0x56, 0xb1), 1));
  p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 6, 6);
}

// Runs clockwise from the top edge and rounds each corner with a quadratic curve whose control
// point is the corner itself; radius 0 shrinks the curve to that point. Radii are not limited
// here: two on one side must add up to no more than its length, or the edge runs backwards, as 30
// and 30 would on a side of 50.
QPainterPath cornerPath(const QRectF& r, double tl, double tr, double br, double bl) {
  QPainterPath path;
  path.moveTo(r.left() + tl, r.top());
  path.lineTo(r.right() - tr, r.top());
  path.quadTo(r.topRight(), QPointF(r.right(), r.top() + tr));
  path.lineTo(r.right(), r.bottom() - br);
  path.quadTo(r.bottomRight(), QPointF(r.right() - br, r.bottom()));
  path.lineTo(r.left() + bl, r.bottom());
  path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bl));
  path.lineTo(r.left(), r.top() + tl);
  path.quadTo(r.topLeft(), QPointF(r.left() + tl, r.top()));
  path.closeSubpath();
  return path;
}

void setShellIcon(QLabel* label, const QString& name, int size, QColor color) {
  QFont f(iconFontAvailable() ? "Material Icons" : label->font().family());
  f.setPixelSize(size);
  label->setFont(f);
  // Without the icon font the name would show as a word: a plain dot stands in.
  label->setText(iconFontAvailable() ? name : QString(QChar(0x2022)));
  label->setAlignment(Qt::AlignCenter);
  label->setFixedSize(size + 4, size + 4);
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
  label->setProperty("icon", name);
}

QLabel* shellIcon(const QString& name, int size, QColor color) {
  auto* l = new QLabel;
  l->setObjectName("icon_" + name);
  setShellIcon(l, name, size, color);
  return l;
}

PictureView* hostPicture(const Context& ctx, const QString& path, int width, int height, bool round) {
  auto* view = ImageUrl(QString::fromStdString(ctx.options().imageHost) + path, width, height, round ? "bulat" : "");
  view->setFailurePicture(":/images/gambar.png");
  return view;
}

// Wraps a number outside 1..9 back into the range: 10 gives 1, 0 gives 9 and -1 gives 8. The inner
// + 9 is needed because % keeps the sign of a negative left side. paintEvent relies on the range
// when it indexes its table with number_ - 1.
FigureCard::FigureCard(int number, double radius, QWidget* parent)
    : QWidget(parent), number_(((number - 1) % 9 + 9) % 9 + 1), radius_(radius) {
  setAttribute(Qt::WA_TranslucentBackground);
  setProperty("background", QStringLiteral("assets/images/slider%1.png").arg(number_));
}

void FigureCard::paintEvent(QPaintEvent*) {
  // The nine grounds of the figure tiles, deep enough for white text.
  static const QRgb kGrounds[9][2] = {{0xff1e3c72, 0xff2a5298}, {0xff11998e, 0xff0b7a55}, {0xffc0392b, 0xff8e2a4f},
                                      {0xff6a3093, 0xff8e44ad}, {0xffd35400, 0xffb9770e}, {0xff0f2027, 0xff2c5364},
                                      {0xff005c97, 0xff363795}, {0xff3a6073, 0xff16222a}, {0xff7b4397, 0xffdc2430}};
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(rect().topLeft(), rect().bottomRight());
  g.setColorAt(0, QColor::fromRgba(kGrounds[number_ - 1][0]));
  g.setColorAt(1, QColor::fromRgba(kGrounds[number_ - 1][1]));
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), radius_, radius_);
  p.fillPath(path, g);
  // A soft ring in a corner, as the pictures of the tiles have.
  p.setClipPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 28));
  // The circle reaches past the card, so the clip set above must hold it in: at height 100 its
  // centre is at y 10 with radius 70, which puts its top at -60.
  p.drawEllipse(QPointF(width() * 0.85, height() * 0.1), height() * 0.7, height() * 0.7);
}

GradientBox::GradientBox(QColor from, QColor to, QWidget* parent) : QWidget(parent), from_(from), to_(to) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void GradientBox::setCorners(double topLeft, double topRight, double bottomRight, double bottomLeft) {
  tl_ = topLeft;
  tr_ = topRight;
  br_ = bottomRight;
  bl_ = bottomLeft;
  update();
}

void GradientBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(QPointF(0, 0), QPointF(width(), 0));
  g.setColorAt(0, from_);
  g.setColorAt(1, to_);
  p.fillPath(cornerPath(rect(), tl_, tr_, br_, bl_), g);
}

void guardedTap(Context& ctx, const char* where, const std::function<void()>& fn) { guarded(ctx, where, fn); }

QString entryText(const nlohmann::ordered_json& entry, const char* key) {
  // Both checks come first because operator[] on a const json object needs the key to be there. A
  // missing key and a non-object entry both read as empty text.
  if (!entry.is_object() || !entry.contains(key)) return {};
  return QString::fromStdString(layout::textOf(entry[key]));
}

}  // namespace lumora::app
