#include "app/common/assets.h"

#include <png.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>
#include <QResource>
#include <QStandardPaths>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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
                         format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA8888;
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

// A shipped PNG Qt's reader would read without any colour handling: 8-bit RGBA, not interlaced, and no chunk
// but the header, the pixel density, the pixel data and the end (no gamma, colour profile or text).
bool plainRgbaPng(const uchar* data, qsizetype size) {
  static const uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
  const uchar* ihdr = data + 8;
  if (qFromBigEndian<quint32>(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return false;
  if (ihdr[16] != 8 || ihdr[17] != PNG_COLOR_TYPE_RGB_ALPHA || ihdr[20] != PNG_INTERLACE_NONE) return false;
  for (qsizetype at = 8; at + 12 <= size;) {
    const quint32 length = qFromBigEndian<quint32>(data + at);
    const char* type = reinterpret_cast<const char*>(data + at + 4);
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    if (std::memcmp(type, "IHDR", 4) != 0 && std::memcmp(type, "pHYs", 4) != 0 && std::memcmp(type, "IDAT", 4) != 0)
      return false;
    if (length > quint32(size - at - 12)) return false;
    at += 12 + qsizetype(length);
  }
  return false;
}

struct PngSource {
  const uchar* data;
  qsizetype size;
  qsizetype at;
};

// libpng's part of the read below; false when libpng refuses the file. Only what is set before the jump
// point is used after it.
bool readPngRows(png_structp png, png_infop info, PngSource* source, png_bytepp rows, QImage* image) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, [](png_structp p, png_bytep out, png_size_t length) {
    auto* s = static_cast<PngSource*>(png_get_io_ptr(p));
    if (qsizetype(length) > s->size - s->at) png_error(p, "cut short");
    std::memcpy(out, s->data + s->at, length);
    s->at += qsizetype(length);
  });
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != png_uint_32(image->width()) ||
      png_get_image_height(png, info) != png_uint_32(image->height()) || png_get_rowbytes(png, info) != png_size_t(image->width()) * 4)
    png_error(png, "not the picture looked at");
  png_read_image(png, rows);
  image->setDotsPerMeterX(int(png_get_x_pixels_per_meter(png, info)));
  image->setDotsPerMeterY(int(png_get_y_pixels_per_meter(png, info)));
  return true;
}

// Such a PNG read with libpng straight into the picture's buffer as RGBA bytes. The checksums are not
// worked out: the bytes are part of the program itself, and the Adler-32 of the pixel data costs more
// than inflating them. Null when libpng refuses the file.
QImage readPlainRgbaPng(const uchar* data, qsizetype size) {
  const QSize pictureSize(int(qFromBigEndian<quint32>(data + 16)), int(qFromBigEndian<quint32>(data + 20)));
  if (pictureSize.isEmpty() || pictureSize.width() > 20000 || pictureSize.height() > 20000) return QImage();
  QImage image = wantsHugePages(pictureSize, QImage::Format_RGBA8888)
                     ? hugePageImage(pictureSize, QImage::Format_RGBA8888)
                     : QImage(pictureSize, QImage::Format_RGBA8888);
  if (image.isNull()) return QImage();
  std::vector<png_bytep> rows(size_t(pictureSize.height()));
  for (int y = 0; y < pictureSize.height(); ++y) rows[size_t(y)] = image.scanLine(y);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  PngSource source{data, size, 0};
  const bool read = info && readPngRows(png, info, &source, rows.data(), &image);
  if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return read ? image : QImage();
}

// A picture decoded into a buffer of its own is premultiplied here: the pixmap would convert it into
// a second full-size buffer, as it converts in place only a buffer the picture allocated itself.
// Band by band through the picture's own conversion, each band small enough to stay on this thread.
void premultiplyInPlace(QImage& image) {
  const QImage::Format from = image.format();
  if (from != QImage::Format_ARGB32 && from != QImage::Format_RGBA8888) return;
  const int band = std::max(1, 65535 / std::max(1, image.width()));
  const qsizetype rowBytes = qsizetype(image.width()) * 4;
  for (int y = 0; y < image.height(); y += band) {
    const int rows = std::min(band, image.height() - y);
    uchar* first = image.scanLine(y);
    const QImage part = QImage(first, image.width(), rows, image.bytesPerLine(), from)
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
  if (path.startsWith(u':') && path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
        plainRgbaPng(resource.data(), resource.size())) {
      QImage image = readPlainRgbaPng(resource.data(), resource.size());
      if (!image.isNull()) {
        // Turned into the pixmap's own format here, in the same buffer, band by band.
        premultiplyInPlace(image);
        return QPixmap::fromImage(std::move(image));
      }
    }
  }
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

namespace {

QString& keptFolder() {
  static QString folder;
  return folder;
}

// What a kept picture was made from: the picture's bytes, the program and the Qt that derived it.
QByteArray keptKey(const QString& path, const QString& how) {
  const QResource resource(path);
  // The program by its file's size and time, read without the local time zone.
  struct stat program {};
  ::stat("/proc/self/exe", &program);
  const QByteArray content = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
                                 ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                                 : QByteArray();
  return (path + u'|' + how + u'|' + QString::number(resource.size()) + u'|' +
          QString::number(qHash(content, 0), 16) + u'|' + QString::number(qint64(program.st_size)) + u'|' +
          QString::number(qint64(program.st_mtim.tv_sec)) + u'.' + QString::number(qint64(program.st_mtim.tv_nsec)) +
          u'|' + QLatin1String(qVersion()))
      .toUtf8();
}

// A kept picture's file: its key, then the picture's size, format and density, then its rows.
struct KeptHeader {
  char magic[4];
  qint32 keyLength;
  qint32 width;
  qint32 height;
  qint32 bytesPerLine;
  qint32 format;
  double devicePixelRatio;
};

QImage readKept(const QString& file, const QByteArray& key) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return QImage();
  KeptHeader h;
  if (in.read(reinterpret_cast<char*>(&h), sizeof h) != qint64(sizeof h) || std::memcmp(h.magic, "LKP1", 4) != 0 ||
      h.keyLength != key.size() || in.read(h.keyLength) != key)
    return QImage();
  if (h.format != QImage::Format_ARGB32_Premultiplied && h.format != QImage::Format_RGB32) return QImage();
  if (h.width <= 0 || h.height <= 0 || h.width > 20000 || h.height > 20000 || h.bytesPerLine != h.width * 4)
    return QImage();
  const qint64 bytes = qint64(h.bytesPerLine) * h.height;
  if (in.size() != qint64(sizeof h) + h.keyLength + bytes) return QImage();
  QImage image(h.width, h.height, QImage::Format(h.format));
  if (image.isNull() || image.bytesPerLine() != h.bytesPerLine) return QImage();
  if (in.read(reinterpret_cast<char*>(image.bits()), bytes) != bytes) return QImage();
  image.setDevicePixelRatio(h.devicePixelRatio);
  return image;
}

void writeKept(const QString& file, const QByteArray& key, const QImage& image) {
  if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32) return;
  QDir().mkpath(QFileInfo(file).path());
  KeptHeader h{{'L', 'K', 'P', '1'}, qint32(key.size()), image.width(), image.height(), qint32(image.width() * 4),
               qint32(image.format()), image.devicePixelRatio()};
  // Written aside, under a name of this process's own, and put in place whole: a reader (another
  // program started meanwhile too) finds the old file, a new one or none, never two writers' rows mixed.
  const QString part = file + u'.' + QString::number(::getpid()) + QStringLiteral(".part");
  QFile out(part);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  bool written = out.write(reinterpret_cast<const char*>(&h), sizeof h) == qint64(sizeof h) && out.write(key) == key.size();
  for (int y = 0; written && y < image.height(); ++y)
    written = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), h.bytesPerLine) == h.bytesPerLine;
  out.close();
  if (!written || out.error() != QFile::NoError ||
      ::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0)
    QFile::remove(part);
}

}  // namespace

void setKeptAssetsFolder(const QString& folder) { keptFolder() = folder; }

QString keptAssetsFolder() {
  if (keptFolder().isEmpty())
    keptFolder() = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
  return keptFolder();
}

QPixmap keptAsset(const QString& path, const QString& use, const QString& how,
                  const std::function<QPixmap(const QPixmap&)>& derive) {
  initAssets();
  const QByteArray key = keptKey(path, use + u'|' + how);
  const QString file =
      keptAssetsFolder() + u'/' + QString::number(qHash(path + u'|' + use, 0), 16) + QStringLiteral(".pixels");
  QImage kept = readKept(file, key);
  if (!kept.isNull()) return QPixmap::fromImage(std::move(kept));
  const QPixmap source = decodeAsset(path);
  if (source.isNull()) return QPixmap();
  QPixmap made = derive(source);
  if (!made.isNull()) writeKept(file, key, made.toImage());
  return made;
}

QString pictureToScale(const QString& path, QSize shown) {
  initAssets();
  QString half = path;
  if (!half.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return path;
  half.insert(half.size() - 4, QLatin1String("_half"));
  // Read from its header alone; a copy that is not there has no valid size.
  const QSize size = QImageReader(half, "png").size();
  return size.isValid() && size.width() >= shown.width() && size.height() >= shown.height() ? half : path;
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
