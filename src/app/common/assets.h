#pragma once
#include <QPixmap>
#include <QString>

namespace lumora::app {
// Registers the pictures shipped with the program (the resources live in a static library).
void initAssets();
// A shipped picture (a resource path) as QPixmap(path) gives it, decoded straight into the one buffer
// the pixmap keeps: QPixmap(path) converts a picture with alpha into a second full-size copy.
// Not kept in the pixmap cache: for a picture shown once.
QPixmap decodeAsset(const QString& path);
// The same, kept in the pixmap cache for the screens that show it again at other sizes.
QPixmap cachedAsset(const QString& path);
}  // namespace lumora::app
