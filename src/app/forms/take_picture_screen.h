#pragma once
// The camera screen of the picture fields: the live picture of the first camera, "Take Foto", the crop
// dialog, and the accepted picture left in the form's slots (gambar_upload, imageadd) for the save.
// Without a camera it says so and takes a picture file instead.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace lumora {
class Context;
}

namespace lumora::app {

class CameraFeed;
class CropController;

class TakePictureScreen : public QWidget {
  Q_OBJECT
 public:
  // On the first camera of listKamera of context's window.
  TakePictureScreen(Context& ctx, QWidget* context, QWidget* parent = nullptr);
  // On feed (a stand-in video source), which the screen takes over.
  TakePictureScreen(Context& ctx, CameraFeed* feed, QWidget* parent = nullptr);
  ~TakePictureScreen() override;

  CameraFeed* camera() const { return feed_; }
  // The screen's own crop controller: kept between the pictures taken on this screen.
  CropController* cropController() const { return crop_; }
  // The file of the last picture taken (empty before the first).
  const std::filesystem::path& image() const { return image_; }

  // "Take Foto": a shot once the camera has started, accepted for the form, then the crop dialog.
  void TakePicture();
  // Without a camera: a picture file serves as the shot.
  void pickPictureFile();

 private:
  void build();
  void showFrame(const QImage& frame);
  void showNoCamera(const QString& text);
  void takeNow();
  void openCrop();
  bool finishCrop(const QImage& cropped);
  void redraw();

  Context& ctx_;
  CameraFeed* feed_;
  CropController* crop_;
  std::filesystem::path image_;
  bool pendingShot_ = false;
  QStackedWidget* preview_ = nullptr;
  QLabel* frame_ = nullptr;
  QLabel* noCamera_ = nullptr;
  QWidget* thumbnailBox_ = nullptr;
  QToolButton* takeFoto_ = nullptr;
  QWidget* selesai_ = nullptr;
};

// The "Kamera" dialog of a picture field: TakePictureScreen in a rounded box 600 wide and as high as
// the window / 1.2; a click outside closes it. onClosed runs when it has closed.
TakePictureScreen* openTakePictureDialog(Context& ctx, QWidget* context, std::function<void()> onClosed);

}  // namespace lumora::app
