#pragma once
#include <QImage>
#include <QPainter>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace lumora {
class Context;
}

namespace lumora::app {

// A picture of size (device pixel ratio dpr) that draw paints. opaque: draw covers every pixel;
// otherwise it starts transparent.
QPixmap drawing(QSize size, qreal dpr, bool opaque, const std::function<void(QPainter&)>& draw);
// A drawing made once at size (device pixel ratio dpr) and kept under key: each paint that shows the
// same one copies pixels instead of drawing it again. opaque: draw covers every pixel (the kept picture
// has no alpha and is copied rather than blended); otherwise it starts transparent.
QPixmap keptDrawing(const QString& key, QSize size, qreal dpr, bool opaque, const std::function<void(QPainter&)>& draw);
// How many device pixels a logical one is on the painter's device, where that is a whole number and the
// painter is at most moved by whole pixels; 0 otherwise (a window scaled by a fraction, a scaled
// painter). Read from the painter, so a widget drawn into a picture of another ratio counts that one.
int wholeScale(const QPainter& p);
// Runs draw once for each rectangle of region with the painter clipped to it; draw paints only within
// the rectangle it is given. A widget's repaint of several rectangles clips its painter to all of them,
// and under such a clip Qt draws a picture or a translucent fill span by span (a large one spread over
// its thread pool), ten times and more slower than the copy or blend it makes under one rectangle.
// Where wholeScale(p) is 0 the rectangles are drawn unclipped: a clip's edge and the region's need not
// round to the same screen pixel there.
void paintEachRect(QPainter& p, const QRegion& region, const std::function<void(const QRect&)>& draw);
// Fills r with a translucent colour in bands of fewer lines than Qt hands to its thread pool (96): for
// a window's worth the pool's wake-ups cost more than the blend, and wait for a core on a busy machine.
void fillInBands(QPainter& p, const QRect& r, const QColor& colour);
// Copies kept where region lies, one rectangle at a time.
void copyKept(QPainter& p, const QPixmap& kept, const QRegion& region);
// Paints a widget's unchanging drawing of size where region lies: drawn once under key (and the
// scale) and copied from then on; drawn straight where wholeScale(p) is 0, as a kept picture would
// land between screen pixels there.
void paintKept(QPainter& p, const QString& key, QSize size, bool opaque, const std::function<void(QPainter&)>& draw,
               const QRegion& region);

// What a picture box shows, without a widget of its own: the picture drawn over a placeholder it fades
// in over, or the failure picture. A widget that shows one paints it into the box and repaints on
// changed(); a catalogue tile shows one among its texts.
class PictureLook : public QObject {
  Q_OBJECT
 public:
  enum class State { loading, loaded, failed };
  // rounded: clipped to corners of radius 100 (a circle for a square picture); padding inside the box.
  PictureLook(bool rounded, int padding, QObject* parent = nullptr);
  // fade: the picture fades in over the placeholder (for a box on screen).
  void setImage(const QImage& img, bool fade);
  void setFailed();
  // The picture shown when the address cannot be loaded (a resource path; the error picture by default).
  void setFailurePicture(const QString& resource);
  // The picture shown while the address loads (a resource path; the preview picture by default).
  void setPlaceholderPicture(const QString& resource);
  State state() const { return state_; }
  bool rounded() const { return rounded_; }
  const QImage& image() const { return image_; }
  // Draws the box at rect of the painter's device.
  void paint(QPainter& p, const QRect& rect) const;

 signals:
  // What the box shows changed (a picture came, failed, or a fade moved on).
  void changed();

 private:
  // One picture in the box: filling it (cover) or wholly inside it.
  void draw(QPainter& p, const QRectF& rect, const QImage& img, bool cover) const;
  // The same drawn once onto a clear picture of the box and kept, shared by every box of that
  // picture and size.
  QPixmap drawn(const QImage& img, bool cover, QSize size, qreal dpr) const;
  void show();

  QImage placeholder_;
  QImage image_;
  QString failurePicture_ = ":/images/image_error.png";
  State state_ = State::loading;
  bool rounded_;
  int padding_;
  double opacity_ = 0;
  QVariantAnimation* fade_ = nullptr;  // made for the first fade
};

// Shows the picture at address (exactly as passed) in look when it is known: in memory, or the failure
// picture when the host has none. False when it has to be fetched.
bool showKnownPicture(PictureLook* look, const QString& address);
// Fetches the picture at address into look, faded in when shown() says the box is on screen then.
void fetchPicture(PictureLook* look, const QString& address, std::function<bool()> shown);
// Both: shown at once when known, else fetched.
void loadPicture(PictureLook* look, const QString& address, std::function<bool()> shown);

// A picture in a box of a fixed size, with 5 of padding, drawn over a placeholder it fades in over.
class PictureView : public QWidget {
  Q_OBJECT
 public:
  using State = PictureLook::State;
  // rounded: clipped to corners of radius 100 (a circle for a square picture).
  PictureView(int width, int height, bool rounded, int padding = 5, QWidget* parent = nullptr);
  void setImage(const QImage& img, bool fade) { look_->setImage(img, fade && isVisible()); }
  void setFailed() { look_->setFailed(); }
  void setFailurePicture(const QString& resource) { look_->setFailurePicture(resource); }
  void setPlaceholderPicture(const QString& resource) { look_->setPlaceholderPicture(resource); }
  State state() const { return look_->state(); }
  bool rounded() const { return look_->rounded(); }
  const QImage& image() const { return look_->image(); }
  PictureLook* look() const { return look_; }
  QSize sizeHint() const override { return size(); }

 signals:
  // What the view shows changed (a picture came, failed, or a fade moved on); emitted beside its own
  // update, for a widget that shows the view through a kept drawing of its own.
  void changed();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PictureLook* look_;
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
