#pragma once
// Profil: the shop's profile, read-only: its logo with the camera button that changes it (pick a file,
// crop, upload), ten rows of the shop, and the pencil that opens the edit form. Everything shown is read
// from the shop globals at every rebuild.
#include <QWidget>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class CropController;
class FillPicture;

class Profil : public QWidget {
  Q_OBJECT
 public:
  explicit Profil(Context& ctx, QWidget* parent = nullptr);

  // Shows the globals again: the title, the logo and the rows.
  void rebuild();
  // addImage: a picture file picked, checked (10 MiB, ".jpg", ".jpeg", ".png"), cropped and uploaded.
  void addImage();
  // onAddData: the edit form in a dialog; the view rebuilds when it closes.
  void onAddData();

  CropController* cropController() const { return crop_; }
  FillPicture* logo() const { return logo_; }
  QToolButton* cameraButton() const { return camera_; }
  QPushButton* editButton() const { return edit_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // Selesai of the crop dialog: the cropped picture kept as a JPEG copy and uploaded.
  bool finishCrop(const QImage& cropped);
  void placeEditButton();

  Context& ctx_;
  CropController* crop_;
  QWidget* barHolder_;
  QWidget* logoBox_;
  FillPicture* logo_;
  QToolButton* camera_;
  QVBoxLayout* rows_;
  QPushButton* edit_;
};

}  // namespace lumora::app
