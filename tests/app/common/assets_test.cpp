#include "app/common/assets.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>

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

// A picture a screen derives from a shipped one is kept, read back on the next call with the very
// pixels derived, and derived anew whenever the kept file is not whole or was made for something else.
TEST(Assets, AKeptPictureComesBackAsDerivedAndOnlyForWhatItWasMadeFor) {
  QTemporaryDir folder;
  setKeptAssetsFolder(folder.path());
  const QString path = QStringLiteral(":/images/background.png");
  int derived = 0;
  auto cover = [&derived](QSize to) {
    return [&derived, to](const QPixmap& picture) {
      ++derived;
      return picture.scaled(to, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    };
  };
  const QImage expected = decodeAsset(path).scaled(QSize(455, 233), Qt::KeepAspectRatioByExpanding,
                                                   Qt::SmoothTransformation).toImage();
  EXPECT_EQ(keptAsset(path, "splash", "cover 455x233", cover({455, 233})).toImage(), expected);
  EXPECT_EQ(derived, 1);
  const QStringList files = QDir(folder.path()).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  const QString file = folder.filePath(files.first());
  const QImage kept = keptAsset(path, "splash", "cover 455x233", cover({455, 233})).toImage();
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(kept.format(), expected.format());
  EXPECT_EQ(derived, 1);

  // Another form of the picture for the same use takes the use's one file; another use has its own.
  EXPECT_EQ(keptAsset(path, "splash", "cover 300x200", cover({300, 200})).size(), QSize(320, 200));
  EXPECT_EQ(derived, 2);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(keptAsset(path, "splash", "cover 300x200", cover({300, 200})).size(), QSize(320, 200));
  EXPECT_EQ(derived, 2);
  EXPECT_EQ(keptAsset(path, "splash", "cover 455x233", cover({455, 233})).toImage(), expected);
  EXPECT_EQ(derived, 3);
  EXPECT_EQ(keptAsset(path, "login", "cover 455x233", cover({455, 233})).toImage(), expected);
  EXPECT_EQ(derived, 4);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(keptAsset(path, "splash", "cover 455x233", cover({455, 233})).toImage(), expected);
  EXPECT_EQ(derived, 4);

  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray whole = in.readAll();
  in.close();
  const int keyAt = 32;  // the key follows the 32 bytes of the head
  struct Damage {
    const char* what;
    std::function<QByteArray(QByteArray)> apply;
  };
  const Damage damages[] = {
      {"empty", [](QByteArray) { return QByteArray(); }},
      {"cut in its rows", [](QByteArray b) { return b.left(b.size() - 100); }},
      {"cut in its head", [](QByteArray b) { return b.left(10); }},
      {"made for another picture", [keyAt](QByteArray b) { b[keyAt] = b[keyAt] ^ 1; return b; }},
      {"another magic", [](QByteArray b) { b[0] = 'X'; return b; }},
      {"rows longer than the picture", [](QByteArray b) { return b + QByteArray(400, '\0'); }},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(damage.apply(whole));
    out.close();
    const int before = derived;
    EXPECT_EQ(keptAsset(path, "splash", "cover 455x233", cover({455, 233})).toImage(), expected);
    EXPECT_EQ(derived, before + 1);
    EXPECT_EQ(keptAsset(path, "splash", "cover 455x233", cover({455, 233})).toImage(), expected);
    EXPECT_EQ(derived, before + 1);  // written whole again
  }
  EXPECT_TRUE(keptAsset(":/images/no-such-picture.png", "splash", "cover 455x233", cover({455, 233})).isNull());
  setKeptAssetsFolder(QString());
}

// The splash's half-size picture is the full one made smaller: the splash of a 1366-wide window drawn
// from it differs from one drawn from the full picture only by the rounding of the two scalings, a
// few levels along the drawing's edges.
TEST(Assets, TheSplashsHalfSizePictureIsTheFullOneSmaller) {
  const QSize to(455, 233);
  auto cover = [to](const char* path) {
    return decodeAsset(QString::fromLatin1(path))
        .scaled(to, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  const QImage full = cover(":/images/background.png"), half = cover(":/images/background_half.png");
  ASSERT_EQ(full.size(), half.size());
  int worst = 0;
  qint64 sum = 0;
  for (int y = 0; y < full.height(); ++y)
    for (int x = 0; x < full.width(); ++x) {
      const QRgb a = full.pixel(x, y), b = half.pixel(x, y);
      for (int shift : {0, 8, 16, 24}) {
        const int d = std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
        worst = std::max(worst, d);
        sum += d;
      }
    }
  EXPECT_LE(worst, 64);  // at the edges of the drawing only
  EXPECT_LT(double(sum) / (4.0 * full.width() * full.height()), 0.5);
}

}  // namespace
}  // namespace lumora::app
