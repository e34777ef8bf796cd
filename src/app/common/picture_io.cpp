/*
 * Encodes an image into bytes in memory and writes such bytes to a file, as two separate steps.
 * Both report failure by throwing std::runtime_error.
 */
#include "app/common/picture_io.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <stdexcept>

namespace lumora::app {

namespace {
constexpr int kJpegQuality = 90;
}

QByteArray encodePicture(const QImage& image, const QString& fileName) {
  if (image.isNull()) throw std::runtime_error("no picture to write");
  const bool png = fileName.endsWith(".png", Qt::CaseInsensitive);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // JPEG has no transparency: a see-through part becomes white, not black.
  QImage source = image;
  if (!png && image.hasAlphaChannel()) {
    source = QImage(image.size(), QImage::Format_RGB32);
    source.fill(Qt::white);
    // The temporary painter ends with this statement, so source is no longer being painted on when
    // it is saved.
    QPainter(&source).drawImage(0, 0, image);
  }
  // Quality -1 leaves PNG at Qt's default setting.
  if (!source.save(&buffer, png ? "PNG" : "JPEG", png ? -1 : kJpegQuality))
    throw std::runtime_error("the picture cannot be encoded");
  return bytes;
}

void fillNewPictureFile(const std::filesystem::path& file, const QByteArray& bytes) {
  QSaveFile out(QString::fromStdString(file.string()));
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    std::error_code ec;
    // QSaveFile leaves the file made beforehand in place when it fails, so it is removed here; the
    // error_code form keeps a failed removal from throwing in place of the error below.
    std::filesystem::remove(file, ec);
    throw std::runtime_error("the picture file cannot be written");
  }
}

}  // namespace lumora::app
