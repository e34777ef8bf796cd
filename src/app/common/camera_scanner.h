#pragma once
// The camera barcode scanning page: a preview of the first camera whose pictures are read for a
// barcode (or a QR code), and a field where a code can be typed, which is what serves on a machine
// without a camera. It answers the code, or "-1" when it is closed without one.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/common/modules.h"
#include "common/barcode_scanner.h"

class QLabel;
class QLineEdit;

namespace lumora::app {

// The code a picture shows: a linear barcode in barcode mode, else a QR code; empty when none is read
// (or the barcode module is missing).
QString decodeBarcode(const QImage& image, bool barcodeMode);

class CameraFeed;

class CameraScanPage : public QWidget {
  Q_OBJECT
 public:
  // camera: the camera to read (a null device: none).
  CameraScanPage(const ScanRequest& request, std::function<void(const QString&)> done, const CameraDevice& camera,
                 QWidget* parent = nullptr);
  ~CameraScanPage() override;
  bool hasCamera() const;
  QLineEdit* typedCode() const { return typed_; }
  // A picture as the camera delivers it: read for a code, which ends the page when found.
  void takeFrame(const QImage& image);
  void finish(const QString& code);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ScanRequest request_;
  std::function<void(const QString&)> done_;
  QLabel* preview_ = nullptr;
  QLineEdit* typed_ = nullptr;
  CameraFeed* feed_;
  qint64 lastRead_ = 0;
  bool finished_ = false;
};

// The scanner port of the core on the desktop: the page in a modal dialog 600 wide and as high as
// the window height / 1.2, waited for in a local event loop so the window keeps painting.
class QtBarcodeScanner final : public BarcodeScanner {
 public:
  explicit QtBarcodeScanner(std::function<QWidget*()> window) : window_(std::move(window)) {}
  std::string scan(const ScanRequest& request) override;

 private:
  std::function<QWidget*()> window_;
};

}  // namespace lumora::app
