#pragma once
#include <optional>
#include <string>

#include "common/clock.h"

namespace lumora::shell {

// The home screen's page and card, the picture of the menu entry opened last and the menu lock's
// wrong-PIN count: application-wide, kept in the Context.
struct HomeState {
  std::string home_page = "halaman_utama";  // home.home_page
  int home_index = 0;                       // home.home_index
  std::string menu_icon;                    // menubawah.menu_icon
  int pin_failures = 0;
  std::optional<LocalTime> pin_blocked_until;
};

}  // namespace lumora::shell
