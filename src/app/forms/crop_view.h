#pragma once
// Cropping a picture: the crop controller (aspect ratio, crop rectangle, rotation), the crop view
// bound to it, and the crop dialog "Sesuaikan Gambar" the camera screen and the picture field open.
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

#include "forms/crop_geometry.h"

namespace lumora {
class Context;
}

namespace lumora::app {

class CropController : public QObject {
  Q_OBJECT
 public:
  explicit CropController(QObject* parent = nullptr) : QObject(parent) {}
  const forms::CropState& state() const { return state_; }
  void setState(const forms::CropState& s);
  std::optional<double> aspectRatio() const { return state_.aspectRatio; }
  forms::CropRect crop() const { return state_.crop; }
  int rotation() const { return state_.rotation; }

  // A ratio of "Select aspect ratio" (with the rectangle 0.1 to 0.9).
  void chooseAspectRatio(double ratio);
  // The aspect-ratio icon: no rotation, the whole picture, ratio 1.0.
  void reset();
  void rotateLeft();
  void rotateRight();
  // The cropped part of picture, turned as the controller says.
  QImage croppedBitmap(const QImage& picture) const;

 signals:
  void changed();

 private:
  forms::CropState state_;
};

// SelectImage.controller: the one crop controller of the picture fields, made at its first use and
// kept as long as the application (the window's root; the application object outside one).
CropController& selectImageController(QWidget* context);

// The picture turned and fitted with a padding of 25, the crop rectangle with its grid, corners and
// the dimmed ground outside it. Dragging inside the rectangle moves it, a corner resizes it.
class CropView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPadding = 25;
  static constexpr int kTouchArea = 50;
  static constexpr int kCornerSize = 25;
  static constexpr int kThinLine = 2;
  static constexpr int kThickLine = 5;
  static constexpr int kMinCropSize = 500;
  static constexpr int kMaxCropSize = 500;

  CropView(CropController* controller, const QImage& picture, QWidget* parent = nullptr);
  // Where the turned picture and the crop rectangle are drawn now.
  QRectF pictureRect() const;
  QRectF cropRect() const;
  QSize sizeHint() const override { return {550, 450}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent*) override { scaled_ = QPixmap(); }

 private:
  enum class Drag { none, move, corner };
  forms::PixelSize pictureSize() const { return {picture_.width(), picture_.height()}; }
  CropController* controller_;
  QImage picture_;
  QPixmap scaled_;  // the turned picture at its drawn size
  int scaledRotation_ = -1;
  Drag drag_ = Drag::none;
  forms::Corner corner_ = forms::Corner::topLeft;
  QPointF last_;
};

class Card;
// The rounded box of the picture dialogs: 600 wide and as high as the window / 1.2 (less on a small
// window), named name.
Card* pictureDialogCard(QWidget* context, const QString& name);

// The crop dialog over context's window: 600 wide and as high as the window / 1.2, titled
// "Sesuaikan Gambar" (its close button closes it), the crop view of picture and the row of the
// reset icon, the ratio choice, the two rotations and "Selesai". "Selesai" hands the cropped picture
// to done and closes the dialog when done answers yes. A click outside does not close it. Answers the
// dialog's card, or null when context is in no window.
QWidget* openCropDialog(Context& ctx, QWidget* context, CropController* controller, const QImage& picture,
                        std::function<bool(const QImage& cropped)> done);
// _aspectRatios: the dismissible choice "Select aspect ratio".
void showAspectRatios(QWidget* context, CropController* controller);

// A picture file read for cropping, turned upright as its camera meant; a null image when unreadable.
QImage readPicture(const QString& file);

}  // namespace lumora::app
