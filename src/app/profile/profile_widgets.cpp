/*
 * Holds the drawing and layout helpers shared by the profile pages. FillPicture paints an image
 * cropped to a shape; showLogo gives it a cached logo, a fetched one or the drawn user picture,
 * and each setImage asks for a repaint. chevronTile and divider make the list rows, and removeAll
 * empties a layout before a page fills it again.
 */
#include "app/profile/profile_widgets.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include "app/common/image_service.h"
#include "app/common/theme.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {

// The text "null" counts as no logo, just as an empty string does.
bool hasLogo(const std::string& icon) { return !icon.empty() && icon != "null"; }

// Everything scales with side. At 256 the head is a circle about 82 wide; the body starts at about
// 143 and would end at 271, so its lower rounded corners fall outside the image and only the
// shoulders look round.
QImage userPicture(int side) {
  QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0xe3, 0xe8, 0xef));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xb4, 0xbf, 0xcd));
  const double s = side;
  p.drawEllipse(QRectF(s * 0.34, s * 0.18, s * 0.32, s * 0.32));
  QPainterPath body;
  body.addRoundedRect(QRectF(s * 0.18, s * 0.56, s * 0.64, s * 0.5), s * 0.25, s * 0.25);
  p.drawPath(body);
  return img;
}

FillPicture::FillPicture(Shape shape, QColor ground, QWidget* parent) : QWidget(parent), shape_(shape), ground_(ground) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void FillPicture::setImage(const QImage& image) {
  image_ = image;
  update();
}

void FillPicture::showLogo(const Context& ctx, const std::string& icon, bool standInOnFailure) {
  if (!hasLogo(icon)) {
    address_.clear();
    setImage(userPicture(256));
    return;
  }
  address_ = QString::fromStdString(ctx.options().imageHost + icon);
  const QUrl url(address_);
  const QImage ready = ImageService::instance().cached(url);
  if (!ready.isNull()) {
    setImage(ready);
    return;
  }
  // The stand-in shows while the logo loads.
  setImage(standInOnFailure ? userPicture(256) : QImage());
  ImageService::instance().fetch(url, this, [this, standInOnFailure](const QImage& img) {
    if (!img.isNull()) setImage(img);
    else setImage(standInOnFailure ? userPicture(256) : QImage());
  });
}

void FillPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF r = rect();
  QPainterPath clip;
  if (shape_ == Shape::circle) {
    clip.addEllipse(r);
  } else {
    // The corner is a quarter circle of at most 200, limited by the shorter side: an area of 600 x
    // 320 uses 200, one of 180 x 300 uses 180. Without the limit the arc would start above the top
    // or end left of the area.
    const double radius = std::min({200.0, r.width(), r.height()});
    clip.moveTo(r.topLeft());
    clip.lineTo(r.topRight());
    clip.lineTo(r.right(), r.bottom() - radius);
    // Starts at the right edge (0 degrees) and turns 90 degrees clockwise to the bottom edge; Qt
    // counts positive angles the other way.
    clip.arcTo(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius, 0, -90);
    clip.lineTo(r.bottomLeft());
    clip.closeSubpath();
  }
  // The ground is painted before the test for an image, so the shape is visible even without one
  // and shows through transparent pictures.
  p.fillPath(clip, ground_);
  if (image_.isNull()) return;
  p.setClipPath(clip);
  // Scaled until both sides are covered, then centred: a 400 x 200 picture in a 100 x 100 area
  // becomes 200 x 100 and is drawn from x = -50, the clip cutting 50 off each side.
  const QSizeF s = QSizeF(image_.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
  p.drawImage(QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height()), image_);
}

QWidget* chevronTile(const QString& name, QWidget* icon, const QString& title, const QString& subtitle,
                     double titleSize, double subtitleSize, std::function<void()> onTap) {
  auto* tile = new TapArea(std::move(onTap));
  tile->setObjectName(name);
  // A QWidget subclass may not paint a stylesheet background without this attribute, and the focus
  // colour is the only sign of which tile has the keyboard.
  tile->setAttribute(Qt::WA_StyledBackground);
  tile->setStyleSheet("TapArea { background: transparent; } TapArea:focus { background: #e8eef6; }");
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(16, 8, 12, 8);
  row->setSpacing(14);
  // Adding the icon to the layout makes it a child of the tile, which deletes it from then on;
  // callers must not reuse it for another tile.
  row->addWidget(icon, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* t = new QLabel(title);
  t->setObjectName("tileTitle");
  t->setTextFormat(Qt::PlainText);
  t->setFont(sizedFont(titleSize));
  t->setStyleSheet("color: #1f2933; background: transparent;");
  auto* s = new QLabel(subtitle);
  s->setObjectName("tileSubtitle");
  s->setTextFormat(Qt::PlainText);
  s->setWordWrap(true);
  s->setFont(sizedFont(subtitleSize));
  s->setStyleSheet("color: #6b778c; background: transparent;");
  texts->addWidget(t);
  texts->addWidget(s);
  row->addLayout(texts, 1);
  row->addWidget(shellIcon("chevron_right", 24, QColor(0x44, 0x8a, 0xff)), 0, Qt::AlignVCenter);
  return tile;
}

QWidget* divider() {
  auto* line = new QWidget;
  line->setObjectName("divider");
  line->setFixedHeight(1);
  line->setAttribute(Qt::WA_StyledBackground);
  line->setStyleSheet("background: #dde3ea;");
  return line;
}

// Widgets are deleted immediately, not through deleteLater, so this must not run inside a handler
// of a widget in the layout. The layout itself stays usable.
void removeAll(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    // A nested layout is emptied first, because deleting a layout does not delete the widgets it
    // arranges. For such an item widget() is null, and deleting null does nothing.
    if (QLayout* inner = item->layout()) removeAll(inner);
    delete item->widget();
    delete item;
  }
}

}  // namespace lumora::app
