#pragma once
#include <QWidget>

#include "app/shell/page_switch.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// The cashier screen of the home screen's "pos" page, handed the home screen's page switch.
QWidget* setPOSProvider(Context& ctx, PageSwitch onTabTapped, QWidget* parent = nullptr);

}  // namespace lumora::app
