/*
 * Paints pictures and builds the widgets that show them. The first functions keep finished
 * drawings in QPixmapCache and copy them to the screen where the painter's scale allows it.
 * PictureLook holds a placeholder, a picture and the opacity between the two, and signals whenever
 * it needs repainting; PictureView is the widget around one. loadPicture feeds a look from
 * ImageService, and the remaining functions assemble views, labels and tiles from these parts.
 */
#include "app/common/images.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

#include "app/common/assets.h"
#include "app/common/cards.h"
#include "app/common/header.h"
#include "app/common/image_service.h"
#include "app/common/navigator.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"

namespace lumora::app {

// draw works in logical units while the pixmap has physical ones: 20 x 10 at ratio 2 is 40 x 20
// pixels. With opaque set the pixmap starts with undefined contents, so draw must then cover every
// pixel.
QPixmap drawing(QSize size, qreal dpr, bool opaque, const std::function<void(QPainter&)>& draw) {
  QPixmap made(size * dpr);
  made.setDevicePixelRatio(dpr);
  if (!opaque) made.fill(Qt::transparent);
  QPainter p(&made);
  draw(p);
  p.end();
  return made;
}

// A hit returns without calling draw, so the key must name everything the result depends on, size
// and ratio included. The cache may drop entries at any time; they are simply drawn again.
QPixmap keptDrawing(const QString& key, QSize size, qreal dpr, bool opaque,
                    const std::function<void(QPainter&)>& draw) {
  QPixmap kept;
  if (QPixmapCache::find(key, &kept)) return kept;
  kept = drawing(size, dpr, opaque, draw);
  QPixmapCache::insert(key, kept);
  return kept;
}

// Answers the scale when logical pixels fall exactly on device pixels, otherwise 0. Scale 2 with
// offset (10, 4) gives 2; scale 1.5, or scale 2 with an offset of 0.5, gives 0, as do rotation,
// unequal axes and shrinking.
int wholeScale(const QPainter& p) {
  const QTransform t = p.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() < 1) return 0;
  auto whole = [](qreal v) { return v == std::floor(v); };
  return whole(t.m11()) && whole(t.dx()) && whole(t.dy()) ? static_cast<int>(t.m11()) : 0;
}

// At a whole scale each rectangle is clipped, so draw may paint beyond it without harm. Otherwise
// no clip is added, because its edges would fall between device pixels, and draw has to keep
// within the rectangle itself.
void paintEachRect(QPainter& p, const QRegion& region, const std::function<void(const QRect&)>& draw) {
  if (wholeScale(p) == 0) {
    for (const QRect& r : region) draw(r);
    return;
  }
  // Intersected with a clip the caller set; the widget's own (the region it repaints) is replaced by
  // one rectangle.
  for (const QRect& r : region) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    draw(r);
    p.restore();
  }
}

void fillInBands(QPainter& p, const QRect& r, const QColor& colour) {
  const int scale = wholeScale(p);
  // Scaled by a fraction, the bands' edges would round to overlapping or parted screen lines.
  if (scale == 0) {
    p.fillRect(r, colour);
    return;
  }
  // A band is at most 64 device pixels high. At scale 2 that is 32 logical rows, so a rectangle 70
  // high is filled as 32, 32 and 6. The lower bound of 1 keeps the loop moving at scales above 64.
  const int band = std::max(1, 64 / scale);
  // QRect::bottom() is the last row inside the rectangle, hence the <= here and the + 1 in the
  // remaining height.
  for (int y = r.top(); y <= r.bottom(); y += band)
    p.fillRect(QRect(r.left(), y, r.width(), std::min(band, r.bottom() + 1 - y)), colour);
}

// The region is in the drawing's own coordinates, with its top left corner at the painter's
// origin. Source rectangles are in the pixmap's pixels, so at ratio 2 the target (10, 0, 20 x 5)
// is read from (20, 0, 40 x 10).
void copyKept(QPainter& p, const QPixmap& kept, const QRegion& region) {
  const qreal dpr = kept.devicePixelRatio();
  paintEachRect(p, region, [&](const QRect& r) {
    p.drawPixmap(r, kept, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
  });
}

// Adds the scale to the key but not the size, so a caller that draws in several sizes must put the
// size into key.
void paintKept(QPainter& p, const QString& key, QSize size, bool opaque, const std::function<void(QPainter&)>& draw,
               const QRegion& region) {
  const int scale = wholeScale(p);
  if (scale == 0) {
    // Without a whole scale a kept copy would be resampled, so everything is drawn directly and
    // region is not used.
    draw(p);
    return;
  }
  copyKept(p, keptDrawing(key + QStringLiteral("@%1").arg(scale), size, scale, opaque, draw), region);
}

namespace {

const QColor kBrown = QColor::fromRgba(0xFF795548);

// Where img lands in box: filling it (cover) or wholly inside it (contain), centred.
QRectF fitted(const QSizeF& img, const QRectF& box, bool cover) {
  if (img.isEmpty()) return box;
  // A 200 x 100 picture in a 50 x 50 box becomes 100 x 50 when covering, hanging over by 25 on
  // each side, and 50 x 25 when contained.
  QSizeF s = img.scaled(box.size(), cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
  return QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
}

QImage picture(const QString& resource) { return ImageService::instance().resource(resource); }

}  // namespace

// Brings the accepted spellings to one resource path: "assets/images/a.png" and "images/a.png"
// both become ":/images/a.png", and a path that already starts with ":/" is left alone.
QString assetPath(const QString& file) {
  if (file.startsWith(":/")) return file;
  if (file.startsWith("assets/")) return ":/" + file.mid(7);
  return ":/" + file;
}

PictureLook::PictureLook(bool rounded, int padding, QObject* parent)
    : QObject(parent), placeholder_(picture(":/images/preview.gif")), rounded_(rounded), padding_(padding) {}

void PictureLook::show() { emit changed(); }

// A null image is treated as a failed load, so callers can pass on a fetch or decode result
// unchecked. The picture and state are set before the fade starts, since each of its steps
// repaints from them.
void PictureLook::setImage(const QImage& img, bool fade) {
  if (img.isNull()) {
    setFailed();
    return;
  }
  image_ = img;
  state_ = State::loaded;
  if (fade) {
    // The animation is made at the first fade and reused. It drives opacity_ from 0 to 1 in 300
    // ms, and each step asks for a repaint.
    if (!fade_) {
      fade_ = new QVariantAnimation(this);
      fade_->setStartValue(0.0);
      fade_->setEndValue(1.0);
      fade_->setDuration(300);
      connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toDouble();
        show();
      });
    }
    fade_->start();
  } else {
    opacity_ = 1;
    show();
  }
}

void PictureLook::setFailurePicture(const QString& resource) {
  failurePicture_ = resource;
  // If the load has already failed, the new picture replaces the one on show; otherwise it waits
  // for a failure.
  if (state_ == State::failed) setFailed();
}

void PictureLook::setPlaceholderPicture(const QString& resource) {
  placeholder_ = picture(resource);
  show();
}

// The failure picture takes the place of the loaded one in image_, so paint treats both alike
// apart from the fit.
void PictureLook::setFailed() {
  image_ = picture(failurePicture_);
  state_ = State::failed;
  opacity_ = 1;
  show();
}

// Leaves its clip and render hints set on p. That is why paint wraps its calls in save and
// restore, and drawn uses a painter of its own.
void PictureLook::draw(QPainter& p, const QRectF& rect, const QImage& img, bool cover) const {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QRectF box = rect.adjusted(padding_, padding_, -padding_, -padding_);
  if (box.isEmpty() || img.isNull()) return;
  if (rounded_) {
    QPainterPath clip;
    // Half the shorter side, at most 100: a 60 x 60 box becomes a circle of radius 30, while one
    // of 300 x 300 is a square with corners of 100.
    double r = std::min({100.0, box.width() / 2, box.height() / 2});
    clip.addRoundedRect(box, r, r);
    // A covering picture can hang over the box; intersecting cuts it to the rounded shape and
    // still respects a clip set by the caller.
    p.setClipPath(clip, Qt::IntersectClip);
  }
  p.drawImage(fitted(img.size(), box, cover), img);
}

QPixmap PictureLook::drawn(const QImage& img, bool cover, QSize size, qreal dpr) const {
  // cacheKey identifies the image's contents, and the rest lists whatever else draw depends on. A
  // new field that changes the drawing must be added here, or stale pixmaps would be shown.
  const QString key = QStringLiteral("pictureLook:%1:%2x%3@%4:%5:%6:%7")
                          .arg(QString::number(img.cacheKey()), QString::number(size.width()),
                               QString::number(size.height()), QString::number(dpr), QString::number(cover),
                               QString::number(rounded_), QString::number(padding_));
  QPixmap out;
  if (QPixmapCache::find(key, &out)) return out;
  QImage made(size * dpr, QImage::Format_ARGB32_Premultiplied);
  made.setDevicePixelRatio(dpr);
  made.fill(Qt::transparent);
  QPainter c(&made);
  draw(c, QRectF(QPointF(0, 0), QSizeF(size)), img, cover);
  c.end();
  out = QPixmap::fromImage(std::move(made));
  QPixmapCache::insert(key, out);
  return out;
}

void PictureLook::paint(QPainter& p, const QRect& rect) const {
  // Rounded pictures are portraits and icons: fill the shape; plain ones are shown whole.
  const bool cover = rounded_ || state_ == State::failed;
  // A scaled painter (a window drawn larger) would blur a kept drawing: drawn as they are.
  if (p.transform().type() > QTransform::TxTranslate) {
    p.save();
    if (opacity_ < 1) {
      p.setOpacity(1 - opacity_);
      draw(p, rect, placeholder_, true);
    }
    if (opacity_ > 0) {
      p.setOpacity(opacity_);
      draw(p, rect, image_, cover);
    }
    p.restore();
    return;
  }
  // Otherwise each picture is scaled into the box once and kept: a fade blends the two kept drawings
  // on the ground, as the pictures themselves would have been.
  const qreal dpr = p.device()->devicePixelRatioF();
  // Both layers are multiplied into the caller's opacity, which is put back at the end. With 0.5
  // from the caller and a fade at 0.25, the placeholder is drawn at 0.375 and the picture at
  // 0.125.
  const qreal was = p.opacity();
  if (opacity_ < 1) {
    p.setOpacity(was * (1 - opacity_));
    p.drawPixmap(rect.topLeft(), drawn(placeholder_, true, rect.size(), dpr));
  }
  // Before anything has loaded there is no picture, and the placeholder stands alone.
  if (!image_.isNull() && opacity_ > 0) {
    p.setOpacity(was * opacity_);
    p.drawPixmap(rect.topLeft(), drawn(image_, cover, rect.size(), dpr));
  }
  p.setOpacity(was);
}

// True means the look is settled without a request, either with a picture from memory, shown
// without a fade, or with the failure picture. False leaves the look unchanged and the caller has
// to fetch.
bool showKnownPicture(PictureLook* look, const QString& address) {
  QUrl url(address);
  QImage ready = ImageService::instance().cached(url);
  if (!ready.isNull()) {
    look->setImage(ready, false);
    return true;
  }
  if (ImageService::instance().knownMissing(url)) {
    look->setFailed();
    return true;
  }
  return false;
}

// shown is asked when the picture arrives, not when it is requested, so one that arrives out of
// sight appears without a fade. It is called unconditionally and must not be empty. The look is
// the receiver, so nothing runs after it is destroyed.
void fetchPicture(PictureLook* look, const QString& address, std::function<bool()> shown) {
  ImageService::instance().fetch(QUrl(address), look, [look, shown = std::move(shown)](const QImage& img) {
    look->setImage(img, shown());
  });
}

void loadPicture(PictureLook* look, const QString& address, std::function<bool()> shown) {
  if (!showKnownPicture(look, address)) fetchPicture(look, address, std::move(shown));
}

PictureView::PictureView(int width, int height, bool rounded, int padding, QWidget* parent)
    : QWidget(parent), look_(new PictureLook(rounded, padding, this)) {
  setObjectName("pictureView");
  // Padding is added around the requested size: 50 x 50 with padding 10 makes a widget of 70 x 70.
  // Negative sizes count as 0.
  setFixedSize(std::max(0, width) + 2 * padding, std::max(0, height) + 2 * padding);
  connect(look_, &PictureLook::changed, this, [this] {
    update();
    emit changed();
  });
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  look_->paint(p, rect());
}

PictureView* ImageUrl(const QString& address, int width, int height, const QString& status) {
  // Any non-empty status gives the rounded form; the text itself is not looked at further.
  auto* view = new PictureView(width, height, !status.isEmpty());
  view->setObjectName("imageUrl");
  view->setProperty("address", address);
  // Capturing the bare view pointer works because the look is the view's child and the callback is
  // dropped once the look is gone.
  loadPicture(view->look(), address, [view] { return view->isVisible(); });
  return view;
}

QImage decodeBase64Picture(const QString& text) {
  // Everything up to the last comma is dropped, which removes a prefix such as
  // "data:image/png;base64,"; text without a comma is taken whole.
  qsizetype comma = text.lastIndexOf(',');
  QByteArray data = (comma < 0 ? text : text.mid(comma + 1)).trimmed().toLatin1();
  // Strict decoding: one illegal character gives a null image instead of a picture made from
  // damaged bytes.
  auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
  return decoded ? QImage::fromData(*decoded) : QImage();
}

PictureView* ImageBase64(const QString& text, int width, int height) {
  auto* view = new PictureView(width, height, false);
  view->setObjectName("imageBase64");
  view->setImage(decodeBase64Picture(text), false);
  return view;
}

namespace {

// The tile of ImageButton; its caption follows the window's height.
class ImageButtonTile : public Card {
 public:
  // The tile keeps a reference to ctx, which must outlive it. context may be null, and then the
  // tile itself stands in when looking for the window and when navigating.
  ImageButtonTile(Context& ctx, const QString& address, const QString& caption, QWidget* context)
      : Card(20, Qt::white, true), ctx_(ctx), caption_(caption), context_(context) {
    setObjectName("imageButton");
    setCursor(Qt::PointingHandCursor);
    setPadding({10, 10, 10, 10});
    auto* col = static_cast<QVBoxLayout*>(layout());
    auto* brown = new Card(18, kBrown, false);
    brown->setObjectName("imageButtonFrame");
    brown->setPadding({10, 10, 10, 10});
    // "ada" is just a non-empty status here, which asks for the rounded picture.
    brown->layout()->addWidget(ImageUrl(address, 50, 50, "ada"));
    brown->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    col->addWidget(brown, 0, Qt::AlignHCenter);
    col->addWidget(Margin(10));
    label_ = new QLabel(caption);
    label_->setObjectName("imageButtonCaption");
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, kBrown);
    label_->setPalette(pal);
    col->addWidget(label_);
    fitCaption();
  }

 protected:
  void showEvent(QShowEvent* e) override {
    Card::showEvent(e);
    // The constructor's font was chosen before the window's height was known, so it is chosen
    // again at each showing.
    fitCaption();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Opens the page on a left release inside the tile; letting go outside cancels.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    // The page the tile opens has nothing of its own yet; its bar lets the user close it again.
    auto* page = new QWidget;
    page->setObjectName("imageButtonPage");
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet("#imageButtonPage { background: #f4f6fa; }");
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(ColorBarr(ctx_, caption_));
    col->addWidget(Margin(10));
    col->addStretch();
    // context_ is a QPointer, so if that widget has been destroyed meanwhile the tile is used in
    // its place.
    Navigate(context_ ? context_.data() : this, page);
  }

 private:
  void fitCaption() {
    QWidget* w = context_ ? context_->window() : window();
    // While the window is not visible its height means little, so 768 is assumed, giving a font
    // size of about 13.2.
    int h = (w && w->isVisible()) ? w->height() : 768;
    label_->setFont(sizedFont(h / 58.0, true));
  }
  Context& ctx_;
  QString caption_;
  QPointer<QWidget> context_;
  QLabel* label_;
};

QLabel* pictureLabel(const QString& resource, QSize size, int padding) {
  auto* l = new QLabel;
  l->setAlignment(Qt::AlignCenter);
  l->setContentsMargins(padding, padding, padding, padding);
  QImage img = picture(resource);
  if (!img.isNull() && !size.isEmpty()) {
    qreal dpr = l->devicePixelRatioF();
    // Scaled to physical pixels and then marked with the ratio, so the picture stays sharp on
    // dense screens while taking up its logical size.
    QPixmap pm = QPixmap::fromImage(img.scaled(size * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pm.setDevicePixelRatio(dpr);
    l->setPixmap(pm);
  }
  // Applied even when the picture could not be loaded, so the layout keeps its place: height 120
  // with padding 10 reserves 140.
  l->setMinimumHeight(size.height() + 2 * padding);
  return l;
}

}  // namespace

QWidget* ImageButton(Context& ctx, const QString& address, const QString& caption, QWidget* context) {
  return new ImageButtonTile(ctx, address, caption, context);
}

QWidget* ImageSmart(int size) {
  QLabel* l = pictureLabel(":/images/logo.png", {size, size}, 10);
  l->setObjectName("imageSmart");
  return l;
}

QWidget* Imagesrc(const QString& file, int height) {
  QImage img = picture(assetPath(file));
  // The width follows the picture's proportions, multiplying before the integer division to lose
  // less: 300 x 100 at height 50 gives 150. A picture that did not load gets a square.
  int width = img.isNull() || img.height() == 0 ? height : img.width() * height / img.height();
  QLabel* l = pictureLabel(assetPath(file), {width, height}, 10);
  l->setObjectName("imagesrc");
  // The label takes the full width on offer, with the picture centred in it.
  l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return l;
}

// The picture is fitted whole into a square of this size, so a wide one ends up lower than size.
QWidget* Imagesrc1(const QString& file, int size) {
  QLabel* l = pictureLabel(assetPath(file), {size, size}, 10);
  l->setObjectName("imagesrc1");
  return l;
}

}  // namespace lumora::app
