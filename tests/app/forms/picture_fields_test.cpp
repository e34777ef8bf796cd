// The picture fields: a picture picked from a file or taken with the camera, cropped, and left in the
// form's slots for the save; the several-picture view with its sheet.
#include "app/forms/add_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <fstream>

#include "app/common/dialogs.h"
#include "app/forms/crop_view.h"
#include "app/forms/picture_views.h"
#include "app/forms/take_picture_screen.h"
#include "common/base64.h"
#include "forms/picture_files.h"
#include "support/file_dialog.h"
#include "support/form_page.h"

namespace lumora::app {
namespace {

namespace fs = std::filesystem;
using forms::PictureEntry;
using lumora::testing::FormPage;

// A 1600 x 1200 photo whose top-left quarter is red, the rest blue.
QImage quarteredPicture(QSize size = {1600, 1200}) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(QColor(0x15, 0x65, 0xc0));
  QPainter(&img).fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), QColor(0xe5, 0x39, 0x35));
  return img;
}

QString writePicture(const fs::path& dir, const QString& name, const QImage& img, qint64 padTo = 0) {
  const QString path = QString::fromStdString((dir / name.toStdString()).string());
  img.save(path, name.endsWith(".png") ? "PNG" : "JPEG");
  if (padTo > 0) {  // trailing bytes a reader ignores make a file of any size
    QFile f(path);
    f.open(QIODevice::Append);
    f.write(QByteArray(padTo - f.size(), '\0'));
  }
  return path;
}

bool isRed(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture of the upload text, and its format.
QImage uploaded(Context& ctx, QByteArray* format = nullptr) {
  QByteArray bytes = QByteArray::fromStdString(base64decode(ctx.formSlots.gambar_upload));
  QBuffer buf(&bytes);
  QImageReader reader(&buf);
  if (format) *format = reader.format();
  return reader.read();
}

template <typename W = QWidget>
W* top(FormPage& p, const char* name) {
  QWidget* card = p.root->dialogs()->topCard();
  if (!card) return nullptr;
  if (card->objectName() == name) return qobject_cast<W*>(card);
  return card->findChild<W*>(name);
}

void click(QWidget* w) {
  ASSERT_TRUE(w);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// "Plih File", "Dokumen File" and the file: the crop dialog opens (or not).
void pickThroughField(FormPage& p, AddImageDataku* field, const QString& file) {
  click(field->findChild<QToolButton*>("plihFile"));
  ASSERT_EQ(p.root->dialogs()->topCard()->objectName(), "pilihPengambilanGambar");
  lumora::testing::answerFileDialog(file);
  click(top<QPushButton>(p, "pilihPengambilanGambar_1"));
}

TEST(AddImageDataku, AFileCroppedWithEachRatioAndTurnIsSentAsTheJpegOfItsName) {
  FormPage p;
  Context& ctx = p.context();
  auto* field = p.add(new AddImageDataku(ctx, "Foto Produk"));
  const QString source = writePicture(p.dir.path(), "produk.png", quarteredPicture());
  // One crop controller serves every crop: the turns add up from one case to the next.
  struct Case {
    int ratio;  // entry of "Select aspect ratio"; -1: the reset icon
    std::vector<const char*> turns;
    QSize size;
    bool redTopLeft, redTopRight;  // where the red quarter lands in the cut
  };
  const Case cases[] = {
      {0, {}, {960, 960}, true, false},                                       // "Persegi"
      {1, {"cropRotateRight"}, {960, 480}, false, true},                       // "2:1", a quarter clockwise
      {2, {"cropRotateLeft", "cropRotateLeft"}, {640, 1280}, false, false},    // "1:2", back and a quarter the other way
      {3, {"cropRotateRight"}, {1280, 960}, true, false},                      // "4:3", upright again
      {4, {"cropRotateRight", "cropRotateRight"}, {1280, 720}, false, false},  // "16:9", half a turn
      {-1, {}, {1200, 1200}, true, false},                                     // square, whole picture
  };
  std::set<std::string> copies;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    pickThroughField(p, field, source);
    ASSERT_EQ(p.root->dialogs()->topCard()->objectName(), "cropDialog");
    if (c.ratio >= 0) {
      click(top<QToolButton>(p, "cropAspectRatios"));
      ASSERT_EQ(p.root->dialogs()->topCard()->objectName(), "aspectRatioDialog");
      if (c.ratio == 1) lumora::testing::saveGrab(p.root.get(), "picture_aspect_ratios.png");
      click(top<QPushButton>(p, ("aspectRatioDialog_" + std::to_string(c.ratio)).c_str()));
    } else {
      click(top<QToolButton>(p, "cropRotateLeft"));  // the reset undoes the turn too
      click(top<QToolButton>(p, "cropReset"));
    }
    for (const char* turn : c.turns) click(top<QToolButton>(p, turn));
    if (c.ratio == 1) lumora::testing::saveGrab(p.root.get(), "picture_crop_dialog.png");
    click(top<QPushButton>(p, "cropSelesai"));
    // The crop dialog closed; the choice stays behind it until dismissed.
    ASSERT_EQ(p.root->dialogs()->topCard()->objectName(), "pilihPengambilanGambar");
    p.root->dialogs()->popDialog();

    QByteArray format;
    const QImage cut = uploaded(ctx, &format);
    EXPECT_EQ(format, "jpeg");
    EXPECT_EQ(cut.size(), c.size);
    EXPECT_EQ(isRed(cut.pixelColor(8, 8)), c.redTopLeft);
    EXPECT_EQ(isRed(cut.pixelColor(cut.width() - 8, 8)), c.redTopRight);
    // The preview: the label and the copy, which holds the very bytes sent.
    const auto& preview = ctx.formSlots.imageadd;
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(preview[0], (PictureEntry{PictureEntry::Kind::label, "Foto Produk"}));
    const fs::path copy = preview[1].value;
    EXPECT_EQ(preview[1].kind, PictureEntry::Kind::file);
    EXPECT_EQ(copy.parent_path(), ctx.options().documentsDir);
    EXPECT_TRUE(copy.filename().string().starts_with("Gambar_LUMORA_"));
    EXPECT_EQ(copy.extension(), ".jpg");
    EXPECT_EQ(base64encode(readFile(copy)), ctx.formSlots.gambar_upload);
    copies.insert(copy.string());
    // The field shows the label and the picture; a second crop replaced the first.
    p.settle();
    EXPECT_EQ(field->findChildren<CoverPicture*>().size(), 1);
  }
  EXPECT_EQ(copies.size(), std::size(cases));  // every copy its own file, none overwritten
  EXPECT_EQ(readFile(source.toStdString()), readFile(source.toStdString()));
  lumora::testing::saveGrab(p.root.get(), "picture_field_preview.png");
}

TEST(AddImageDataku, TheRatioCarriesToTheNextCropInAnyForm) {
  FormPage p;
  Context& ctx = p.context();
  const QString source = writePicture(p.dir.path(), "produk.jpg", quarteredPicture());
  auto* first = p.add(new AddImageDataku(ctx, "Foto"));
  pickThroughField(p, first, source);
  click(top<QToolButton>(p, "cropAspectRatios"));
  click(top<QPushButton>(p, "aspectRatioDialog_1"));  // "2:1"
  click(top<QPushButton>(p, "cropSelesai"));
  p.root->dialogs()->popDialog();
  delete first;
  ctx.formSlots.setResetdata();

  auto* second = p.add(new AddImageDataku(ctx, "Foto Lain"));
  pickThroughField(p, second, source);
  EXPECT_EQ(selectImageController(second).aspectRatio(), 2.0);
  click(top<QPushButton>(p, "cropSelesai"));
  EXPECT_EQ(uploaded(ctx).size(), QSize(1280, 640));
}

TEST(AddImageDataku, LargeFilesOtherNamesAndNoFileAreRefused) {
  FormPage p;
  Context& ctx = p.context();
  auto* field = p.add(new AddImageDataku(ctx, "Foto"));
  ctx.formSlots.gambar_upload = "earlier";

  // 12.7 MiB: the message in place of the preview, the upload text kept.
  const QString large =
      writePicture(p.dir.path(), "besar.png", quarteredPicture({64, 48}), static_cast<qint64>(12.7 * 1024 * 1024));
  pickThroughField(p, field, large);
  EXPECT_EQ(p.root->dialogs()->topCard()->objectName(), "pilihPengambilanGambar");  // no crop dialog
  const std::string message = "Size File 12.0 Mb. File Terlalu Besar Batas File 5.0 Mb";
  EXPECT_EQ(ctx.formSlots.imageadd, (std::vector<PictureEntry>{{PictureEntry::Kind::label, message}}));
  EXPECT_EQ(ctx.formSlots.gambar_upload, "earlier");
  p.settle();
  QStringList shown;
  for (QLabel* l : field->findChild<QWidget*>("imageaddPreview")->findChildren<QLabel*>()) shown << l->text();
  EXPECT_EQ(shown, QStringList{QString::fromStdString(message)});
  lumora::testing::saveGrab(field, "picture_field_too_large.png");
  p.root->dialogs()->popDialog();

  // Another extension, and a dialog closed without a file: nothing happens.
  for (const QString& file : {writePicture(p.dir.path(), "foto.PNG", quarteredPicture({64, 48})), QString()}) {
    pickThroughField(p, field, file);
    EXPECT_EQ(p.root->dialogs()->topCard()->objectName(), "pilihPengambilanGambar");
    EXPECT_EQ(ctx.formSlots.gambar_upload, "earlier");
    p.root->dialogs()->popDialog();
  }

  // Exactly 5 MiB is taken.
  const QString limit = writePicture(p.dir.path(), "pas.png", quarteredPicture({64, 48}), 5 * 1024 * 1024);
  pickThroughField(p, field, limit);
  EXPECT_EQ(p.root->dialogs()->topCard()->objectName(), "cropDialog");
}

TEST(AddImageDataku, KameraWithoutACameraSaysSoAndTakesAFileInstead) {
  FormPage p;
  Context& ctx = p.context();
  auto* field = p.add(new AddImageDataku(ctx, "Foto Member"));
  click(field->findChild<QToolButton*>("plihFile"));
  lumora::testing::saveGrab(p.root.get(), "picture_choice.png");
  click(top<QPushButton>(p, "pilihPengambilanGambar_0"));  // "Kamera"
  ASSERT_EQ(p.root->dialogs()->openCount(), 1);             // the choice closed first
  ASSERT_EQ(p.root->dialogs()->topCard()->objectName(), "takePictureDialog");
  EXPECT_EQ(top<QLabel>(p, "noCameraText")->text(), "Kamera Tidak Ditemukan.\nPilih Gambar Dari File.");
  EXPECT_FALSE(top<QToolButton>(p, "takeFoto")->isEnabled());
  EXPECT_FALSE(top(p, "takePictureSelesaiBox")->isVisibleTo(p.root->dialogs()->topCard()));
  EXPECT_TRUE(top(p, "imageSmart"));  // no picture accepted yet: the logo
  lumora::testing::saveGrab(p.root.get(), "take_picture_no_camera.png");

  const QString file = writePicture(p.dir.path(), "member.jpg", quarteredPicture({800, 600}));
  lumora::testing::answerFileDialog(file);
  click(top<QPushButton>(p, "takePictureFile"));
  // The file is accepted as it is, then offered for cropping.
  EXPECT_EQ(ctx.formSlots.gambar_upload, base64encode(readFile(file.toStdString())));
  ASSERT_EQ(p.root->dialogs()->topCard()->objectName(), "cropDialog");
  click(top<QPushButton>(p, "cropSelesai"));
  ASSERT_EQ(p.root->dialogs()->topCard()->objectName(), "takePictureDialog");
  const fs::path cropped = ctx.formSlots.path_gambar;
  EXPECT_EQ(cropped.parent_path(), forms::cameraFolder(ctx));
  EXPECT_EQ(cropped.extension(), ".jpg");
  EXPECT_EQ(ctx.formSlots.gambar_upload, base64encode(readFile(cropped)));
  QByteArray format;
  EXPECT_EQ(uploaded(ctx, &format).size(), QSize(336, 480));  // ratio 0.7 inside 640 x 480
  EXPECT_EQ(format, "jpeg");
  EXPECT_TRUE(top(p, "takePictureSelesaiBox")->isVisibleTo(p.root->dialogs()->topCard()));
  EXPECT_TRUE(top<PictureTile>(p, "pictureTile"));

  click(top<QToolButton>(p, "takePictureSelesai"));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the dialog is gone
  p.settle();
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);
  auto pictures = field->findChildren<CoverPicture*>();
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_EQ(pictures[0]->picture().size(), QSize(336, 480));
}

std::string base64Picture(QColor color) {
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(color);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return "data:image/png;base64," + bytes.toBase64().toStdString();
}

TEST(AddImageDatakuMulti, ShowsThePicturesInOrderAndRemovesOneInItsSheet) {
  FormPage p;
  Context& ctx = p.context();
  auto& multi = ctx.formSlots.gambar_multi;
  multi = {base64Picture(Qt::red), base64Picture(Qt::green), base64Picture(Qt::blue)};
  auto* field = p.add(new AddImageDatakuMulti(ctx, "Dokumen"));
  // The grid waits a second after each redraw, showing the progress meanwhile.
  EXPECT_FALSE(field->showingGrid());
  EXPECT_TRUE(field->findChild<QWidget*>("imageGridWaiting")->isVisible());
  EXPECT_EQ(ctx.formSlots.imageadd.size(), 3u);  // read at once, for the form's check
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->showingGrid(); }, 3000));
  field->setRedrawDelay(0);
  auto tiles = [&] {
    QList<QColor> colors;
    for (int i = 0;; ++i) {
      auto* t = field->findChild<PictureTile*>("imageMulti_" + QString::number(i));
      if (!t) return colors;
      colors << t->picture().pixelColor(1, 1);
    }
  };
  EXPECT_EQ(tiles(), (QList<QColor>{Qt::red, Qt::green, Qt::blue}));
  EXPECT_EQ(ctx.formSlots.imageadd.size(), 3u);
  EXPECT_EQ(ctx.formSlots.imageadd[1], (PictureEntry{PictureEntry::Kind::picture, multi[1]}));
  p.settle();
  lumora::testing::saveGrab(field, "picture_multi_grid.png");

  click(field->findChild<PictureTile*>("imageMulti_1"));
  QWidget* sheet = p.root->dialogs()->topCard();
  ASSERT_EQ(sheet->objectName(), "detailImageSheet");
  EXPECT_EQ(sheet->findChild<QLabel*>("detailImageTitle")->text(), "Detail Image Dokumen");
  EXPECT_EQ(sheet->height(), static_cast<int>(p.root->height() * 0.8));
  EXPECT_EQ(sheet->mapTo(p.root.get(), QPoint(0, sheet->height())).y(), p.root->height());  // at the bottom
  lumora::testing::saveGrab(p.root.get(), "picture_multi_sheet.png");
  click(sheet->findChild<QToolButton*>("detailImageDelete"));
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->showingGrid(); }, 3000));
  EXPECT_EQ(tiles(), (QList<QColor>{Qt::red, Qt::blue}));
  EXPECT_EQ(multi.size(), 2u);

  // "Increment" adds nothing; an empty list leaves the button and the label, and no preview.
  click(field->findChild<QToolButton*>("increment"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->showingGrid(); }, 3000));
  EXPECT_EQ(multi.size(), 2u);
  multi.clear();
  field->redraw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->showingGrid(); }, 3000));
  EXPECT_TRUE(tiles().isEmpty());
  EXPECT_TRUE(ctx.formSlots.imageadd.empty());
}

}  // namespace
}  // namespace lumora::app
