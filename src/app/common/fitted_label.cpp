/*
 * Shrinks a one-line text until it fits the label's width. setSizes, setFigure and a resize all
 * end in fit, which measures with widthAt and changes the font only when the size differs.
 */
#include "app/common/fitted_label.h"

#include <QFontMetrics>

namespace lumora::app {

FittedLabel::FittedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // pixelSize() is -1 for a font set in points, hence the fallback.
  size_ = font().pixelSize() > 0 ? font().pixelSize() : 14;
}

void FittedLabel::setSizes(int pixelSize, int smallestPixelSize) {
  size_ = std::max(1, pixelSize);
  // size_ is raised to at least 1 first, as clamp needs its bounds in order.
  smallest_ = std::clamp(smallestPixelSize, 1, size_);
  fit();
  updateGeometry();
}

void FittedLabel::setFigure(const QString& text) {
  setText(text);
  fit();
  updateGeometry();
}

int FittedLabel::widthAt(int pixelSize) const {
  QFont f = font();
  f.setPixelSize(pixelSize);
  const QMargins m = contentsMargins();
  return QFontMetrics(f).horizontalAdvance(text()) + m.left() + m.right() + 2 * margin() + 2;
}

QSize FittedLabel::minimumSizeHint() const {
  QFont f = font();
  f.setPixelSize(size_);
  const QMargins m = contentsMargins();
  return {widthAt(smallest_), QFontMetrics(f).height() + m.top() + m.bottom() + 2 * margin()};
}

// Measured at size_, not at the shrunken font, so a label made small still asks for its full
// width.
QSize FittedLabel::sizeHint() const { return {widthAt(size_), minimumSizeHint().height()}; }

void FittedLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  fit();
}

void FittedLabel::fit() {
  // Starting from the full size each time lets the text grow back when room returns.
  int px = size_;
  while (px > smallest_ && widthAt(px) > width()) --px;
  if (font().pixelSize() != px) {
    QFont f = font();
    f.setPixelSize(px);
    setFont(f);
  }
}

}  // namespace lumora::app
