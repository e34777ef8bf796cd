#pragma once
#include "common/notifier.h"

namespace lumora::profile {

// Application-wide state holder, created once by the application root.
class BantuanProvider : public Notifier {
 public:
  int offset = 0;
};

}  // namespace lumora::profile
