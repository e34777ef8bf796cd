#pragma once
// The program's one camera layer: the live pictures of one camera, the latest kept, and a shot
// written as a new JPEG file. The barcode scanning page and the picture camera screen both show it.
// A feed may also take its pictures from outside (a stand-in video source). The camera itself is
// driven by the camera module (QtMultimedia), loaded when a feed first opens one.
#include <QImage>
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

#include "app/common/modules.h"

class QWidget;

namespace lumora {
class Random;
}

namespace lumora::app {

class CameraFeed : public QObject {
  Q_OBJECT
 public:
  // The camera of device, at a medium resolution; a null device is no camera.
  explicit CameraFeed(const CameraDevice& device, QObject* parent = nullptr);
  // A feed whose pictures come only through takeFrame.
  static CameraFeed* external(QObject* parent = nullptr);
  ~CameraFeed() override;

  bool hasCamera() const { return hasCamera_; }
  // A first picture has arrived.
  bool started() const { return !last_.isNull(); }
  void start();
  void stop();
  const QImage& lastFrame() const { return last_; }
  // A picture as the camera delivers it.
  void takeFrame(const QImage& image);
  // A shot: the latest picture written as a new JPEG file in folder (a name no file has yet).
  // Throws std::runtime_error before the first picture or when the file cannot be written.
  std::filesystem::path takePicture(const std::filesystem::path& folder, Random& random);

 signals:
  void frameArrived(const QImage& image);
  void failed();

 private:
  CameraFeed(QObject* parent, bool hasCamera);
  bool hasCamera_;
  QImage last_;
  CameraControl* camera_ = nullptr;  // a child of the feed
};

// The first camera of listKamera of the window's root, or of the system when the widget is in no
// root; a null device when there is none.
CameraDevice firstCamera(QWidget* context);

}  // namespace lumora::app
