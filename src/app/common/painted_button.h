#pragma once
#include <QAbstractButton>

namespace lumora::app {

// A button that paints itself: it repaints when the mouse enters or leaves and when it gains or loses
// the keyboard focus, so its hover and focus marks follow.
class PaintedButton : public QAbstractButton {
 public:
  using QAbstractButton::QAbstractButton;

 protected:
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void focusInEvent(QFocusEvent* e) override {
    QAbstractButton::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QAbstractButton::focusOutEvent(e);
    update();
  }
};

}  // namespace lumora::app
