#pragma once
// Pictures written to files in the format their names say: PNG under ".png", JPEG otherwise.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <filesystem>

namespace lumora::app {

// The picture's bytes in the format of fileName's extension (".png": PNG, anything else: JPEG).
QByteArray encodePicture(const QImage& image, const QString& fileName);
// Fills a picture file just made for them with bytes; when that fails the file is taken away again
// and std::runtime_error thrown, so no empty or partial picture is left behind.
void fillNewPictureFile(const std::filesystem::path& file, const QByteArray& bytes);

}  // namespace lumora::app
