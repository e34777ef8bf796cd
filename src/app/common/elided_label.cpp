#include "app/common/elided_label.h"

#include <QEvent>

namespace lumora::app {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
  full_ = text;
  setToolTip(text.size() > 80 ? text.left(80) + QString::fromUtf8("\u2026") : text);
  elide();
  updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QSize ElidedLabel::sizeHint() const {
  // As wide as the text up to a line of a few hundred pixels: a long name asks for no more.
  const QMargins m = contentsMargins();
  const int wide = fontMetrics().horizontalAdvance(full_.left(200)) + m.left() + m.right() + 2 * margin();
  return {std::min(wide, 600), QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  elide();
}

void ElidedLabel::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) elide();
}

void ElidedLabel::elide() {
  const int room = contentsRect().width() - 2 * margin();
  // Only the start of a very long text can show; measuring all of it would cost for nothing.
  const QString shown = fontMetrics().elidedText(full_.left(std::max(1, room)), Qt::ElideRight, std::max(0, room));
  if (shown != text()) setText(shown);
}

}  // namespace lumora::app
