// The camera module: the system's cameras through QtMultimedia, loaded the first time a screen
// opens a camera.
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <memory>

#include "app/common/camera_feed.h"
#include "app/common/modules.h"

namespace lumora::app {
namespace {

class MultimediaCamera final : public CameraControl {
 public:
  MultimediaCamera(const QCameraDevice& device, CameraFeed* feed) : CameraControl(feed), camera_(device) {
    // The medium of the camera's resolutions: sharp enough for a product photo, light to handle.
    QList<QCameraFormat> formats = device.videoFormats();
    std::sort(formats.begin(), formats.end(), [](const QCameraFormat& a, const QCameraFormat& b) {
      return a.resolution().width() * a.resolution().height() < b.resolution().width() * b.resolution().height();
    });
    if (!formats.isEmpty()) camera_.setCameraFormat(formats[formats.size() / 2]);
    session_.setCamera(&camera_);
    session_.setVideoSink(&sink_);
    connect(&sink_, &QVideoSink::videoFrameChanged, feed,
            [feed](const QVideoFrame& frame) { feed->takeFrame(frame.toImage()); });
    connect(&camera_, &QCamera::errorOccurred, feed, [feed] { emit feed->failed(); });
  }
  ~MultimediaCamera() override { camera_.stop(); }
  void start() override { camera_.start(); }
  void stop() override { camera_.stop(); }

 private:
  QCamera camera_;
  QVideoSink sink_;
  QMediaCaptureSession session_;  // goes first: it holds the camera and the sink
};

}  // namespace
}  // namespace lumora::app

extern "C" Q_DECL_EXPORT void lumora_camera_list(QList<lumora::app::CameraDevice>* out) {
  for (const QCameraDevice& d : QMediaDevices::videoInputs()) out->append({d.id(), d.description()});
}

extern "C" Q_DECL_EXPORT lumora::app::CameraControl* lumora_camera_open(const lumora::app::CameraDevice& device,
                                                                        lumora::app::CameraFeed* feed) {
  for (const QCameraDevice& d : QMediaDevices::videoInputs())
    if (d.id() == device.id) return new lumora::app::MultimediaCamera(d, feed);
  return nullptr;
}
