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

// Each half-size picture is the full one made smaller: the splash and the login pictures of a 1366x768
// window drawn from it differ from those drawn from the full picture only by the rounding of the two
// scalings, a few levels along the drawing's edges. The half copy is taken up to its own size.
TEST(Assets, AHalfSizePictureIsTheFullOneSmallerAndTakenUpToItsSize) {
  struct Case {
    const char* path;
    QSize shown;  // as the screen asks for it; 0: follows the other direction
    QSize half;   // the half copy's size
  };
  const Case cases[] = {
      {":/images/background.png", {455, 233}, {800, 500}},  // the splash, covered
      {":/images/logo.png", {0, 153}, {256, 256}},          // the login logo, a fifth of the height
      {":/images/glogin.png", {0, 76}, {600, 150}},         // the login picture, a tenth of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const QString path = QString::fromLatin1(c.path);
    const QString halfPath = pictureToScale(path, c.shown);
    ASSERT_NE(halfPath, path);
    ASSERT_EQ(decodeAsset(halfPath).size(), c.half);
    EXPECT_EQ(pictureToScale(path, c.half), halfPath);
    EXPECT_EQ(pictureToScale(path, c.half + QSize(1, 0)), path);
    EXPECT_EQ(pictureToScale(path, c.half + QSize(0, 1)), path);
    auto form = [&c](const QString& from) {
      const QPixmap picture = decodeAsset(from);
      const QPixmap shown = c.shown.width() > 0
                                ? picture.scaled(c.shown, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                : picture.scaledToHeight(c.shown.height(), Qt::SmoothTransformation);
      return shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage full = form(path), half = form(halfPath);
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
  // A picture without a half copy is its own.
  EXPECT_EQ(pictureToScale(":/images/user.png", {1, 1}), ":/images/user.png");
  EXPECT_EQ(pictureToScale(":/images/loading.gif", {1, 1}), ":/images/loading.gif");
}

}  // namespace
}  // namespace lumora::app
