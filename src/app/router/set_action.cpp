#include "app/router/set_action.h"

#include "app/common/placeholder_page.h"

namespace lumora::app {

QWidget* setAction(Context&, const QString& action, const QString&, const QString&) {
  if (action == "login") return new PlaceholderPage("login", "Login");
  if (action == "halamanutama") return new PlaceholderPage("halamanutama", "Halaman Utama");
  return nullptr;
}

}  // namespace lumora::app
