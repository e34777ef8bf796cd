#pragma once
// The way back from a profile screen pushed as a page of its own (from the profile tab): its title bar
// gains the back arrow and Escape goes back, both by Finish. In the home screen's pane it stays as
// built, without them.
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

void showAsPage(Context& ctx, QWidget* screen);

}  // namespace lumora::app
