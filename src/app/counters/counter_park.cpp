/*
 * Leaves the cashier screen through its own page switch, at once or after the dialog's answer; a
 * failed park step changes no page.
 */
#include "app/counters/counter_park.h"

#include <QPointer>

#include "app/cashier/pos_screen.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "common/context.h"
#include "counters/counter_cart.h"

namespace lumora::app {

void parkCounterCart(SetPOSProvider& screen) {
  Context& ctx = screen.context();
  counters::ParkResult park;
  if (!guarded(ctx, "simPanDraft", [&] { park = counters::simPanDraft(ctx); })) return;
  const PageSwitch home = screen.homeSwitch();
  const QString key = QString::fromStdString(park.home);
  if (!park.ask) {
    home(1, key);
    return;
  }
  // The dialog's answer can come after this function has returned, so its handler holds the screen
  // weakly and keeps copies of the switch and key.
  QPointer<SetPOSProvider> self(&screen);
  // "Tidak" keeps the cashier screen and its cart.
  showAlertDialogProses(&screen, counters::kTanyaKeluarKeranjang, [self, home, key] {
    if (!self) return;
    popDialog(self);
    Context& c = self->context();
    if (guarded(c, "buangKeranjang", [&] { counters::buangKeranjang(c); })) home(1, key);
  });
}

}  // namespace lumora::app
