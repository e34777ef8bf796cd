#pragma once
// Pictures written to files in the format their names say: PNG under ".png", JPEG otherwise.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <filesystem>

namespace lumora::app {

// The picture's bytes in the format of fileName's extension (".png": PNG, anything else: JPEG).
QByteArray encodePicture(const QImage& image, const QString& fileName);
// Writes bytes over file completely, or throws std::runtime_error and leaves the file as it was.
void writePictureFile(const std::filesystem::path& file, const QByteArray& bytes);

}  // namespace lumora::app
