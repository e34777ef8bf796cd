#include "app/common/assets.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QtGlobal>

#ifdef __linux__
#include <sys/mman.h>
#endif

static void registerAssets() { Q_INIT_RESOURCE(assets); }

namespace lumora::app {
void initAssets() {
  static bool done = false;
  if (!done) registerAssets();
  done = true;
}

namespace {

// The decoded picture goes into a buffer made here, so that a large one can ask for huge pages: a
// 1600x1000 picture is 1,600 pages otherwise, each faulted in on its own as the decoder first writes it.
QImage decodeInto(QImageReader& reader) {
  QImage image;
  const QSize size = reader.size();
  const QImage::Format format = reader.imageFormat();
  if (size.isValid() && format != QImage::Format_Invalid) {
    image = QImage(size, format);  // the decoder writes into it when size and format are its own
#ifdef __linux__
    constexpr quintptr kPage = 4096;
    constexpr qsizetype kHuge = 2 << 20;
    if (!image.isNull() && image.sizeInBytes() >= 2 * kHuge) {
      const quintptr begin = (reinterpret_cast<quintptr>(image.bits()) + kPage - 1) & ~(kPage - 1);
      const quintptr end = (reinterpret_cast<quintptr>(image.bits()) + image.sizeInBytes()) & ~(kPage - 1);
      madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // advice only: ignored if not had
    }
#endif
  }
  if (!reader.read(&image)) return QImage();
  return image;
}

}  // namespace

QPixmap decodeAsset(const QString& path) {
  initAssets();
  QImageReader reader(path);
  // A shipped PNG goes straight to the built-in decoder: left to find its own, the reader loads
  // every picture plugin (GIF, ICO, JPEG) to ask each whether it reads PNG.
  if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
    reader.setAutoDetectImageFormat(false);
    reader.setFormat("png");
  }
  // From a temporary: the conversion to the pixmap's format happens in place.
  return QPixmap::fromImage(decodeInto(reader));
}

QPixmap cachedAsset(const QString& path) {
  const QString key = QStringLiteral("lumora-asset:") + path;
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = decodeAsset(path);
  if (!pixmap.isNull()) QPixmapCache::insert(key, pixmap);
  return pixmap;
}
}  // namespace lumora::app
