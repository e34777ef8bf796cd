#include "app/cashier/pos_screen.h"

#include "app/common/placeholder_page.h"
#include "common/context.h"

namespace lumora::app {

QWidget* setPOSProvider(Context& ctx, PageSwitch, QWidget* parent) {
  auto* page = new PlaceholderPage(ctx, "pos", "setPOSProvider", "Menu POS");
  page->setParent(parent);
  return page;
}

}  // namespace lumora::app
