/*
 * Builds the pieces the two sync screens share: painted bar buttons, the title bar that carries
 * them, the table line, section headings and the scrolling list. A TableLine is laid out once and
 * then fed through setLine, which can be called again whenever the counts change. ScreenList hands
 * its inner layout back for the caller to fill, and names the area "screenList", the name the
 * screens search for before they call initialScroll.
 */
#include "app/sync/sync_widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "app/common/assets.h"
#include "app/common/cards.h"
#include "app/common/image_service.h"
#include "app/common/images.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "common/context.h"

namespace lumora::app {
namespace {

const QColor kLightBlueAccent = QColor::fromRgba(0xFF40C4FF);
const QColor kDarkGrey = QColor::fromRgba(0xFF424242);
const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kLightGrey = QColor::fromRgba(0xFFEEEEEE);
const QColor kFailedRed = QColor::fromRgba(0xFFD32F2F);

// The colour goes into the palette's WindowText role, the same one setLine changes later; a colour
// from a style sheet would win over that change.
QLabel* textLabel(const QFont& font, QColor color, Qt::Alignment align) {
  auto* l = new QLabel;
  l->setFont(font);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(align);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, color);
  l->setPalette(pal);
  return l;
}

// The table's icon from the image host, with the plain picture sign when it cannot be had.
PictureView* iconPicture(const Context& ctx, const QString& iconPath, int side) {
  auto* view = new PictureView(side, side, false, 0);
  view->setObjectName("lineIcon");
  view->setFailurePicture(":/images/gambar.png");
  if (iconPath.isEmpty()) {
    view->setFailed();
    return view;
  }
  // Host and path are joined as they stand, so the slash between them has to come from one of the
  // two.
  QUrl url(QString::fromStdString(ctx.options().imageHost) + iconPath);
  view->setProperty("address", url.toString());
  QImage ready = ImageService::instance().cached(url);
  if (!ready.isNull()) view->setImage(ready, false);
  else ImageService::instance().fetch(url, view, [view](const QImage& img) { view->setImage(img, true); });
  return view;
}

// A heading whose size follows the window's height.
class Heading : public QWidget {
 public:
  // The window is passed in because a widget without a parent is its own window(), and its height
  // says nothing about the screen yet.
  Heading(const QString& text, QWidget* window) : window_(window) {
    setObjectName("sectionHeading");
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    card_ = TextViewLeft(text, sizeFor(window));
    col->addWidget(card_);
    label_ = card_->findChild<QLabel*>();
  }
  QString text() const { return label_ ? label_->text() : QString(); }

 protected:
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    // By now the heading sits in its real window, so window() gives the height that counts, and
    // the size is worked out again at each show.
    if (label_) label_->setFont(sizedFont(sizeFor(window()), true));
  }

 private:
  // A height of 900 gives 15; 600 gives 10, which is raised to 12; no window counts as 800 high
  // and gives about 13.3.
  static double sizeFor(QWidget* w) { return std::max(12.0, (w ? w->height() : 800) / 60.0); }
  QWidget* window_;
  QWidget* card_;
  QLabel* label_;
};

}  // namespace

// The button leaves 8 around its icon on each side: size 24 makes it 40 by 40, while a size of 10
// is first raised to 16 and makes it 32.
BarActionButton::BarActionButton(Icon icon, const QString& tooltip, int size, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), iconSize_(std::max(16, size)) {
  setToolTip(tooltip);
  setAccessibleName(tooltip);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(iconSize_ + 16, iconSize_ + 16);
}

void BarActionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (underMouse() || isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, isDown() ? 70 : 40));
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
  }
  const QPointF c = QRectF(rect()).center();
  // The shapes below are drawn in fractions of s around the centre c, so they scale with the icon.
  // The pen is a tenth of s but at least 2: 2.4 for 24, 2 for 16.
  const double s = iconSize_;
  QPen pen(Qt::white, std::max(2.0, s / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (icon_) {
    case Icon::hapus: {
      // A bin: lid with its handle, and a body narrowing towards the bottom with two ribs.
      double w = s * 0.62, top = c.y() - s * 0.26;
      p.drawLine(QPointF(c.x() - w / 2 - s * 0.06, top), QPointF(c.x() + w / 2 + s * 0.06, top));
      p.drawPolyline(QPolygonF{QPointF(c.x() - s * 0.12, top), QPointF(c.x() - s * 0.12, top - s * 0.1),
                               QPointF(c.x() + s * 0.12, top - s * 0.1), QPointF(c.x() + s * 0.12, top)});
      QPolygonF body{QPointF(c.x() - w / 2, top + s * 0.08), QPointF(c.x() - w / 2 + s * 0.06, c.y() + s * 0.36),
                     QPointF(c.x() + w / 2 - s * 0.06, c.y() + s * 0.36), QPointF(c.x() + w / 2, top + s * 0.08)};
      p.drawPolyline(body);
      p.drawLine(QPointF(c.x() - s * 0.1, top + s * 0.2), QPointF(c.x() - s * 0.1, c.y() + s * 0.25));
      p.drawLine(QPointF(c.x() + s * 0.1, top + s * 0.2), QPointF(c.x() + s * 0.1, c.y() + s * 0.25));
      break;
    }
    case Icon::reload: {
      double r = s * 0.3;
      QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
      // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock: this one
      // starts at 60 degrees and covers 300, which leaves the gap between 0 and 60.
      p.drawArc(box, 60 * 16, 300 * 16);
      // The arrow head at the arc's open end, pointing along the turn.
      QPointF end(c.x() + r * std::cos(M_PI / 3), c.y() - r * std::sin(M_PI / 3));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      double h = s * 0.17;
      p.drawPolygon(QPolygonF{end + QPointF(-h * 0.2, -h), end + QPointF(h * 1.0, h * 0.1), end + QPointF(-h * 0.9, h * 0.55)});
      break;
    }
    case Icon::proses:
      p.drawPolyline(QPolygonF{QPointF(c.x() - s * 0.3, c.y() + s * 0.02), QPointF(c.x() - s * 0.08, c.y() + s * 0.24),
                               QPointF(c.x() + s * 0.32, c.y() - s * 0.2)});
      break;
  }
}

TitleBar* ColorBarrAction(const Context& ctx, const QString& title, const QList<QAbstractButton*>& actions) {
  TitleBar::Style s;
  s.ground = TitleBar::Ground::theme;
  s.corners = {0, 0, 30, 30};
  s.padding = {20, 6, 20, 6};
  s.button = TitleBar::Button::back;
  s.fontSize = ctx.setting_size.font_besar;
  auto* bar = new TitleBar(ctx, title, s);
  bar->setObjectName("ColorBarrAction");
  // The buttons join the title bar's own row in the order given; for another kind of layout the
  // cast gives null and none is added.
  if (auto* row = qobject_cast<QHBoxLayout*>(bar->layout()))
    for (QAbstractButton* a : actions) row->addWidget(a, 0, Qt::AlignVCenter);
  return bar;
}

TableLine::TableLine(const Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("tableLine");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new Card(20, Qt::white, false);
  card->setPadding({10, 10, 10, 10});
  outer->addWidget(card);
  auto* rowBox = new QWidget;
  auto* row = new QHBoxLayout(rowBox);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  card->layout()->addWidget(rowBox);

  auto* box = new Card(18, kLightGrey, false);
  box->setObjectName("pictureBox");
  box->setPadding({10, 10, 10, 10});
  const int side = static_cast<int>(std::lround(ctx_.setting_size.gambar_list));
  // The extra 20 is the padding of 10 on each side, and the fixed size keeps the row from shifting
  // when setLine swaps the picture.
  box->setFixedSize(side + 20, side + 20);
  pictureBox_ = box;
  row->addWidget(box, 0, Qt::AlignVCenter);
  row->addSpacing(16);

  name_ = textLabel(sizedFont(ctx_.setting_size.font_sedang, true), kDarkGrey, Qt::AlignLeft | Qt::AlignVCenter);
  name_->setObjectName("lineName");
  name_->setWordWrap(true);
  row->addWidget(name_, 1);
  row->addSpacing(5);

  auto* right = new QWidget;
  auto* col = new QVBoxLayout(right);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  col->addStretch();
  count_ = textLabel(sizedFont(ctx_.setting_size.font_sedang, true), kLightBlueAccent, Qt::AlignRight | Qt::AlignVCenter);
  count_->setObjectName("lineCount");
  QFont statusFont = sizedFont(ctx_.setting_size.font_kecil, true);
  // Struck out and grey is the look setLine gives StatusLook::done. It restyles only when the look
  // changes, so the starting value of look_ has to match this.
  statusFont.setStrikeOut(true);
  status_ = textLabel(statusFont, kGrey, Qt::AlignRight | Qt::AlignVCenter);
  status_->setObjectName("lineStatus");
  col->addWidget(count_);
  col->addWidget(status_);
  col->addStretch();
  row->addWidget(right, 0, Qt::AlignVCenter);
}

void TableLine::setLine(const QString& name, const QString& iconPath, bool busy, const QString& count,
                        const QString& status, StatusLook look) {
  name_->setText(name);
  count_->setText(count);
  status_->setText(status);
  status_->setVisible(!status.isEmpty());
  if (look != look_) {
    look_ = look;
    QFont f = status_->font();
    f.setStrikeOut(look == StatusLook::done);
    status_->setFont(f);
    QPalette pal = status_->palette();
    pal.setColor(QPalette::WindowText, look == StatusLook::done ? kGrey : kFailedRed);
    status_->setPalette(pal);
  }
  // A watched line is refreshed again and again; returning here while the picture stays the same
  // keeps the animation running and saves another icon request. built_ lets the first call through
  // even when its arguments equal the starting values.
  if (built_ && busy == busy_ && iconPath == iconPath_) return;
  built_ = true;
  busy_ = busy;
  iconPath_ = iconPath;
  // Deleting the old picture also takes it out of the layout, so the box holds one picture at a
  // time.
  delete picture_;
  const int side = static_cast<int>(std::lround(ctx_.setting_size.gambar_list));
  picture_ = busy ? LoadingPicture(side) : iconPicture(ctx_, iconPath, side);
  pictureBox_->layout()->addWidget(picture_);
}

QString TableLine::name() const { return name_->text(); }
QString TableLine::count() const { return count_->text(); }
// isHidden tells whether the label itself was hidden, so the status can be read before the screen
// is shown, when isVisible would still be false.
QString TableLine::status() const { return status_->isHidden() ? QString() : status_->text(); }

void TableLine::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  // Only letting go of the left button inside the line counts, so dragging off it cancels the tap.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

QWidget* LoadingPicture(int side) {
  initAssets();
  auto* l = new QLabel;
  l->setObjectName("loadingPicture");
  l->setFixedSize(side, side);
  auto* movie = new QMovie(":/images/loading.gif", QByteArray(), l);
  movie->setScaledSize(QSize(side, side));
  l->setMovie(movie);
  movie->start();
  return l;
}

QWidget* SectionHeading(const QString& text, QWidget* window) { return new Heading(text, window); }

QScrollArea* ScreenList(QVBoxLayout** list) {
  auto* area = new QScrollArea;
  area->setObjectName("screenList");
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setObjectName("screenListContent");
  content->setAttribute(Qt::WA_StyledBackground);
  content->setStyleSheet("#screenListContent { background: #f2f4f7; }");
  area->viewport()->setObjectName("screenListViewport");
  area->viewport()->setStyleSheet("#screenListViewport { background: #f2f4f7; }");
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(1, 1, 1, 1);
  col->setSpacing(6);
  area->setWidget(content);
  *list = col;
  return area;
}

void initialScroll(QScrollArea* area) {
  // Waits for the event loop so that the layout can give the scroll bar its range first; setValue
  // cuts the value to that range, so a list that fits stays at 0. With the area as context, the
  // call is dropped if the area is deleted before.
  QTimer::singleShot(0, area, [area] { area->verticalScrollBar()->setValue(5); });
}

}  // namespace lumora::app
