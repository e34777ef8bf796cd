#pragma once
#include "common/notifier.h"

namespace lumora::counters {

// Application-wide state holder, created once by the application root.
class StatusRentalProvider : public Notifier {
 public:
  int offset = 0;
};

}  // namespace lumora::counters
