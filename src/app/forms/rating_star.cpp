/*
 * Paints a rating as a centred row of stars and turns clicks and keys into a new rating. starRect
 * is the one source of star positions, used for both painting and hit testing, so the two cannot
 * drift apart. The base class only reports a click through its callback; the input subclass
 * supplies a callback that stores the number and repaints.
 */
#include "app/forms/rating_star.h"

#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/common/theme.h"
#include "app/forms/icons.h"

namespace lumora::app {
namespace {
// The outline of an empty star: a light grey that shows on white cards as on the page ground.
const QColor kEmptyStar(0xbd, 0xbd, 0xbd);
constexpr int kGap = 4;
}  // namespace

StarFill starFillAt(int index, double rating) {
  // For rating 3.5, index 2 is full, 3 is half (2.5 < 3 < 3.5) and 4 is empty; for rating 3, index
  // 2 is full because 2 < 2 fails.
  if (index >= rating) return StarFill::empty;
  if (rating - 1 < index && index < rating) return StarFill::half;
  return StarFill::full;
}

RatingStar::RatingStar(const Context& ctx, int starCount, double rating, std::function<void(double)> onStar,
                       QWidget* parent)
    : QWidget(parent), count_(starCount), rating_(rating), onStar_(std::move(onStar)), primary_(themeColor(ctx)) {
  setObjectName("RatingStar");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setMinimumSize(sizeHint());
}

void RatingStar::setRating(double r) {
  rating_ = r;
  update();
}

// Five stars need 5 * 30 + 4 * 4 + 8 = 174 by 38.
QSize RatingStar::sizeHint() const { return {count_ * star_ + (count_ - 1) * kGap + 8, star_ + 8}; }

QRect RatingStar::starRect(int index) const {
  const int total = count_ * star_ + (count_ - 1) * kGap;
  const int left = (width() - total) / 2;
  return {left + index * (star_ + kGap), (height() - star_) / 2, star_, star_};
}

void RatingStar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < count_; ++i) {
    StarFill fill = starFillAt(i, rating_);
    paintStar(p, starRect(i), fill, fill == StarFill::empty ? kEmptyStar : primary_);
  }
}

void RatingStar::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !onStar_) return;
  // A click in a gap or beside the row matches no star and changes nothing.
  for (int i = 0; i < count_; ++i)
    if (starRect(i).contains(e->position().toPoint())) {
      onStar_(i + 1.0);
      return;
    }
}

RatingStarInput::RatingStarInput(const Context& ctx, double rating, QWidget* parent)
    : RatingStar(ctx, 5, rating, [this](double n) { setRating(n); }, parent) {
  setObjectName("RatingStarInput");
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void RatingStarInput::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key >= Qt::Key_1 && key <= Qt::Key_5) {
    setRating(key - Qt::Key_0);
  } else if (key == Qt::Key_Right || key == Qt::Key_Left) {
    // A fraction is dropped before the step: 3.5 goes right to 4 and left to 2. Left from 0 gives
    // -1, held to 1, so the arrows cannot return to no rating.
    setRating(std::clamp(std::floor(rating()) + (key == Qt::Key_Right ? 1 : -1), 1.0, 5.0));
  } else {
    RatingStar::keyPressEvent(e);
  }
}

}  // namespace lumora::app
