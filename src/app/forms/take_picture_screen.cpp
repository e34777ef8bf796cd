/*
 * Takes a picture with the camera or from a file, records it in the form's slots and offers a
 * crop. Frames from the feed drive the preview, and a shot asked for before the camera has started
 * waits for the first of them. Both sources set image_, record the picture and then meet in
 * openCrop(). A finished crop is written to a file of its own and recorded in place of the
 * uncropped picture. redraw() reads the slots, not image_, to show the thumbnail and the finish
 * button.
 */
#include "app/forms/take_picture_screen.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/common/camera_feed.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/file_picker.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/picture_io.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/forms/crop_view.h"
#include "app/forms/icons.h"
#include "app/forms/picture_views.h"
#include "common/context.h"
#include "common/log.h"
#include "forms/picture_files.h"

namespace lumora::app {
namespace {

// A round button with its caption under it.
QWidget* captioned(QToolButton* button, const QString& caption, double fontSize) {
  // The names come from the button's, so "takeFoto" gives "takeFotoBox" and "takeFotoCaption"; the
  // button needs its object name before this call. The layout makes the box the button's parent.
  auto* box = new QWidget;
  box->setObjectName(button->objectName() + "Box");
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  col->addWidget(button, 0, Qt::AlignHCenter);
  auto* text = new QLabel(caption);
  text->setObjectName(button->objectName() + "Caption");
  text->setFont(sizedFont(fontSize));
  text->setAlignment(Qt::AlignCenter);
  col->addWidget(text);
  return box;
}

}  // namespace

TakePictureScreen::TakePictureScreen(Context& ctx, QWidget* context, QWidget* parent)
    : TakePictureScreen(ctx, new CameraFeed(firstCamera(context)), parent) {}

// Takes over the feed by becoming its parent. build() has to come before the camera check, since
// showNoCamera() writes into widgets made there, and the signals are connected before start() so
// that no early frame or failure is missed.
TakePictureScreen::TakePictureScreen(Context& ctx, CameraFeed* feed, QWidget* parent)
    : QWidget(parent), ctx_(ctx), feed_(feed), crop_(new CropController(this)) {
  setObjectName("TakePictureScreen");
  feed_->setParent(this);
  build();
  if (!feed_->hasCamera()) {
    showNoCamera("Kamera Tidak Ditemukan");
  } else {
    connect(feed_, &CameraFeed::frameArrived, this, &TakePictureScreen::showFrame);
    connect(feed_, &CameraFeed::failed, this, [this] { showNoCamera("Kamera Tidak Dapat Dibuka"); });
    feed_->start();
  }
  redraw();
}

TakePictureScreen::~TakePictureScreen() { feed_->stop(); }  // the camera goes with the screen

void TakePictureScreen::build() {
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#TakePictureScreen { background: white; }");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(ColorBarr(ctx_, "Take a Picture"));

  auto* scroll = new QScrollArea;
  scroll->setObjectName("takePictureScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setObjectName("takePictureContent");
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(12, 12, 12, 12);
  col->setSpacing(0);

  // Holds three pages: the progress ring, the live frame and the no-camera panel. The ring is
  // added first and so is the page shown until a frame or a failure arrives.
  preview_ = new QStackedWidget;
  preview_->setObjectName("cameraPreview");
  preview_->setMinimumHeight(260);
  preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* waiting = new CircularProgress;
  waiting->setObjectName("cameraStarting");
  preview_->addWidget(waiting);
  frame_ = new QLabel;
  frame_->setObjectName("cameraFrame");
  frame_->setAlignment(Qt::AlignCenter);
  // Without this the label would ask for the size of its pixmap, and each scaled frame could push
  // the layout larger.
  frame_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  frame_->setStyleSheet("#cameraFrame { background: #263238; border-radius: 6px; }");
  preview_->addWidget(frame_);
  auto* none = new QWidget;
  none->setObjectName("noCameraPanel");
  none->setAttribute(Qt::WA_StyledBackground);
  none->setStyleSheet("#noCameraPanel { background: #263238; border-radius: 6px; }");
  auto* noneCol = new QVBoxLayout(none);
  noneCol->addStretch();
  noCamera_ = new QLabel;
  noCamera_->setObjectName("noCameraText");
  noCamera_->setAlignment(Qt::AlignCenter);
  noCamera_->setWordWrap(true);
  noCamera_->setStyleSheet("color: white;");
  noCamera_->setFont(sizedFont(ctx_.setting_size.font_sedang, true));
  noneCol->addWidget(noCamera_);
  auto* file = new QPushButton("Pilih File");
  file->setObjectName("takePictureFile");
  file->setCursor(Qt::PointingHandCursor);
  file->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid transparent;"
                                     " border-radius: 16px; padding: 8px 24px; font-weight: bold; }"
                                     "QPushButton:focus { border-color: white; }")
                          .arg(themeColor(ctx_).name()));
  connect(file, &QPushButton::clicked, this, [this] { guarded(ctx_, "take picture file", [this] { pickPictureFile(); }); });
  noneCol->addSpacing(12);
  noneCol->addWidget(file, 0, Qt::AlignHCenter);
  noneCol->addStretch();
  preview_->addWidget(none);
  col->addWidget(preview_, 1);
  col->addSpacing(10);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  thumbnailBox_ = new QWidget;
  thumbnailBox_->setObjectName("takePictureThumbnail");
  auto* thumbCol = new QVBoxLayout(thumbnailBox_);
  thumbCol->setContentsMargins(0, 0, 0, 0);
  row->addWidget(thumbnailBox_, 0, Qt::AlignVCenter);
  row->addStretch(1);
  // An icon size below 24 counts as 24: a setting of 20 gives 24 * 1.9 = 45.6, cut to 45.
  const int diameter = static_cast<int>(std::max(24.0, ctx_.setting_size.ikon) * 1.9);
  takeFoto_ = roundIconButton(FormIcon::camera, themeColor(ctx_), diameter, "Take Foto", "takeFoto");
  connect(takeFoto_, &QToolButton::clicked, this, [this] { guarded(ctx_, "take picture", [this] { TakePicture(); }); });
  row->addWidget(captioned(takeFoto_, "Take Foto", ctx_.setting_size.font_sedang));
  row->addStretch(1);
  auto* done = roundIconButton(FormIcon::check, QColor::fromRgba(0xFF4CAF50), diameter, "Selesai", "takePictureSelesai");
  connect(done, &QToolButton::clicked, this, [this] { Finish(this); });
  // Keeps the box and not the button, so the caption is hidden together with it.
  selesai_ = captioned(done, "Selesai", ctx_.setting_size.font_sedang);
  row->addWidget(selesai_);
  col->addLayout(row);

  scroll->setWidget(content);
  outer->addWidget(scroll, 1);
}

void TakePictureScreen::showFrame(const QImage& frame) {
  preview_->setCurrentWidget(frame_);
  // The label can still be without a size before its first layout; 560 by 300 then stands in. A
  // 640 by 480 frame fits into that as 400 by 300.
  const QSize room = frame_->size().isEmpty() ? QSize(560, 300) : frame_->size();
  frame_->setPixmap(QPixmap::fromImage(frame.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  if (pendingShot_) {
    // Cleared before the shot, so a frame that arrives during it does not take a second one.
    pendingShot_ = false;
    guarded(ctx_, "take picture", [this] { takeNow(); });
  }
}

// Serves both a missing camera and one that fails to open. The text's parent is the whole panel,
// which is the page to show. A waiting shot is dropped and the button disabled, leaving the file
// as the way to a picture.
void TakePictureScreen::showNoCamera(const QString& text) {
  noCamera_->setText(text + ".\nPilih Gambar Dari File.");
  preview_->setCurrentWidget(noCamera_->parentWidget());
  takeFoto_->setEnabled(false);
  pendingShot_ = false;
}

// Does nothing without a camera, leaves a note for showFrame() while it is starting, and otherwise
// shoots at once. Repeated clicks during the start still give one shot, as the note is only a
// flag.
void TakePictureScreen::TakePicture() {
  if (!feed_->hasCamera()) return;
  // The shot waits for the camera's start.
  if (!feed_->started()) {
    pendingShot_ = true;
    return;
  }
  takeNow();
}

// The shot is recorded before the crop opens, so it stays the form's picture if the user does not
// crop.
void TakePictureScreen::takeNow() {
  image_.clear();
  try {
    image_ = feed_->takePicture(forms::cameraFolder(ctx_), ctx_.random());
    forms::setSimpanGambar(ctx_, image_);
  } catch (const std::exception& e) {
    logLine(std::string("take picture: ") + errorText(e));  // the screen stays as it was
    return;
  }
  openCrop();
}

void TakePictureScreen::pickPictureFile() {
  const QString file = pickFile(this, "Pilih Gambar", {"jpg", "jpeg", "png"});
  // An empty name means that the choice was cancelled; the earlier picture stays.
  if (file.isEmpty()) return;
  const qint64 size = QFileInfo(file).size();
  // Checked before the file is read or recorded. A file of exactly the limit passes; one byte more
  // brings the message.
  if (size > static_cast<qint64>(forms::kMaxPictureBytes)) {
    ctx_.ui().toast(forms::pictureTooLargeText(static_cast<std::uintmax_t>(size)));
    return;
  }
  image_ = file.toStdString();
  try {
    // The form sends every picture under a ".jpg" name: a PNG becomes a JPEG shot of its own first.
    if (image_.extension() == ".png") {
      const QImage picture = readPicture(file);
      // Caught below, so an unreadable picture is logged and neither recorded nor opened for
      // cropping.
      if (picture.isNull()) throw std::runtime_error("the picture cannot be read");
      // The JPEG goes into a new file in the camera folder, and the user's PNG is left as it is.
      const std::filesystem::path shot = forms::newPictureFile(forms::cameraFolder(ctx_), ctx_.random(), "Kamera_LUMORA_", ".jpg");
      fillNewPictureFile(shot, encodePicture(picture, ".jpg"));
      image_ = shot;
    }
    forms::setSimpanGambar(ctx_, image_);
  } catch (const std::exception& e) {
    logLine(std::string("take picture: ") + errorText(e));
    return;
  }
  openCrop();
}

void TakePictureScreen::openCrop() {
  const QImage picture = readPicture(QString::fromStdString(image_.string()));
  if (picture.isNull()) {
    logLine("take picture: the picture cannot be read");
    // The slot was set before this point, so the thumbnail is renewed even though no crop can
    // open.
    redraw();
    return;
  }
  // The crop dialog keeps the callback, so it holds a guarded pointer and answers false once the
  // screen is gone.
  QPointer<TakePictureScreen> self(this);
  QWidget* card = openCropDialog(ctx_, this, crop_, picture, [self](const QImage& cropped) {
    return self && self->finishCrop(cropped);
  });
  if (!card) return;
  // Runs however the crop ends, by then showing either the cropped picture or the uncropped one.
  // With this as the context, the connection ends with the screen.
  connect(card, &QObject::destroyed, this, [this] { redraw(); });
  redraw();
}

// The file is written before the slot is set, so the slot does not name a file that failed to be
// written. image_ keeps pointing at the uncropped picture. The result tells the crop dialog
// whether the picture was recorded.
bool TakePictureScreen::finishCrop(const QImage& cropped) {
  // The cropped picture goes into a new file of the shot's own kind; the shot itself stays.
  const std::string extension = image_.extension().string();
  const QByteArray bytes = encodePicture(cropped, QString::fromStdString(extension));
  const std::filesystem::path file =
      forms::newPictureFile(forms::cameraFolder(ctx_), ctx_.random(), "Kamera_LUMORA_", extension);
  fillNewPictureFile(file, bytes);
  return forms::setSimpanGambar(ctx_, file);
}

void TakePictureScreen::redraw() {
  auto* col = static_cast<QVBoxLayout*>(thumbnailBox_->layout());
  // takeAt() only detaches the item, so the old thumbnail and its layout item are deleted
  // separately, the widget first because it is reached through the item.
  while (QLayoutItem* item = col->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const std::string& path = ctx_.formSlots.path_gambar;
  QWidget* thumb = nullptr;
  if (!path.empty()) {
    // With a list picture size of 80 and a small font of 12 the tile is 100 by 62.
    const QSize box(static_cast<int>(ctx_.setting_size.gambar_list + 20), static_cast<int>(ctx_.setting_size.font_kecil + 50));
    thumb = new PictureTile(readPicture(QString::fromStdString(path)), box, 0, false);
  } else {
    thumb = ImageSmart(70);
  }
  col->addWidget(thumb);
  // Depends on the upload slot and not on the thumbnail's path, so the two can differ.
  selesai_->setVisible(!ctx_.formSlots.gambar_upload.empty());
}

// The host is looked up first, so nothing is built and no camera started when there is none. The
// card's layout takes the screen in, so the returned pointer is valid only while the card lives.
// onClosed hangs on the card's destruction and so runs whichever way the dialog is closed.
TakePictureScreen* openTakePictureDialog(Context& ctx, QWidget* context, std::function<void()> onClosed) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return nullptr;
  Card* card = pictureDialogCard(context, "takePictureDialog");
  card->setPadding({0, 0, 0, 0});
  auto* screen = new TakePictureScreen(ctx, context);
  card->layout()->addWidget(screen);
  if (onClosed) QObject::connect(card, &QObject::destroyed, [onClosed] { onClosed(); });
  host->open(card, true);
  return screen;
}

}  // namespace lumora::app
