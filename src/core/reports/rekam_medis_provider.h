#pragma once
#include "common/notifier.h"

namespace lumora::reports {

// Application-wide state holder, created once by the application root.
class RekamMedisProvider : public Notifier {
 public:
  int offset = 0;
};

}  // namespace lumora::reports
