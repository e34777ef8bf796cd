/*
 * Draws and builds the pieces the cashier panes share: bars, badged rows, labels, pictures, menus
 * and dialogs. The widgets that place things themselves, StillHolder and BadgedCard, do so in
 * resizeEvent, since no layout manages the child or the badges. Text and money helpers turn row
 * values into whole currency text and hand it to plain-text labels. Menus and dialogs return while
 * they are still open, so a choice comes back later through the callback handed in.
 */
#include "app/cashier/pos_widgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "app/cashier/pos_icons.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/images.h"
#include "app/common/laid_out_label.h"
#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/common/theme.h"
#include "common/context.h"
#include "common/money.h"
#include "sales/row_values.h"

namespace lumora::app {

RoundedBar::RoundedBar(QColor color, double topLeft, double topRight, double bottomRight, double bottomLeft,
                       QWidget* parent)
    : QWidget(parent), color_(color), tl_(topLeft), tr_(topRight), br_(bottomRight), bl_(bottomLeft) {}

// The path runs clockwise from the end of the top left curve. Each corner is one quadratic curve
// whose control point is the corner itself, starting and ending one radius away from it. A radius
// of 0 makes the curve's ends meet at the corner, which gives a square corner.
void RoundedBar::drawBar(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect();
  QPainterPath path;
  path.moveTo(r.left() + tl_, r.top());
  path.lineTo(r.right() - tr_, r.top());
  path.quadTo(r.right(), r.top(), r.right(), r.top() + tr_);
  path.lineTo(r.right(), r.bottom() - br_);
  path.quadTo(r.right(), r.bottom(), r.right() - br_, r.bottom());
  path.lineTo(r.left() + bl_, r.bottom());
  path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bl_);
  path.lineTo(r.left(), r.top() + tl_);
  path.quadTo(r.left(), r.top(), r.left() + tl_, r.top());
  p.fillPath(path, color_);
}

void RoundedBar::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // The button on the bar repaints the bar beneath it at each press and release: the bar is drawn once
  // for its size and colour and copied, not filled as a path across its whole width each time.
  const QString key = QStringLiteral("roundedBar:%1x%2:%3:%4,%5,%6,%7")
                          .arg(width())
                          .arg(height())
                          .arg(color_.rgba())
                          .arg(tl_)
                          .arg(tr_)
                          .arg(br_)
                          .arg(bl_);
  // The key has to name everything drawBar reads: size, colour and the four radii. A property
  // added to the drawing but not to the key would let bars that differ share one kept picture.
  paintKept(p, key, size(), false, [this](QPainter& g) { drawBar(g); }, e->region());
}

BadgedCard::BadgedCard(QWidget* parent) : QWidget(parent) {
  setObjectName("cartRow");
  card_ = new Card(20, Qt::white, true);
  card_->setObjectName("cartRowCard");
  card_->setPadding({12, 14, 10, 14});
  auto* outer = new QVBoxLayout(this);
  // The margin of 5 leaves a rim around the card. Badges are placed against the widget's edge and
  // not the card's, so one with no inset hangs 5 pixels outside the card on both sides of its
  // corner.
  outer->setContentsMargins(5, 5, 5, 5);
  outer->addWidget(card_);
}

// The size policy is copied once, here, so that the layout around treats the holder as it would
// the child. A policy the child is given later does not reach the holder. child must not be null.
StillHolder::StillHolder(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  setSizePolicy(child->sizePolicy());
  child->setParent(this);
}

void StillHolder::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  child_->setGeometry(rect());
}

// The cast is unchecked, so it relies on Card laying out its content in a QVBoxLayout.
QVBoxLayout* BadgedCard::content() { return static_cast<QVBoxLayout*>(card_->layout()); }

// This only records the badge and lifts it above the card; resizeEvent gives it its size and
// place. Add badges before the row is laid out, as a later one waits for the next resize.
void BadgedCard::addBadge(QWidget* w, Corner corner, QPoint inset) {
  w->setParent(this);
  badges_.push_back({w, corner, inset});
  w->raise();
}

void BadgedCard::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  for (auto& b : badges_) {
    b.w->adjustSize();
    QSize s = b.w->size();
    // A badge stays at least 20 pixels narrower than the row: in a row 300 wide it gets 280 at
    // most. The size is read again afterwards because the right-hand corners are reckoned from it.
    if (s.width() > width() - 20) {
      b.w->setFixedWidth(width() - 20);
      s = b.w->size();
    }
    QPoint at;
    switch (b.corner) {
      case Corner::topLeft: at = QPoint(0, 0) + b.inset; break;
      // Insets count inwards from the named corner. In a row 300 wide, a badge 60 wide with inset
      // (4, 2) lands at x = 300 - 60 - 4 = 236, y = 2.
      case Corner::topRight: at = QPoint(width() - s.width() - b.inset.x(), b.inset.y()); break;
      case Corner::bottomRight: at = QPoint(width() - s.width() - b.inset.x(), height() - s.height() - b.inset.y()); break;
    }
    b.w->move(at);
  }
}

// The total is the one stored in the line, not the product of the other two values, so the text
// shows what the row holds.
QString quantityLine(const nlohmann::ordered_json& line) {
  return QString::fromStdString(sales::asText(sales::field(line, "jumlah"))) + " x " +
         rupiahText(static_cast<double>(sales::asInt(sales::field(line, "harga")))) + " = " +
         rupiahText(static_cast<double>(sales::asInt(sales::field(line, "total"))));
}

QString rupiahText(double amount) { return QString::fromStdString(rupiah(amount)); }

double wholeAmount(const nlohmann::ordered_json& v) { return static_cast<double>(sales::asInt(v)); }

QLabel* boldLabel(const QString& text, QColor color, double size, const QString& objectName, bool wrap) {
  // Cart lines and totals change their texts at every tap: kept laid out between the changes.
  auto* l = new LaidOutLabel(text);
  l->setObjectName(objectName);
  // Plain text keeps a name that contains markup characters from being read as rich text.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(wrap);
  l->setFont(sizedFont(size, true));
  l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
  return l;
}

// The ground should be opaque, because Qt can skip the widgets beneath only when the fill covers
// them completely.
void paintOwnGround(QLabel* label, QColor ground) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, ground);
  label->setPalette(pal);
  label->setAutoFillBackground(true);
}

void dropRows(std::vector<QWidget*>& rows) {
  for (QWidget* r : rows) {
    r->hide();
    r->deleteLater();
  }
  // The pointers go at once, ahead of the deferred deletion, so a rebuild can fill the list again
  // without meeting widgets that are about to disappear.
  rows.clear();
}

void takeKeyboard(QWidget* page) {
  // The visibility check matters for the second, delayed run: a page that was switched away in the
  // meantime must not pull the focus back.
  auto take = [self = QPointer<QWidget>(page)] {
    if (!self || !self->isVisible()) return;
    QWidget* focus = self->window()->focusWidget();
    if (!focus || !self->isAncestorOf(focus)) self->setFocus(Qt::OtherFocusReason);
  };
  take();
  QTimer::singleShot(0, page, take);
}

QLabel* badge(const QString& text, QColor ground, QColor textColor, double fontSize, const QString& objectName) {
  auto* l = new QLabel(text);
  l->setObjectName(objectName);
  l->setTextFormat(Qt::PlainText);
  l->setMinimumSize(14, 14);
  l->setAlignment(Qt::AlignCenter);
  QFont f = l->font();
  // Rounds to the nearest pixel with a floor of 9: 10.5 becomes 11, while 7.2 rounds to 7 and is
  // raised to 9.
  f.setPixelSize(std::max(9, static_cast<int>(fontSize + 0.5)));
  f.setBold(true);
  l->setFont(f);
  // The rule is bound to the object name, so objectName must be a non-empty, valid style sheet id.
  // HexArgb keeps the alpha of a translucent ground.
  l->setStyleSheet(QStringLiteral("QLabel#%1 { background: %2; color: %3; border-radius: 6px; padding: 2px 6px; }")
                       .arg(objectName, ground.name(QColor::HexArgb), textColor.name(QColor::HexArgb)));
  return l;
}

PictureView* hostPicture(Context& ctx, const QString& path, int width, int height, bool round) {
  PictureView* view;
  // A path of blanks counts as empty and asks for no fetch. Any other path is joined to the host
  // as stored, with no separator added.
  if (path.trimmed().isEmpty()) {
    view = new PictureView(width, height, round, 0);
    view->setFailurePicture(":/images/gambar.png");
    view->setFailed();
  } else {
    view = ImageUrl(QString::fromStdString(ctx.options().imageHost) + path, width, height, round ? "bulat" : "");
    view->setFailurePicture(":/images/gambar.png");
  }
  return view;
}

// An empty fetch in the answer means there is nothing left to ask for: either the path was empty
// and the look is marked failed, or the picture was already known. Otherwise fetch holds the full
// address.
HostLook hostPictureLook(Context& ctx, const QString& path, bool round, QObject* parent) {
  const bool none = path.trimmed().isEmpty();
  HostLook out{new PictureLook(round, none ? 0 : 5, parent), {}};
  out.look->setFailurePicture(":/images/gambar.png");
  const QString address = QString::fromStdString(ctx.options().imageHost) + path;
  if (none) out.look->setFailed();
  else if (!showKnownPicture(out.look, address)) out.fetch = address;
  return out;
}

void toastOnScreen(Context& ctx, const QString& text) {
  // With a user interface other than QtUi the message is dropped silently.
  if (auto* qt = dynamic_cast<QtUi*>(&ctx.ui())) qt->toastOnScreen(text.toStdString());
}

QMenu* popupMenu(QWidget* anchor, const QString& objectName, const QList<PosMenuEntry>& entries,
                 std::function<void(const QString&)> onChoose) {
  auto* menu = new QMenu(anchor);
  menu->setObjectName(objectName);
  // The returned pointer dies with the menu, so a caller that keeps it needs a QPointer.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setStyleSheet("QMenu::item { min-height: 48px; padding: 0 24px 0 10px; }");
  const QColor ink(0x33, 0x33, 0x33);
  for (const auto& e : entries) {
    QAction* a = e.icon >= 0 ? menu->addAction(posIcon(static_cast<PosIcon>(e.icon), ink, 22), e.text)
                             : menu->addAction(e.text);
    a->setData(e.key);
    const QString key = e.key;
    QObject::connect(a, &QAction::triggered, menu, [onChoose, key] { onChoose(key); });
  }
  // popup returns at once, unlike exec. The menu opens with its corner at the anchor's lower left.
  menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
  return menu;
}

// The card is built in full before a host is looked for. Without one, the card is deleted together
// with body, which its layout has adopted, and null is returned; the caller must not use body
// after that.
QWidget* openCartDialog(QWidget* context, const QString& title, QWidget* body, const QString& buttonText,
                        const QString& objectName, std::function<void()> onButton) {
  auto* card = new QFrame;
  card->setObjectName(objectName);
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 12px; }").arg(objectName));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(20, 14, 20, 18);
  col->setSpacing(12);
  auto* head = new QHBoxLayout;
  auto* heading = new QLabel(title);
  heading->setObjectName("cartDialogTitle");
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  QFont hf = heading->font();
  hf.setPixelSize(17);
  hf.setBold(true);
  heading->setFont(hf);
  head->addWidget(heading, 1);
  auto* close = posIconButton(PosIcon::clear, QColor(0x55, 0x55, 0x55), 20, "Tutup", "cartDialogClose");
  head->addWidget(close, 0, Qt::AlignTop);
  col->addLayout(head);
  col->addWidget(body);
  auto* button = new QPushButton(buttonText);
  button->setObjectName("cartDialogButton");
  button->setCursor(Qt::PointingHandCursor);
  QFont bf = button->font();
  bf.setPixelSize(20);
  button->setFont(bf);
  button->setStyleSheet(
      "QPushButton { background: #0256b1; color: white; border: none; border-radius: 8px; padding: 8px 20px; }"
      "QPushButton:pressed { background: #01428a; }");
  col->addWidget(button);
  card->setMinimumWidth(360);
  QObject::connect(close, &QToolButton::clicked, card, [card] { Finish(card); });
  // The button only runs the callback; closing the card is left to onButton.
  QObject::connect(button, &QPushButton::clicked, card, [onButton] {
    if (onButton) onButton();
  });
  DialogHost* host = dialogHostOf(context);
  if (!host) {
    delete card;
    return nullptr;
  }
  // Opening comes before reading the position, because the host decides where the card rests.
  host->open(card, true);
  // Slides in from the bottom of the window to where the host placed it.
  const QPoint end = card->pos();
  auto* slide = new QPropertyAnimation(card, "pos", card);
  slide->setDuration(200);
  // Only y changes: in a host 800 high the card starts at y = 800, just below the visible area,
  // and rises to its resting place.
  slide->setStartValue(QPoint(end.x(), host->height()));
  slide->setEndValue(end);
  slide->setEasingCurve(QEasingCurve::OutCubic);
  slide->start(QAbstractAnimation::DeleteWhenStopped);
  return card;
}

}  // namespace lumora::app
