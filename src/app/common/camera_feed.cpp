#include "app/common/camera_feed.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "app/common/picture_io.h"
#include "app/startup/my_app.h"
#include "forms/picture_files.h"

namespace lumora::app {

CameraFeed::CameraFeed(QObject* parent, bool hasCamera) : QObject(parent), hasCamera_(hasCamera) {}

CameraFeed::CameraFeed(const QCameraDevice& device, QObject* parent) : CameraFeed(parent, !device.isNull()) {
  if (!hasCamera_) return;
  camera_ = std::make_unique<QCamera>(device);
  // The medium of the camera's resolutions: sharp enough for a product photo, light to handle.
  QList<QCameraFormat> formats = device.videoFormats();
  std::sort(formats.begin(), formats.end(), [](const QCameraFormat& a, const QCameraFormat& b) {
    return a.resolution().width() * a.resolution().height() < b.resolution().width() * b.resolution().height();
  });
  if (!formats.isEmpty()) camera_->setCameraFormat(formats[formats.size() / 2]);
  session_ = std::make_unique<QMediaCaptureSession>();
  sink_ = new QVideoSink(this);
  session_->setCamera(camera_.get());
  session_->setVideoSink(sink_);
  connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) { takeFrame(frame.toImage()); });
  connect(camera_.get(), &QCamera::errorOccurred, this, [this] { emit failed(); });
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
  if (image.isNull()) return;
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

QCameraDevice firstCamera(QWidget* context) {
  if (MyApp* root = context ? MyApp::of(context) : nullptr) return root->listKamera().value(0);
  return QMediaDevices::videoInputs().value(0);
}

}  // namespace lumora::app
