#pragma once
#include <QImage>
#include <QPainter>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

// A picture in a box of a fixed size, with 5 of padding, drawn over a placeholder it fades in over.
class PictureView : public QWidget {
  Q_OBJECT
 public:
  enum class State { loading, loaded, failed };
  // rounded: clipped to corners of radius 100 (a circle for a square picture).
  PictureView(int width, int height, bool rounded, int padding = 5, QWidget* parent = nullptr);
  void setImage(const QImage& img, bool fade);
  void setFailed();
  // The picture shown when the address cannot be loaded (a resource path; the error picture by default).
  void setFailurePicture(const QString& resource);
  // The picture shown while the address loads (a resource path; the preview picture by default).
  void setPlaceholderPicture(const QString& resource);
  State state() const { return state_; }
  bool rounded() const { return rounded_; }
  const QImage& image() const { return image_; }
  QSize sizeHint() const override { return size(); }

 signals:
  // What the view shows changed (a picture came, failed, or a fade moved on); emitted beside its own
  // update, for a widget that shows the view through a kept drawing of its own.
  void changed();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // What the kept drawing shows.
  struct Drawn {
    QSize size;
    qreal dpr = 0;
    qint64 picture = 0;
    bool loaded = false;
    bool failed = false;
    bool operator==(const Drawn&) const = default;
  };
  void draw(QPainter& p) const;

  QImage placeholder_;
  QImage image_;
  QString failurePicture_ = ":/images/image_error.png";
  State state_ = State::loading;
  bool rounded_;
  int padding_;
  double opacity_ = 0;
  QVariantAnimation fade_;
  Drawn drawn_;
  QImage drawing_;
};

// The picture at address (exactly as passed) at width by height; square corners for an empty status,
// rounded with radius 100 for any other.
PictureView* ImageUrl(const QString& address, int width, int height, const QString& status);
// The picture whose bytes are the Base64 after the text's last "," (the whole text without one); a
// null image when that is not Base64 of a picture.
QImage decodeBase64Picture(const QString& text);
// The picture whose bytes are the Base64 after the text's last "," (the whole text without one).
PictureView* ImageBase64(const QString& text, int width, int height);
// A white tile with the picture of address in a brown rounded box and the caption below it.
QWidget* ImageButton(Context& ctx, const QString& address, const QString& caption, QWidget* context);
// The application logo at size by size, with padding 10.
QWidget* ImageSmart(int size);
// An application picture at the given height across the full width, with padding 10.
QWidget* Imagesrc(const QString& file, int height);
// An application picture at size by size, with padding 10.
QWidget* Imagesrc1(const QString& file, int size);

// "assets/images/logo.png" -> ":/images/logo.png": the pictures shipped inside the program.
QString assetPath(const QString& file);

}  // namespace lumora::app
