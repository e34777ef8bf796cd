#pragma once
#include "common/notifier.h"

namespace lumora::sales {

// Application-wide state holder, created once by the application root.
class ProvideController : public Notifier {
 public:
  int offset = 0;
};

}  // namespace lumora::sales
