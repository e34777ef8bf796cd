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
  std::vector<std::string> toasts;
};

}  // namespace lumora::testing
