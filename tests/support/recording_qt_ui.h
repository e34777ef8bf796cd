#pragma once
// The app's Ui port that also remembers every message it showed, for screen tests to read back.
#include <string>
#include <vector>

#include "app/common/qt_ui.h"

namespace lumora::testing {

class RecordingQtUi : public app::QtUi {
 public:
  void toast(const std::string& text) override {
    toasts.push_back(text);
    QtUi::toast(text);
  }
  void toastWarning(const std::string& text) override {
    toasts.push_back(text);
    QtUi::toastWarning(text);
  }
  void toastOnScreen(const std::string& text) override {
    screenToasts.push_back(text);
    QtUi::toastOnScreen(text);
  }
  std::vector<std::string> toasts;
  std::vector<std::string> screenToasts;  // shown on the window only
};

}  // namespace lumora::testing
