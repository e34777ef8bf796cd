#pragma once
// The picture fields of forms. AddImageDataku ("AddImage") keeps one picture for the form: taken with
// the camera or picked from a file and cropped, its Base64 in gambar_upload (sent as
// "file_upload_gambar") and its view in the preview list imageadd. AddImageDatakuMulti ("FileAll")
// shows the pictures of gambar_multi as thumbnails, opens one in a sheet and removes it there. Both
// read the shared picture slots on every redraw.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;
class QGridLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class AddImageDataku : public QWidget {
  Q_OBJECT
 public:
  AddImageDataku(Context& ctx, const QString& judul, QWidget* parent = nullptr);
  const QString& judul() const { return judul_; }

  // "Plih File": the choice "Pilih Pengambilan Gambar" of "Kamera" and "Dokumen File".
  void openChoice();
  // "Kamera": the camera screen in a dialog; the field shows what it left when it closes.
  void openCamera();
  // "Dokumen File": a picture file, refused over 5 MiB, then the crop dialog.
  void _addImage();
  // Shows the preview list as it is now.
  void redraw();

 private:
  bool finishCrop(const QImage& cropped);

  Context& ctx_;
  QString judul_;
  QVBoxLayout* preview_;
};

class AddImageDatakuMulti : public QWidget {
  Q_OBJECT
 public:
  AddImageDatakuMulti(Context& ctx, const QString& judul, QWidget* parent = nullptr);
  const QString& judul() const { return judul_; }

  // The thumbnails of gambar_multi, in order, put in imageadd as well.
  QList<QWidget*> getDataGambar();
  // The progress indicator for a while (1 s), then the grid again. "Increment" does only this.
  void redraw();
  // The sheet of one picture, whose delete icon removes it from gambar_multi.
  void DetailImageAll(int index);
  bool showingGrid() const;
  void setRedrawDelay(int ms) { delayMs_ = ms; }

 private:
  void showGrid();

  Context& ctx_;
  QString judul_;
  QStackedWidget* stack_;
  QWidget* grid_;
  int delayMs_ = 1000;
  int generation_ = 0;  // a redraw started later supersedes an earlier one
};

}  // namespace lumora::app
