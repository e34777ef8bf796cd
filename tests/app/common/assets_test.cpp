#include "app/common/assets.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDirIterator>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>

namespace lumora::app {
namespace {

// Every shipped picture decodes to what QPixmap(path) gives: the same pixels in the same format,
// whichever buffer the decoder wrote into; the cached form is the same picture again.
TEST(Assets, DecodedPicturesAreThoseQPixmapGives) {
  initAssets();
  int pictures = 0;
  for (QDirIterator it(":/images"); it.hasNext();) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    const QImage expected = QPixmap(path).toImage();
    ASSERT_FALSE(expected.isNull());
    const QImage decoded = decodeAsset(path).toImage();
    EXPECT_EQ(decoded.format(), expected.format());
    EXPECT_EQ(decoded, expected);
    EXPECT_EQ(decoded.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(decoded.dotsPerMeterY(), expected.dotsPerMeterY());
    EXPECT_EQ(decoded.colorSpace(), expected.colorSpace());
    EXPECT_EQ(cachedAsset(path).toImage(), expected);
    ++pictures;
  }
  EXPECT_GE(pictures, 3);
  EXPECT_TRUE(decodeAsset(":/images/no-such-picture.png").isNull());
  QPixmapCache::clear();
}

}  // namespace
}  // namespace lumora::app
