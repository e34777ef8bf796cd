#pragma once
#include <QString>
#include <functional>

namespace lumora::app {

// The home screen's page switch `onTabTapped`: (card index, page key). The counter pages are handed it so
// they can move the home screen themselves (after a sale, to the settings, ...).
using PageSwitch = std::function<void(int index, const QString& pageKey)>;

}  // namespace lumora::app
