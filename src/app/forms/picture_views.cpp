/*
 * Paints pictures held as QImage, either stretched into a fixed box or scaled to cover an area of
 * flexible width. pictureEntryView picks the widget from the entry's kind, decoding the file or
 * Base64 text once at construction, so painting works from the kept image. A picture that could
 * not be read stays a null image, which the tile paints as a grey box and the cover as nothing.
 */
#include "app/forms/picture_views.h"

#include <QPainter>

#include "app/common/images.h"
#include "app/common/text_view.h"
#include "app/forms/crop_view.h"

namespace lumora::app {

PictureTile::PictureTile(const QImage& picture, QSize box, int padding, bool clickable, QWidget* parent)
    : QAbstractButton(parent), picture_(picture), padding_(padding) {
  setObjectName("pictureTile");
  // The padding is added outside the box: a 100 by 100 box with padding 10 makes a 120 by 120
  // widget.
  setFixedSize(box + QSize(2 * padding, 2 * padding));
  setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
  if (clickable) setCursor(Qt::PointingHandCursor);
  else setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect box = rect().adjusted(padding_, padding_, -padding_, -padding_);
  if (picture_.isNull()) p.fillRect(box, QColor(0xe0, 0xe0, 0xe0));
  else p.drawImage(box, picture_);  // stretched
  if (hasFocus()) {
    p.setPen(QPen(QColor(33, 150, 243, 200), 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

namespace {
constexpr int kMaxCoverHeight = 360;
}

CoverPicture::CoverPicture(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
  setObjectName("coverPicture");
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int CoverPicture::heightForWidth(int width) const {
  if (picture_.isNull() || picture_.width() == 0) return 0;
  // At width 400, an 800 by 600 picture gives 300, while a 400 by 800 one gives 800 and is held to
  // 360.
  return std::min(kMaxCoverHeight, width * picture_.height() / picture_.width());
}

void CoverPicture::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The scaled picture may be larger than the widget, so it is centred and the overhang clipped:
  // 400 by 800 in a 400 by 360 widget starts at y = 180 - 400 = -220.
  QSizeF s = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
  p.setClipRect(rect());
  p.drawImage(QRectF(QPointF(width() / 2.0 - s.width() / 2, height() / 2.0 - s.height() / 2), s), picture_);
}

QWidget* pictureEntryView(const forms::PictureEntry& entry) {
  const QString value = QString::fromStdString(entry.value);
  switch (entry.kind) {
    case forms::PictureEntry::Kind::label:
      return TextView(value, 16);
    case forms::PictureEntry::Kind::file:
      return new CoverPicture(readPicture(value));
    case forms::PictureEntry::Kind::picture:
      return new PictureTile(decodeBase64Picture(value), {100, 100}, 10, false);
  }
  return Margin(0);
}

}  // namespace lumora::app
