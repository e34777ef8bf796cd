#pragma once
// A row of five stars showing a rating from 0 to 5 (a fraction shows as a half star), and the same
// row whose rating the user sets by tapping a star.
#include <QColor>
#include <QWidget>
#include <functional>

#include "app/forms/icons.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// The star at index (0 to 4) for rating r: empty when index >= r, half when r - 1 < index < r, else full.
StarFill starFillAt(int index, double rating);

class RatingStar : public QWidget {
  Q_OBJECT
 public:
  // onStar is called with the tapped star's number (1.0 to 5.0); none: taps do nothing.
  RatingStar(const Context& ctx, int starCount, double rating, std::function<void(double)> onStar = {},
             QWidget* parent = nullptr);
  double rating() const { return rating_; }
  void setRating(double r);
  QSize sizeHint() const override;
  // The rectangle of star index, for taps.
  QRect starRect(int index) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int count_;
  double rating_;
  std::function<void(double)> onStar_;
  QColor primary_;
  int star_ = 30;
};

// The editable rating: a tap on star n makes the rating n (from the keyboard: the keys 1 to 5, or
// the arrows one star at a time). The rating stays with the control.
class RatingStarInput : public RatingStar {
  Q_OBJECT
 public:
  RatingStarInput(const Context& ctx, double rating, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace lumora::app
