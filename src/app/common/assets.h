#pragma once
#include <QPixmap>
#include <QString>
#include <functional>

namespace lumora::app {
// Registers the pictures shipped with the program (the resources live in a static library).
void initAssets();
// A shipped picture (a resource path) as QPixmap(path) gives it, decoded straight into the one buffer
// the pixmap keeps: QPixmap(path) converts a picture with alpha into a second full-size copy.
// Not kept in the pixmap cache: for a picture shown once.
QPixmap decodeAsset(const QString& path);
// The same, kept in the pixmap cache for the screens that show it again at other sizes.
QPixmap cachedAsset(const QString& path);
// A shipped picture as a screen shows it: derive(picture) for the size or form named by how (say
// "cover 455x233"). The result is kept on disk, so that a later start reads its pixels instead of
// decoding and scaling the shipped picture again: one file for each picture and use (say "splash"), the
// last form made, so a window resized again and again keeps one file. It belongs to this build of the
// program, this picture and this form; anything else found there (another build, a cut file) is derived anew.
QPixmap keptAsset(const QString& path, const QString& use, const QString& how,
                  const std::function<QPixmap(const QPixmap&)>& derive);
// The shipped picture to make a form of shown pixels from (0 in a direction that follows the other):
// its half-size copy ("x_half.png" beside "x.png") when that copy has at least as many pixels each way,
// else the picture itself. A first start then decodes a quarter of the pixels.
QString pictureToScale(const QString& path, QSize shown);
// Where keptAsset keeps its pictures (a folder of the cache location unless set).
void setKeptAssetsFolder(const QString& folder);
QString keptAssetsFolder();
}  // namespace lumora::app
