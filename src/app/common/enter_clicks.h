#pragma once
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace lumora::app {

// Enter (main or keypad) presses the button that has the keyboard focus, as Space does, in the
// window it watches: a keyboard user reaches "Bayar", "Simpan" or "Stop Work" with Tab and confirms
// with Enter. Only a button reached by the keyboard takes Enter: one that got the focus from a click
// (a pay keypad's key) leaves Enter to the widget around it. A scan's Enter is taken by the keyboard
// wedge before it gets here.
class EnterClicksButtons : public QObject {
 public:
  explicit EnterClicksButtons(QWidget* window);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* window_;
  QPointer<QAbstractButton> reachedByKeys_;
};

// A page that gives Enter its own meaning for everything in it (the pay keypad's and the checkout's
// next step): Enter on a button inside it is left to the page.
void keepsItsEnter(QWidget* page);

}  // namespace lumora::app
