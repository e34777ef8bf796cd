/*
 * Passes on one camera's pictures, keeping the latest so that a shot can be written from it.
 * Pictures enter through takeFrame, while start and stop do nothing on a feed that opened no
 * camera.
 */
#include "app/common/camera_feed.h"

#include <QWidget>
#include <stdexcept>

#include "app/common/picture_io.h"
#include "app/startup/my_app.h"
#include "forms/picture_files.h"

namespace lumora::app {

CameraFeed::CameraFeed(QObject* parent, bool hasCamera) : QObject(parent), hasCamera_(hasCamera) {}

CameraFeed::CameraFeed(const CameraDevice& device, QObject* parent) : CameraFeed(parent, !device.isNull()) {
  if (!hasCamera_) return;
  camera_ = modules::openCamera(device, this);
  // A device that cannot be opened counts as no camera.
  if (!camera_) hasCamera_ = false;
}

CameraFeed* CameraFeed::external(QObject* parent) { return new CameraFeed(parent, true); }

CameraFeed::~CameraFeed() { stop(); }

void CameraFeed::start() {
  if (camera_) camera_->start();
}

void CameraFeed::stop() {
  if (camera_) camera_->stop();
}

void CameraFeed::takeFrame(const QImage& image) {
  // A null picture would make started() false again, so it is dropped.
  if (image.isNull()) return;
  // Stored before the signal, so receivers already find it in lastFrame.
  last_ = image;
  emit frameArrived(image);
}

std::filesystem::path CameraFeed::takePicture(const std::filesystem::path& folder, Random& random) {
  if (last_.isNull()) throw std::runtime_error("the camera has no picture yet");
  const QByteArray bytes = encodePicture(last_, "shot.jpg");
  std::filesystem::path file = forms::newPictureFile(folder, random, "Kamera_LUMORA_", ".jpg");
  fillNewPictureFile(file, bytes);
  return file;
}

CameraDevice firstCamera(QWidget* context) {
  if (MyApp* root = context ? MyApp::of(context) : nullptr) return root->listKamera().value(0);
  return modules::cameras().value(0);
}

}  // namespace lumora::app
