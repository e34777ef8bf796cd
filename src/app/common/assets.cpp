#include "app/common/assets.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QtGlobal>

static void registerAssets() { Q_INIT_RESOURCE(assets); }

namespace lumora::app {
void initAssets() {
  static bool done = false;
  if (!done) registerAssets();
  done = true;
}

QPixmap decodeAsset(const QString& path) {
  initAssets();
  // From a temporary: the conversion to the pixmap's format happens in place.
  return QPixmap::fromImage(QImageReader(path).read());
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
