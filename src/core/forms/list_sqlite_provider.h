#pragma once
#include "common/notifier.h"

namespace lumora::forms {

// Application-wide state holder, created once by the application root.
class ListSqliteProvider : public Notifier {
 public:
  int offset = 0;
};

}  // namespace lumora::forms
