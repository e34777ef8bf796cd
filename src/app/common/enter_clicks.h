#pragma once
#include <QObject>

namespace lumora::app {

// Enter (main or keypad) presses the button that has the keyboard focus, as Space does, in the
// window it watches: a keyboard user reaches "Bayar", "Simpan" or "Stop Work" with Tab and confirms
// with Enter. A scan's Enter is taken by the keyboard wedge before it gets here.
class EnterClicksButtons : public QObject {
 public:
  explicit EnterClicksButtons(QWidget* window);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* window_;
};

}  // namespace lumora::app
