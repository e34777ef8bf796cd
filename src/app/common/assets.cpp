#include "app/common/assets.h"

#include <libdeflate.h>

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

// room: bytes the buffer must hold beyond the picture's own, at least (a reader's work before the rows are in place).
QImage hugePageImage(QSize size, QImage::Format format, qsizetype room = 0) {
#ifdef __linux__
  const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
  const qsizetype span = (std::max(bytesPerLine * size.height(), room) + kHuge - 1) & ~(kHuge - 1);
  void* block = std::aligned_alloc(kHuge, span);
  if (!block) return QImage(size, format);
  madvise(block, span, MADV_HUGEPAGE);  // advice only: ignored if not had
  return QImage(static_cast<uchar*>(block), size.width(), size.height(), bytesPerLine, format,
                [](void* b) { std::free(b); }, block);
#else
  Q_UNUSED(room);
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
  // 8 bits, RGBA, deflate, adaptive filters, not interlaced.
  if (ihdr[16] != 8 || ihdr[17] != 6 || ihdr[18] != 0 || ihdr[19] != 0 || ihdr[20] != 0) return false;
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

// PNG's predictor of a byte from the byte to its left, the one above and the one above-left.
inline uchar paeth(int left, int above, int aboveLeft) {
  const int p = left + above - aboveLeft;
  const int pa = std::abs(p - left), pb = std::abs(p - above), pc = std::abs(p - aboveLeft);
  return uchar(pa <= pb && pa <= pc ? left : pb <= pc ? above : aboveLeft);
}

// One row's filter undone: from (its filter byte first) to out, with the row above already undone (null for
// the first). out may lie before from in the same buffer, at most as far as the filter byte: each byte is
// read before its place is written. False for a filter PNG does not have.
bool unfilterRow(const uchar* from, uchar* out, const uchar* above, qsizetype bytes) {
  constexpr int kPixel = 4;
  const uchar filter = from[0];
  ++from;
  switch (filter) {
    case 0:
      std::memmove(out, from, size_t(bytes));
      return true;
    case 1:
      for (qsizetype i = 0; i < bytes; ++i) out[i] = uchar(from[i] + (i >= kPixel ? out[i - kPixel] : 0));
      return true;
    case 2:
      for (qsizetype i = 0; i < bytes; ++i) out[i] = uchar(from[i] + (above ? above[i] : 0));
      return true;
    case 3:
      for (qsizetype i = 0; i < bytes; ++i)
        out[i] = uchar(from[i] + (((i >= kPixel ? out[i - kPixel] : 0) + (above ? above[i] : 0)) >> 1));
      return true;
    case 4:
      for (qsizetype i = 0; i < bytes; ++i)
        out[i] = uchar(from[i] + paeth(i >= kPixel ? out[i - kPixel] : 0, above ? above[i] : 0,
                                       i >= kPixel && above ? above[i - kPixel] : 0));
      return true;
    default:
      return false;
  }
}

// Such a PNG read straight into the picture's buffer as RGBA bytes: its pixel data inflated by libdeflate into
// that buffer, then each row's filter undone in place, moving it to where the picture's row lies. The
// checksums are not worked out: the bytes are part of the program itself. Null when the data is not whole.
QImage readPlainRgbaPng(const uchar* data, qsizetype size) {
  const QSize pictureSize(int(qFromBigEndian<quint32>(data + 16)), int(qFromBigEndian<quint32>(data + 20)));
  if (pictureSize.isEmpty() || pictureSize.width() > 20000 || pictureSize.height() > 20000) return QImage();
  const qsizetype rowBytes = qsizetype(pictureSize.width()) * 4;
  const qsizetype filtered = (rowBytes + 1) * pictureSize.height();
  QImage image;
  if (wantsHugePages(pictureSize, QImage::Format_RGBA8888)) {
    image = hugePageImage(pictureSize, QImage::Format_RGBA8888, filtered);
  } else if (void* block = std::malloc(size_t(filtered))) {
    image = QImage(static_cast<uchar*>(block), pictureSize.width(), pictureSize.height(), rowBytes,
                   QImage::Format_RGBA8888, [](void* b) { std::free(b); }, block);
  }
  if (image.isNull() || image.bytesPerLine() != rowBytes) return QImage();
  // The pixel data, whole: a shipped picture has it in one chunk; more are joined.
  QByteArray joined;
  const uchar* deflated = nullptr;
  qsizetype deflatedSize = 0;
  int chunks = 0;
  for (qsizetype at = 8; at + 12 <= size;) {
    const qsizetype length = qFromBigEndian<quint32>(data + at);
    const uchar* body = data + at + 8;
    if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
      if (++chunks == 1) {
        deflated = body;
        deflatedSize = length;
      } else {
        if (chunks == 2) joined = QByteArray(reinterpret_cast<const char*>(deflated), deflatedSize);
        joined.append(reinterpret_cast<const char*>(body), length);
      }
    } else if (std::memcmp(data + at + 4, "pHYs", 4) == 0 && length == 9 && body[8] == 1) {
      image.setDotsPerMeterX(int(qFromBigEndian<quint32>(body)));
      image.setDotsPerMeterY(int(qFromBigEndian<quint32>(body + 4)));
    }
    at += 12 + length;
  }
  if (chunks > 1) {
    deflated = reinterpret_cast<const uchar*>(joined.constData());
    deflatedSize = joined.size();
  }
  if (!deflated) return QImage();
  uchar* buffer = image.bits();
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  if (!inflater) return QImage();
  const libdeflate_result inflated =
      libdeflate_zlib_decompress(inflater, deflated, size_t(deflatedSize), buffer, size_t(filtered), nullptr);
  libdeflate_free_decompressor(inflater);
  if (inflated != LIBDEFLATE_SUCCESS) return QImage();
  for (int y = 0; y < pictureSize.height(); ++y) {
    uchar* out = buffer + y * rowBytes;
    if (!unfilterRow(buffer + y * (rowBytes + 1), out, y > 0 ? out - rowBytes : nullptr, rowBytes)) return QImage();
  }
  return image;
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

QPixmap cachedAsset(const QString& path) {
  const QString key = QStringLiteral("lumora-asset:") + path;
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = decodeAsset(path);
  if (!pixmap.isNull()) QPixmapCache::insert(key, pixmap);
  return pixmap;
}
}  // namespace lumora::app
