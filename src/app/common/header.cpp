/*
 * Builds the application's title bars: each factory near the end fills a style, and the TitleBar
 * constructor turns it into a row of optional button, optional gap and title label. The background
 * is painted by hand as a path with its own radius per corner. What the title shows can depend on
 * the size of the top-level window, so once shown the bar watches that window and works the text
 * out again when it resizes or changes screen. A bar's button either leaves the page at once or
 * goes through closeFromBar, which chooses between leaving and asking whether to close the window.
 */
#include "app/common/header.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "app/common/dialogs.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/painted_button.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "common/context.h"

namespace lumora::app {

// Sizes are physical pixels, so the same 1000 x 800 is large at ratio 1 but not at ratio 2, where
// a side must reach 1920. A ratio between 1 and 2 is held to the 1000 limit, and one above 2 is
// not large whatever its size.
bool isLargeScreen(QSize px, double ratio) {
  bool side1000 = px.width() >= 1000 || px.height() >= 1000;
  bool side1920 = px.width() >= 1920 || px.height() >= 1920;
  if (ratio < 2) return side1000;
  // Compared with a tolerance because the ratio is a floating-point number that may miss 2 by a
  // rounding error.
  if (std::abs(ratio - 2.0) < 1e-9) return side1920;
  return false;
}

// The length is QString's count of UTF-16 units, so an emoji can count as two towards the 30.
QString cutTitle(const QString& title, bool largeScreen) {
  if (largeScreen || title.size() < 30) return title;
  return title.left(30) + "...";
}

// Qt gives window sizes in logical pixels, so they are multiplied by the ratio first: a window 800
// wide at 1.25 counts as 1000 and is large. A null widget answers false.
bool largeScreenOf(const QWidget* w) {
  const QWidget* win = w ? w->window() : nullptr;
  if (!win) return false;
  double ratio = win->devicePixelRatioF();
  QSize px(qRound(win->width() * ratio), qRound(win->height() * ratio));
  return isLargeScreen(px, ratio);
}

namespace {

// One line of text that ends in an ellipsis when it does not fit.
class ElidedLabel : public QWidget {
 public:
  ElidedLabel(const QFont& font, QWidget* parent = nullptr) : QWidget(parent) {
    setFont(font);
    // Expanding, together with the minimum width of 10 below, lets the layout squeeze the label
    // until the text is elided; a minimum taken from the text would force the whole window wider.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  void setText(const QString& t) {
    text_ = t;
    // The painted text may end in an ellipsis, so the tooltip carries the string as it was given.
    setToolTip(t);
    // The size hint is measured from the text, so the layout has to be told that it changed.
    updateGeometry();
    update();
  }
  QString text() const { return text_; }
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()}; }
  QSize minimumSizeHint() const override { return {10, fontMetrics().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::white);
    p.setFont(font());
    // Elided at paint time against the current width, so a resize needs no stored short form.
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text_, Qt::ElideRight, width()));
  }

 private:
  QString text_;
};

// The icon buttons of the bars (white) and of white cards: a cross that closes, an arrow that goes back.
class BarIconButton : public PaintedButton {
 public:
  BarIconButton(bool cross, int size, QColor color = Qt::white, QWidget* parent = nullptr)
      : PaintedButton(parent), cross_(cross), color_(color) {
    setObjectName(cross ? "closeButton" : "backButton");
    setToolTip(cross ? "Tutup" : "Kembali");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The 12 extra pixels leave 6 on every side of the icon for the hover circle and focus ring.
    // Size 24 gives a 36 pixel button; size 10 is raised to 16 and gives 28.
    int side = std::max(16, size) + 12;
    setFixedSize(side, side);
    icon_ = std::max(16, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor shade = color_;
    // The same circle serves hover and press, with the press more opaque (alpha 70 against 40).
    if (underMouse() || isDown()) {
      p.setPen(Qt::NoPen);
      shade.setAlpha(isDown() ? 70 : 40);
      p.setBrush(shade);
      p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) {
      // The keyboard's place: a ring in the icon's colour.
      p.setPen(QPen(color_, 2));
      shade.setAlpha(30);
      p.setBrush(shade);
      p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    // The shapes are drawn around the centre in proportions of the icon size: at 24 the cross
    // reaches 6.96 each way and the line is 2.67 wide, never thinner than 2.
    QPointF c = QRectF(rect()).center();
    double h = icon_ * 0.29;
    p.setPen(QPen(color_, std::max(2.0, icon_ / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (cross_) {
      p.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
      p.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
    } else {
      double a = icon_ * 0.33;
      p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
      // The tip lies at -a and both barbs run h back and h up or down from it, which makes 45
      // degree strokes whatever the size.
      p.drawPolyline(QPolygonF{c + QPointF(-a + h, -h), c + QPointF(-a, 0), c + QPointF(-a + h, h)});
    }
  }

 private:
  bool cross_;
  QColor color_;
  int icon_;
};

// Traces the outline clockwise from the top edge. In arcTo angles count anticlockwise from three
// o'clock, so each corner starts at its own angle and sweeps -90. A corner of radius 0 is left out
// as an arc and the two lines meet in a square corner.
QPainterPath cornerPath(const QRectF& r, const TitleBar::Corners& c) {
  // Limited to half the width and half the height so that two arcs on one side cannot overlap: a
  // radius of 30 on a bar 40 high becomes 20.
  auto clamp = [&](double v) { return std::min({v, r.width() / 2, r.height() / 2}); };
  double tl = clamp(c.topLeft), tr = clamp(c.topRight), bl = clamp(c.bottomLeft), br = clamp(c.bottomRight);
  QPainterPath path;
  path.moveTo(r.left() + tl, r.top());
  path.lineTo(r.right() - tr, r.top());
  if (tr > 0) path.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
  path.lineTo(r.right(), r.bottom() - br);
  if (br > 0) path.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
  path.lineTo(r.left() + bl, r.bottom());
  if (bl > 0) path.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
  path.lineTo(r.left(), r.top() + tl);
  if (tl > 0) path.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
  path.closeSubpath();
  return path;
}

bool insideDialog(QWidget* w) {
  // The walk starts at w itself, so a DialogHost passed in counts as inside.
  for (QWidget* p = w; p; p = p->parentWidget())
    if (qobject_cast<DialogHost*>(p)) return true;
  return false;
}

}  // namespace

// The colours are read from ctx once, here, and kept for painting. The bar stretches sideways but
// has a fixed height derived from the settings: a tinggi_bar of 25 gives 60 pixels.
TitleBar::TitleBar(const Context& ctx, const QString& title, Style style, QWidget* parent)
    : QWidget(parent), title_(title), style_(style), color_(themeColor(ctx)), colorBackground_(themeBackgroundColor(ctx)) {
  setObjectName("titleBar");
  backIconSize_ = ctx.setting_size.ikon;
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedHeight(static_cast<int>(std::lround(2 * ctx.setting_size.tinggi_bar + 10)));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(style_.padding);
  row->setSpacing(4);
  if (style_.button != Button::none) {
    auto* b = new BarIconButton(style_.button == Button::close, static_cast<int>(ctx.setting_size.ikon), Qt::white, this);
    // Close may have to ask first, so it goes through closeFromBar, while back calls Finish
    // directly. The bar is the context object of both connections, so they end with it.
    if (style_.button == Button::close)
      connect(b, &QAbstractButton::clicked, this, [this] { closeFromBar(this); });
    else
      connect(b, &QAbstractButton::clicked, this, [this] { Finish(this); });
    row->addWidget(b, 0, Qt::AlignVCenter);
  }
  if (style_.gapBeforeTitle) row->addWidget(Margin(20), 0, Qt::AlignVCenter);
  QFont font = sizedFont(style_.fontSize, true);
  if (style_.wrap) {
    auto* l = new QLabel(title_);
    // Plain text keeps a title that contains markup characters from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(font);
    l->setStyleSheet("color: white; background: transparent;");
    titleLabel_ = l;
  } else {
    // Starts empty; refreshTitle at the end of the constructor gives it its text.
    titleLabel_ = new ElidedLabel(font);
  }
  titleLabel_->setObjectName("barTitle");
  titleLabel_->setContentsMargins(0, 0, 0, 0);
  row->addSpacing(style_.button == Button::none ? 0 : 4);
  row->addWidget(titleLabel_, 1, Qt::AlignVCenter);
  // At this point the bar may not be in its final window yet, so this text is provisional and
  // showEvent works it out again.
  refreshTitle();
}

// Does nothing when the bar already has a button. Since the style is updated before the button is
// made, a second call adds no second arrow.
void TitleBar::showBackButton() {
  if (style_.button != Button::none) return;
  style_.button = Button::back;
  auto* b = new BarIconButton(false, static_cast<int>(backIconSize_), Qt::white, this);
  connect(b, &QAbstractButton::clicked, this, [this] { Finish(this); });
  // Relies on the constructor having installed a QHBoxLayout; giving the bar another kind of
  // layout would break this cast.
  auto* row = static_cast<QHBoxLayout*>(layout());
  // Index 0 puts the arrow before whatever the constructor added, gap included, and the 4 pixel
  // space then goes in right behind it.
  row->insertWidget(0, b, 0, Qt::AlignVCenter);
  row->insertSpacing(1, 4);
}

// Not cached: the answer follows the window's size and pixel ratio at the moment of the call.
QString TitleBar::shownTitle() const { return style_.cutLongTitle ? cutTitle(title_, largeScreenOf(this)) : title_; }

void TitleBar::refreshTitle() {
  // The cast fails for a wrapped title, which is a QLabel; that one keeps the full text from the
  // constructor, so the cut does not reach it.
  if (auto* l = dynamic_cast<ElidedLabel*>(titleLabel_)) l->setText(shownTitle());
}

// The final top-level window is known once the bar is shown, and may differ at the next showing if
// the bar was moved, so the event filter is shifted from the old window to the new one. watched_
// is a QPointer and turns null by itself when the old window is destroyed.
void TitleBar::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  QWidget* win = window();
  if (win != watched_) {
    if (watched_) watched_->removeEventFilter(this);
    watched_ = win;
    // A bar that is its own window installs no filter on itself.
    if (win != this) win->installEventFilter(this);
  }
  refreshTitle();
}

bool TitleBar::eventFilter(QObject* o, QEvent* e) {
  // Both events can change the large-screen answer, one through the size and the other through the
  // pixel ratio. The event is then passed on, not consumed.
  if (o == watched_ && (e->type() == QEvent::Resize || e->type() == QEvent::ScreenChangeInternal)) refreshTitle();
  return QWidget::eventFilter(o, e);
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF r = rect();
  QPainterPath path = cornerPath(r, style_.corners);
  if (style_.ground == Ground::gradient) {
    // Runs horizontally, from the background colour at the left edge to the theme colour at the
    // right.
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0.0, colorBackground_);
    g.setColorAt(1.0, color_);
    g.setSpread(QGradient::ReflectSpread);
    p.fillPath(path, g);
  } else {
    p.fillPath(path, color_);
  }
}

namespace {

// Leaves the button at none and the title uncut and unwrapped; a factory that wants otherwise
// changes the result before building the bar.
TitleBar::Style themed(const Context& ctx, TitleBar::Corners corners, QMargins padding, double font) {
  TitleBar::Style s;
  s.ground = TitleBar::Ground::theme;
  s.corners = corners;
  s.padding = padding;
  s.fontSize = font;
  (void)ctx;
  return s;
}

TitleBar::Style gradient(TitleBar::Corners corners, double font) {
  TitleBar::Style s;
  s.ground = TitleBar::Ground::gradient;
  s.corners = corners;
  s.padding = {20, 20, 20, 0};
  s.fontSize = font;
  return s;
}

}  // namespace

TitleBar* ColorBarr(const Context& ctx, const QString& title) {
  // Corners are listed top left, top right, bottom left, bottom right, so this rounds the two
  // lower ones by 30.
  auto s = themed(ctx, {0, 0, 30, 30}, {20, 10, 20, 0}, ctx.setting_size.font_besar);
  s.button = TitleBar::Button::close;
  s.cutLongTitle = true;
  auto* bar = new TitleBar(ctx, title, s);
  // Replaces the general name "titleBar" set by the constructor, so a lookup or style rule by
  // object name must use the factory's name; the other factories do the same.
  bar->setObjectName("ColorBarr");
  return bar;
}

TitleBar* ColorBarr1(const Context& ctx) {
  auto s = gradient({}, ctx.setting_size.font_besar);
  s.button = TitleBar::Button::back;
  auto* bar = new TitleBar(ctx, "Transaksi Lainnya", s);
  bar->setObjectName("ColorBarr1");
  return bar;
}

TitleBar* ColorBarr3(const Context& ctx, const QString& title) {
  // Rounds the right side alone: 15 at the top and 30 at the bottom.
  auto* bar = new TitleBar(ctx, title, themed(ctx, {0, 15, 0, 30}, {20, 15, 20, 0}, ctx.setting_size.font_sedang));
  bar->setObjectName("ColorBarr3");
  return bar;
}

TitleBar* ColorBarr4(const Context& ctx, const QString& title) {
  auto* bar = new TitleBar(ctx, title, themed(ctx, {0, 15, 0, 0}, {20, 10, 20, 0}, ctx.setting_size.font_besar));
  bar->setObjectName("ColorBarr4");
  return bar;
}

TitleBar* ColorBarrhideback(const Context& ctx, const QString& title) {
  auto s = gradient({15, 15, 30, 30}, ctx.setting_size.font_besar);
  s.wrap = true;
  s.gapBeforeTitle = true;
  auto* bar = new TitleBar(ctx, title, s);
  bar->setObjectName("ColorBarrhideback");
  return bar;
}

TitleBar* ColorBarrhideback1(const Context& ctx) {
  auto s = gradient({}, ctx.setting_size.font_besar);
  s.gapBeforeTitle = true;
  auto* bar = new TitleBar(ctx, "Laporan", s);
  bar->setObjectName("ColorBarrhideback1");
  return bar;
}

// Returns a box without a parent, which the caller must place or delete; child is taken over by
// the layout. A null child still leaves the 20 pixel space under the logo.
QWidget* HeaderScreen(QWidget* child) {
  auto* box = new QWidget;
  box->setObjectName("HeaderScreen");
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ImageSmart(120), 0, Qt::AlignHCenter);
  auto* below = new QWidget;
  auto* bl = new QVBoxLayout(below);
  bl->setContentsMargins(0, 20, 0, 0);
  if (child) bl->addWidget(child);
  col->addWidget(below);
  return box;
}

QAbstractButton* barIconButton(bool cross, int size, QColor color, QWidget* parent) {
  return new BarIconButton(cross, size, color, parent);
}

// Inside a dialog, or where the navigator can pop, there is something to go back to and Finish
// handles it. Otherwise this is the last page and leaving it would mean leaving the application,
// so the user is asked first. A null bar is ignored.
void closeFromBar(QWidget* bar) {
  if (!bar) return;
  Navigator* nav = navigatorOf(bar);
  if (insideDialog(bar) || (nav && nav->canPop())) {
    Finish(bar);
    return;
  }
  // Looked up before the question is shown, so the answer's callback works from the window and
  // does not touch the bar.
  QWidget* window = bar->window();
  showAlertDialogProses(bar, "Yakin Untuk Menutup Aplikasi ?", [window] {
    popDialog(window);
    window->close();
  });
}

}  // namespace lumora::app
