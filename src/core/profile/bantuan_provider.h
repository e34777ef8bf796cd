#pragma once
#include <string>

#include "common/notifier.h"

namespace lumora::profile {

// Application-wide state holder, created once by the application root.
class BantuanProvider : public Notifier {
 public:
  int offset = 0;

  // Back to the first page of help; the text argument is not read (the search text lives in text slot 1).
  void onSearchTextChanged(const std::string&) {
    offset = 0;
    notifyListeners();
  }
};

}  // namespace lumora::profile
