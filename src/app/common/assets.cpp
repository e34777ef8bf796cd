#include "app/common/assets.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <cstring>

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

// The decoded picture goes into a buffer made here, so that a large one lies in huge pages: a
// 1600x1000 picture is 1,600 small pages otherwise, each faulted in on its own as the decoder first
// writes it. The buffer starts on a huge-page boundary and spans whole huge pages, so that all of it
// can have them; freed, it goes back to the heap for the pictures and window buffers after it.
constexpr qsizetype kHuge = 2 << 20;

bool wantsHugePages(QSize size, QImage::Format format) {
#ifdef __linux__
  const bool fourBytes = format == QImage::Format_ARGB32 || format == QImage::Format_RGB32 ||
                         format == QImage::Format_ARGB32_Premultiplied;
  return fourBytes && qsizetype(size.width()) * size.height() * 4 >= 2 * kHuge;
#else
  Q_UNUSED(size);
  Q_UNUSED(format);
  return false;
#endif
}

QImage hugePageImage(QSize size, QImage::Format format) {
#ifdef __linux__
  const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
  const qsizetype span = (bytesPerLine * size.height() + kHuge - 1) & ~(kHuge - 1);
  void* block = std::aligned_alloc(kHuge, span);
  if (!block) return QImage(size, format);
  madvise(block, span, MADV_HUGEPAGE);  // advice only: ignored if not had
  return QImage(static_cast<uchar*>(block), size.width(), size.height(), bytesPerLine, format,
                [](void* b) { std::free(b); }, block);
#else
  return QImage(size, format);
#endif
}

// A picture decoded into a buffer of its own is premultiplied here: the pixmap would convert it into
// a second full-size buffer, as it converts in place only a buffer the picture allocated itself.
// Band by band through the picture's own conversion, each band small enough to stay on this thread.
void premultiplyInPlace(QImage& image) {
  if (image.format() != QImage::Format_ARGB32) return;
  const int band = std::max(1, 65535 / std::max(1, image.width()));
  const qsizetype rowBytes = qsizetype(image.width()) * 4;
  for (int y = 0; y < image.height(); y += band) {
    const int rows = std::min(band, image.height() - y);
    uchar* first = image.scanLine(y);
    const QImage part = QImage(first, image.width(), rows, image.bytesPerLine(), QImage::Format_ARGB32)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int r = 0; r < rows; ++r) std::memcpy(first + r * image.bytesPerLine(), part.constScanLine(r), rowBytes);
  }
  image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage decodeInto(QImageReader& reader) {
  QImage image;
  const QSize size = reader.size();
  const QImage::Format format = reader.imageFormat();
  const bool huge = size.isValid() && wantsHugePages(size, format);
  // The decoder writes into it when size and format are its own.
  if (huge) image = hugePageImage(size, format);
  else if (size.isValid() && format != QImage::Format_Invalid) image = QImage(size, format);
  const uchar* made = image.isNull() ? nullptr : image.constBits();
  if (!reader.read(&image)) return QImage();
  if (huge && image.constBits() == made) premultiplyInPlace(image);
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
