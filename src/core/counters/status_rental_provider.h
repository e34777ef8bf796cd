#pragma once
#include "common/notifier.h"

namespace lumora::counters {

// Application-wide state holder, created once by the application root.
class StatusRentalProvider : public Notifier {
 public:
  int offset = 0;

  // Back to the first page of the board.
  void ongetData() {
    offset = 0;
    notifyListeners();
  }
};

}  // namespace lumora::counters
