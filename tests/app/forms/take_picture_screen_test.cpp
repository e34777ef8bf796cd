// The camera screen on a stand-in video source: a shot, its crop, and what stays for the form.
#include "app/forms/take_picture_screen.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <fstream>

#include "app/common/camera_feed.h"
#include "app/common/dialogs.h"
#include "app/forms/crop_view.h"
#include "app/forms/picture_views.h"
#include "common/base64.h"
#include "forms/picture_files.h"
#include "support/file_dialog.h"
#include "support/form_page.h"

namespace lumora::app {
namespace {

namespace fs = std::filesystem;
using lumora::testing::FormPage;

// A 640 x 480 camera picture: a shelf of green, a yellow box in the middle.
QImage frame() {
  QImage img(640, 480, QImage::Format_RGB32);
  img.fill(QColor(0x2e, 0x7d, 0x32));
  QPainter p(&img);
  p.fillRect(QRect(220, 140, 200, 200), QColor(0xfb, 0xc0, 0x2d));
  return img;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QImage uploaded(Context& ctx, QByteArray* format) {
  QByteArray bytes = QByteArray::fromStdString(base64decode(ctx.formSlots.gambar_upload));
  QBuffer buf(&bytes);
  QImageReader reader(&buf);
  *format = reader.format();
  return reader.read();
}

void click(QWidget* w) {
  ASSERT_TRUE(w);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

struct CameraPage : FormPage {
  CameraFeed* feed = CameraFeed::external();
  TakePictureScreen* screen;
  CameraPage() : screen(new TakePictureScreen(context(), feed)) {
    screen->setFixedSize(600, 640);
    add(screen);
    settle();
  }
  QWidget* top() { return root->dialogs()->topCard(); }
  bool selesaiShown() { return screen->findChild<QWidget*>("takePictureSelesaiBox")->isVisibleTo(screen); }
};

TEST(TakePictureScreen, AShotIsCroppedIntoANewFileOfItsKind) {
  CameraPage p;
  Context& ctx = p.context();
  // Before the first picture: the camera starting, the logo, no "Selesai".
  auto* preview = p.screen->findChild<QStackedWidget*>("cameraPreview");
  EXPECT_EQ(preview->currentWidget()->objectName(), "cameraStarting");
  EXPECT_TRUE(p.screen->findChild<QWidget*>("imageSmart"));
  EXPECT_FALSE(p.selesaiShown());

  // "Take Foto" before the camera has started waits for its first picture.
  click(p.screen->findChild<QToolButton*>("takeFoto"));
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);
  p.feed->takeFrame(frame());
  ASSERT_TRUE(p.top());
  EXPECT_EQ(p.top()->objectName(), "cropDialog");
  const fs::path shot = p.screen->image();
  EXPECT_EQ(shot.parent_path(), forms::cameraFolder(ctx));
  EXPECT_EQ(shot.extension(), ".jpg");
  EXPECT_EQ(ctx.formSlots.gambar_upload, base64encode(readFile(shot)));  // the shot is accepted at once
  EXPECT_EQ(ctx.formSlots.path_gambar, shot.string());

  // "16:9", then the reset icon: ratio 1.0 and the whole picture.
  click(p.top()->findChild<QToolButton*>("cropAspectRatios"));
  click(p.top()->findChild<QPushButton*>("aspectRatioDialog_4"));
  EXPECT_EQ(p.screen->cropController()->aspectRatio(), 16.0 / 9.0);
  click(p.top()->findChild<QToolButton*>("cropReset"));
  EXPECT_EQ(p.screen->cropController()->aspectRatio(), 1.0);
  EXPECT_EQ(p.screen->cropController()->crop(), (forms::CropRect{0, 0, 1, 1}));
  lumora::testing::saveGrab(p.root.get(), "take_picture_crop.png");
  click(p.top()->findChild<QPushButton*>("cropSelesai"));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);

  // The cut went into a new file of the shot's kind; the shot itself is kept.
  const fs::path cut = ctx.formSlots.path_gambar;
  EXPECT_NE(cut, shot);
  EXPECT_EQ(cut.parent_path(), forms::cameraFolder(ctx));
  EXPECT_EQ(cut.extension(), ".jpg");
  EXPECT_TRUE(fs::exists(shot));
  QByteArray format;
  const QImage picture = uploaded(ctx, &format);
  EXPECT_EQ(format, "jpeg");
  EXPECT_EQ(picture.size(), QSize(480, 480));  // the centred square of 640 x 480
  EXPECT_EQ(ctx.formSlots.gambar_upload, base64encode(readFile(cut)));
  ASSERT_EQ(ctx.formSlots.imageadd.size(), 1u);
  EXPECT_EQ(ctx.formSlots.imageadd[0].value, cut.string());
  p.settle();
  EXPECT_TRUE(p.selesaiShown());
  EXPECT_TRUE(p.screen->findChild<PictureTile*>());
  lumora::testing::saveGrab(p.screen, "take_picture_screen.png");

  // A crop dialog closed without "Selesai" leaves the uncropped shot for the form.
  click(p.screen->findChild<QToolButton*>("takeFoto"));
  const fs::path second = p.screen->image();
  EXPECT_NE(second, shot);
  click(p.top()->findChild<QWidget*>("ColorBarr")->findChild<QAbstractButton*>());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);
  EXPECT_EQ(ctx.formSlots.gambar_upload, base64encode(readFile(second)));
  EXPECT_EQ(uploaded(ctx, &format).size(), QSize(640, 480));
  // The screen's own controller kept its ratio between the shots.
  EXPECT_EQ(p.screen->cropController()->aspectRatio(), 1.0);
}

TEST(TakePictureScreen, ALaterScreenShowsTheLastPictureAndSelesaiWhileItIsSet) {
  FormPage p;
  Context& ctx = p.context();
  auto* feed = CameraFeed::external();
  QPointer<TakePictureScreen> screen = new TakePictureScreen(ctx, feed);
  p.root->navigator()->push(screen);
  feed->takeFrame(frame());
  click(screen->findChild<QToolButton*>("takeFoto"));
  click(p.root->dialogs()->topCard()->findChild<QPushButton*>("cropSelesai"));
  const std::string last = ctx.formSlots.path_gambar;

  // "Selesai" closes the screen, and the camera with it.
  click(screen->findChild<QToolButton*>("takePictureSelesai"));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(screen);
  EXPECT_EQ(p.root->navigator()->top(), p.page);

  auto* later = p.add(new TakePictureScreen(ctx, CameraFeed::external()));
  p.settle();
  auto* thumb = later->findChild<PictureTile*>();
  ASSERT_TRUE(thumb);
  EXPECT_FALSE(thumb->picture().isNull());
  EXPECT_TRUE(later->findChild<QWidget*>("takePictureSelesaiBox")->isVisibleTo(later));

  ctx.formSlots.setResetdata();  // the next form: the thumbnail stays, "Selesai" waits for a picture
  auto* next = p.add(new TakePictureScreen(ctx, CameraFeed::external()));
  p.settle();
  EXPECT_TRUE(next->findChild<PictureTile*>());
  EXPECT_FALSE(next->findChild<QWidget*>("takePictureSelesaiBox")->isVisibleTo(next));
  EXPECT_EQ(ctx.formSlots.path_gambar, last);
}

TEST(TakePictureScreen, ACameraThatFailsSaysSoAndOffersAFile) {
  CameraPage p;
  emit p.feed->failed();
  EXPECT_EQ(p.screen->findChild<QLabel*>("noCameraText")->text(), "Kamera Tidak Dapat Dibuka.\nPilih Gambar Dari File.");
  EXPECT_FALSE(p.screen->findChild<QToolButton*>("takeFoto")->isEnabled());
  EXPECT_TRUE(p.screen->findChild<QPushButton*>("takePictureFile")->isVisibleTo(p.screen));
}

TEST(TakePictureScreen, APngChosenInsteadOfTheCameraTravelsAsJpeg) {
  FormPage p;
  Context& ctx = p.context();
  auto* screen = p.add(new TakePictureScreen(ctx, new CameraFeed(CameraDevice())));
  p.settle();
  EXPECT_EQ(screen->findChild<QLabel*>("noCameraText")->text(), "Kamera Tidak Ditemukan.\nPilih Gambar Dari File.");
  const fs::path png = p.dir.path() / "rak.png";
  ASSERT_TRUE(frame().save(QString::fromStdString(png.string()), "PNG"));
  const std::string original = readFile(png);

  lumora::testing::answerFileDialog(QString::fromStdString(png.string()));
  click(screen->findChild<QPushButton*>("takePictureFile"));
  ASSERT_TRUE(p.root->dialogs()->topCard());
  ASSERT_EQ(p.root->dialogs()->topCard()->objectName(), "cropDialog");
  // Before the crop the picture already waits for the form, as JPEG under a ".jpg" name.
  QByteArray format;
  EXPECT_EQ(uploaded(ctx, &format).size(), QSize(640, 480));
  EXPECT_EQ(format, "jpeg");
  EXPECT_EQ(fs::path(ctx.formSlots.path_gambar).extension(), ".jpg");
  EXPECT_EQ(fs::path(ctx.formSlots.path_gambar).parent_path(), forms::cameraFolder(ctx));

  click(p.root->dialogs()->topCard()->findChild<QPushButton*>("cropSelesai"));
  EXPECT_EQ(uploaded(ctx, &format).size(), QSize(269, 384));  // ratio 0.7 inside 512 x 384
  EXPECT_EQ(format, "jpeg");
  EXPECT_EQ(fs::path(ctx.formSlots.path_gambar).extension(), ".jpg");
  EXPECT_EQ(readFile(png), original);  // the user's own file is left as it was
}

}  // namespace
}  // namespace lumora::app
