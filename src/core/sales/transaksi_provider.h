#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "common/notifier.h"

namespace lumora::sales {

// Application-wide state holder, created once by the application root.
class TransaksiProvider : public Notifier {
 public:
  int offset = 0;

  // The open transaction list's screen-wide values; the router resets them each time it opens a list.
  std::string status;                                          // the chosen status word
  nlohmann::ordered_json isi = nlohmann::ordered_json::object();  // the list's parameters
  bool filter_open = false;
  double tinggi_filter = 30;  // height of the filter panel
  std::string icon_filter = "arrow_down";

  // Back to the first page of the open list.
  void ongetData() {
    offset = 0;
    notifyListeners();
  }
};

}  // namespace lumora::sales
