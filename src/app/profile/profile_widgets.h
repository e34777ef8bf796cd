#pragma once
// Pieces the profile screens share: the shop's logo (or the stand-in of a shop without one) and the
// list tiles with a chevron.
#include <QColor>
#include <QImage>
#include <QString>
#include <QLayout>
#include <QWidget>
#include <functional>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::app {

// Whether a stored logo path names a picture ("" and "null" do not).
bool hasLogo(const std::string& icon);
// The stand-in of a shop without a logo ("assets/images/user.png"): a white figure on a soft ground.
QImage userPicture(int side);

// A picture painted to fill its whole box (cut where it does not fit), clipped to a shape: a circle,
// or a box whose lower right corner is rounded. Shows the ground colour while nothing is set.
class FillPicture : public QWidget {
  Q_OBJECT
 public:
  enum class Shape { circle, roundedLowerRight };
  FillPicture(Shape shape, QColor ground, QWidget* parent = nullptr);
  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  // The shop's logo from the image host, or the stand-in when it has none; a logo that cannot be had
  // leaves the ground (or the stand-in, when standInOnFailure).
  void showLogo(const Context& ctx, const std::string& icon, bool standInOnFailure);
  // The address asked for last (empty for the stand-in).
  QString address() const { return address_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Shape shape_;
  QColor ground_;
  QImage image_;
  QString address_;
};

// A row of a list: an icon (a widget), the title over its subtitle and a blue chevron on the right;
// a click, Enter or Space runs onTap.
QWidget* chevronTile(const QString& name, QWidget* icon, const QString& title, const QString& subtitle,
                     double titleSize, double subtitleSize, std::function<void()> onTap);
// A thin grey line across.
QWidget* divider();
// Takes everything out of layout and deletes it now (inner layouts with their widgets).
void removeAll(QLayout* layout);

}  // namespace lumora::app
