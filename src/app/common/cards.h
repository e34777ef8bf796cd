#pragma once
#include <QColor>
#include <QFrame>
#include <QMargins>

namespace lumora::app {

// A rounded box painted by itself (so no stylesheet leaks into its children), optionally with the
// soft shadow of a raised card.
class Card : public QFrame {
  Q_OBJECT
 public:
  Card(double radius, QColor ground, bool shadow, QWidget* parent = nullptr);
  void setGround(QColor c);
  QColor ground() const { return ground_; }
  double radius() const { return radius_; }
  bool hasShadow() const { return shadow_; }
  // Padding around the content; the shadow's room is added on top.
  void setPadding(QMargins m);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  double radius_;
  QColor ground_;
  bool shadow_;
};

// The column in a full-width white card, corners 10, padding 10 left and right, 15 above and below.
QWidget* getdiv(QWidget* column);
// The column in a white box without shadow, only as wide as its content, corners 20, padding 10.
QWidget* getdivFlexibel(QWidget* column);
// The column in a white card with corners 20, an outer margin of 10 and padding 15.
QWidget* GetCar(QWidget* column);

}  // namespace lumora::app
