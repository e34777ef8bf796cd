#pragma once
#include "app/common/painted_button.h"

namespace lumora::app {

// The eye at a password's end: open while the password is hidden, crossed while it shows.
class EyeButton : public PaintedButton {
 public:
  explicit EyeButton(QWidget* parent = nullptr);
  void setCrossed(bool crossed);
  bool crossed() const { return crossed_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool crossed_ = false;
};

}  // namespace lumora::app
